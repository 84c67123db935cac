#pragma once

#include <QPainterPath>
#include <QRectF>

// A rectangle with its own radius at each corner.
class RoundedCorners
{
public:
    struct Corners
    {
        qreal topL = 0;
        qreal topR = 0;
        qreal bottomL = 0;
        qreal bottomR = 0;
    };

    explicit RoundedCorners(Corners corners)
        : m_corners(corners)
    {}

    const Corners &corners() const { return m_corners; }

    // The outline for a rectangle of rect's size drawn from (0, 0); the origin of rect is not used. Each
    // radius is clamped to half the width and half the height; in a right-to-left interface left and right
    // swap.
    QPainterPath path(const QRectF &rect, bool rightToLeft) const;
    // The same for the interface's own direction.
    QPainterPath path(const QRectF &rect) const;

private:
    Corners m_corners;
};
