#include "Widgets/Windows/DrawnShape.h"

#include "Platform/WindowState.h"

#include <QBitmap>
#include <QEvent>
#include <QImage>
#include <QWidget>

void DrawnShape::apply(QWidget *window)
{
    apply(window, WindowState::system());
}

void DrawnShape::apply(QWidget *window, const WindowState &state)
{
    new DrawnShape(window, state);
}

DrawnShape::DrawnShape(QWidget *window, const WindowState &state)
    : QObject(window)
    , m_window(window)
    , m_state(state)
{
    window->installEventFilter(this);
    if (window->isVisible())
        cut();
}

bool DrawnShape::eventFilter(QObject *watched, QEvent *event)
{
    // The show event comes before the window is mapped: it never shows uncut.
    if (watched == m_window && (event->type() == QEvent::Show || event->type() == QEvent::Resize))
        cut();
    return QObject::eventFilter(watched, event);
}

void DrawnShape::cut()
{
    // Cleared first in any case: a window renders itself clipped to, and moved by, a mask it has.
    m_window->clearMask();
    if (m_state.compositorRunning() || m_window->size().isEmpty())
        return;
    QImage drawn(m_window->size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    m_window->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    // Faint pixels (a shadow, the edge of a curve) are left out: without blending they would show dark.
    m_window->setMask(QBitmap::fromImage(drawn.createAlphaMask(Qt::ThresholdAlphaDither)));
}
