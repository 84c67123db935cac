#pragma once

#include <QFont>
#include <QToolBar>

#include <optional>

// The empty toolbar that the program's small windows carry at the top, in place of a visible title: it
// shows no items and keeps the title and font it is made with.
class ASTitleBar : public QToolBar
{
    Q_OBJECT
public:
    ASTitleBar(const std::optional<QString> &title, const std::optional<QFont> &font,
               QWidget *parent = nullptr);

    const std::optional<QString> &title() const { return m_title; }
    const std::optional<QFont> &titleFont() const { return m_font; }

private:
    std::optional<QString> m_title;
    std::optional<QFont> m_font;
};
