/*
 * Presents an ordinary widget as a side-bar window, keeping a frame record beside the widget's
 * real size. Visibility comes from two inputs, shown and alpha, joined in updateMapping(). Size
 * flows both ways: setFrame() resizes the widget, and the event filter takes the user's resizes
 * back into the frame, with m_resizing telling the two apart.
 */
#include "Views/Sidebar/CompositorPanelWindow.h"

#include <QCloseEvent>
#include <QMetaMethod>
#include <QWidget>

CompositorPanelWindow::CompositorPanelWindow(QWidget *window, const QSize &remembered)
    : m_window(window)
{
    if (remembered.isValid() && !remembered.isEmpty()) {
        m_userSized = true;
        m_resizing = true;
        m_window->resize(remembered);
        m_resizing = false;
        // Read back from the widget, whose size limits may have altered the remembered size.
        m_frame.setSize(m_window->size());
    }
    m_window->installEventFilter(this);
}

CompositorPanelWindow::~CompositorPanelWindow()
{
    delete m_window.data();
}

QObject *CompositorPanelWindow::nativeWindow() const
{
    return m_window;
}

void CompositorPanelWindow::setFrame(const QRectF &frame, bool animate)
{
    Q_UNUSED(animate)
    m_frame.moveTopLeft(frame.topLeft());
    // Once the user has chosen 500 by 700, a frame of 400 by 600 moves the recorded position but
    // leaves the size alone.
    if (!m_userSized) {
        m_frame.setSize(frame.size());
        if (m_window && m_window->size() != frame.size().toSize()) {
            m_resizing = true;
            m_window->resize(frame.size().toSize());
            m_resizing = false;
        }
    }
    Q_EMIT frameChanged(m_frame);
}

void CompositorPanelWindow::setAlphaValue(qreal alpha)
{
    if (m_alpha == alpha)
        return;
    m_alpha = alpha;
    updateMapping();
    Q_EMIT alphaChanged(alpha);
}

void CompositorPanelWindow::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    updateMapping();
    Q_EMIT shownChanged(shown);
}

void CompositorPanelWindow::updateMapping()
{
    // Alpha acts as a switch: 0.3 shows the window just as 1 does. It starts at 0, so being shown
    // is not enough until alpha is raised.
    if (m_window)
        m_window->setVisible(m_shown && m_alpha > 0);
}

bool CompositorPanelWindow::isKeyWindow() const
{
    return m_window && m_window->isActiveWindow();
}

void CompositorPanelWindow::orderFront()
{
    if (m_window && m_window->isVisible())
        m_window->raise();
}

void CompositorPanelWindow::makeKeyAndOrderFront()
{
    if (!m_window || !m_window->isVisible())
        return;
    m_window->raise();
    m_window->activateWindow();
}

bool CompositorPanelWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    // Only with a listener is the close turned into a request; otherwise it passes through and the
    // window closes as usual.
    if (event->type() == QEvent::Close &&
        isSignalConnected(QMetaMethod::fromSignal(&CompositorPanelWindow::closeRequested))) {
        event->ignore();
        Q_EMIT closeRequested();
        return true;
    }
    // A size the user gave the shown window through the compositor is kept for later shows.
    if (event->type() == QEvent::Resize && !m_resizing && m_window->isVisible()) {
        const QSizeF size = m_window->size();
        if (size != m_frame.size()) {
            m_userSized = true;
            m_frame.setSize(size);
            Q_EMIT frameChanged(m_frame);
            Q_EMIT sizeChosen(m_window->size());
        }
    }
    return false;
}
