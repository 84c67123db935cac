#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <optional>

// Owns the title of a window: a fixed title (dockTitle) in place of the name of the document shown.
class KSWindowController : public QObject
{
    Q_OBJECT
public:
    explicit KSWindowController(QWidget *window, QObject *parent = nullptr);

    QWidget *window() const { return m_window; }
    const std::optional<QString> &dockTitle() const { return m_dockTitle; }
    // Sets the title and shows it as the window's title.
    void setDockTitle(const std::optional<QString> &title);

    // The window's title for a document of that name: dockTitle, or empty without one.
    QString windowTitleForDocumentDisplayName(const QString &displayName) const;

private:
    QPointer<QWidget> m_window;
    std::optional<QString> m_dockTitle;
};
