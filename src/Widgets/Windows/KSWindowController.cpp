/*
 * Stores a fixed title and writes it to the window at once; the document name is worked out and
 * passed along but ignored, so having no title gives an empty one.
 */
#include "Widgets/Windows/KSWindowController.h"

#include <QFileInfo>

KSWindowController::KSWindowController(QWidget *window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{}

void KSWindowController::setDockTitle(const std::optional<QString> &title)
{
    m_dockTitle = title;
    if (m_window)
        m_window->setWindowTitle(
            windowTitleForDocumentDisplayName(QFileInfo(m_window->windowFilePath()).fileName()));
}

QString KSWindowController::windowTitleForDocumentDisplayName(const QString &) const
{
    return m_dockTitle.value_or(QString());
}
