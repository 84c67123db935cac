#include "Widgets/Windows/CloseButtonProxy.h"

#include <QCloseEvent>
#include <QPointer>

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
        const QPointer<QWidget> window = qobject_cast<QWidget *>(watched);
        event->ignore();
        close();
        // While the window system's close is handled, Qt takes a window the block closes off the screen
        // but neither hides nor deletes it (one close at a time): taking the request finishes that close.
        if (window && !window->isHidden() && !window->isVisible())
            event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
