#include "Widgets/Windows/CloseButtonProxy.h"

#include <QCloseEvent>

CloseButtonProxy::CloseButtonProxy(QObject *parent)
    : QObject(parent)
{}

void CloseButtonProxy::wireCloseButton(QWidget *window)
{
    window->installEventFilter(this);
}

void CloseButtonProxy::close()
{
    if (!m_closeAction) {
        m_closeAction = true;
        Q_EMIT closeActionChanged(true);
    }
    if (m_closeBlock)
        m_closeBlock(m_window.data());
}

bool CloseButtonProxy::eventFilter(QObject *watched, QEvent *event)
{
    // Only the window system's close request is the button; close() called in code goes through.
    if (event->type() == QEvent::Close && event->spontaneous()) {
        event->ignore();
        close();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
