#pragma once

#include "Models/Home/KSHomeLeftMoreMenu.h"

#include <QWidget>

#include <functional>

class ContentButton;
class QFrame;

// The main window's more menu in the left column's popover: one 40-point row per entry (an 18-point image,
// the text in 14 points "mac-text-light", the hover plate "mac-bg-popup-4"), the divider after the invite
// entry, on "mac-bg-popup-1" with corners of radius 8 and a soft shadow. The border ("mac-stroke-1") is
// decided when the menu is made: 1 point in the dark look, else none. Every entry closes the menu after it
// has run.
class KSHomeLeftMoreView : public QWidget
{
    Q_OBJECT
public:
    // `appearance` is the app context's appearance code, `systemDark` the desktop's own scheme.
    KSHomeLeftMoreView(KSHomeLeftMoreMenu menu, int appearance, bool systemDark, std::function<void()> close,
                       QWidget *parent = nullptr);

    QList<ContentButton *> rows() const { return m_rows; }
    QFrame *divider() const { return m_divider; }
    qreal borderWidth() const { return m_borderWidth; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ContentButton *row(KSHomeLeftMoreMenu::Entry entry);

    KSHomeLeftMoreMenu m_menu;
    std::function<void()> m_close;
    qreal m_borderWidth;
    QList<ContentButton *> m_rows;
    QFrame *m_divider = nullptr;
};
