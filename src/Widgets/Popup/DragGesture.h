#pragma once

#include <QPointF>
#include <QSizeF>

#include <optional>

// A pointer drag, recognised once the pointer has moved the minimum distance from where it went down.
// Positions are global, so the result does not depend on the dragged view moving meanwhile.
class DragGesture
{
public:
    explicit DragGesture(qreal minimumDistance = 10)
        : m_minimumDistance(minimumDistance)
    {}

    void press(QPointF position);
    // True when the drag is recognised and its translation changed.
    bool move(QPointF position);
    // The translation at the end of a recognised drag; the gesture is inactive afterwards.
    std::optional<QSizeF> release();

    bool isDragging() const { return m_dragging; }
    // Zero unless dragging.
    QSizeF translation() const { return m_dragging ? m_translation : QSizeF(); }

private:
    qreal m_minimumDistance;
    std::optional<QPointF> m_start;
    QSizeF m_translation;
    bool m_dragging = false;
};
