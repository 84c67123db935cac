/*
 * Tracks one press at a time: move measures from the press point, and release reports the drag and
 * clears it.
 */
#include "Widgets/Popup/DragGesture.h"

#include <QtMath>

void DragGesture::press(QPointF position)
{
    m_start = position;
    m_translation = {};
    m_dragging = false;
}

bool DragGesture::move(QPointF position)
{
    if (!m_start)
        return false;
    const QPointF delta = position - *m_start;
    // With a minimum of 10, (6, 8) is recognised; after that the distance no longer matters, even
    // back at the start.
    if (!m_dragging && qHypot(delta.x(), delta.y()) < m_minimumDistance)
        return false;
    const QSizeF translation(delta.x(), delta.y());
    const bool changed = !m_dragging || translation != m_translation;
    m_dragging = true;
    m_translation = translation;
    return changed;
}

std::optional<QSizeF> DragGesture::release()
{
    std::optional<QSizeF> ended;
    if (m_dragging)
        ended = m_translation;
    m_start.reset();
    m_dragging = false;
    return ended;
}
