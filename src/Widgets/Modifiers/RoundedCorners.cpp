/*
 * Traces the outline of a rectangle with a separate radius at each corner, the short overload
 * taking the direction from the application and the long one picking, clamping and joining the
 * radii.
 */
#include "Widgets/Modifiers/RoundedCorners.h"

#include <QGuiApplication>

#include <algorithm>

QPainterPath RoundedCorners::path(const QRectF &rect) const
{
    return path(rect, QGuiApplication::isRightToLeft());
}

QPainterPath RoundedCorners::path(const QRectF &rect, bool rightToLeft) const
{
    const qreal w = rect.width();
    const qreal h = rect.height();
    // Keeps two arcs on one side from overlapping: in a 20 by 10 rectangle a radius of 8 becomes
    // min(8, 5, 10) = 5. A negative radius or size gives 0.
    const auto clamp = [&](qreal r) { return std::max<qreal>(0, std::min({r, h / 2, w / 2})); };
    const qreal tr = clamp(rightToLeft ? m_corners.topL : m_corners.topR);
    const qreal tl = clamp(rightToLeft ? m_corners.topR : m_corners.topL);
    const qreal bl = clamp(rightToLeft ? m_corners.bottomR : m_corners.bottomL);
    const qreal br = clamp(rightToLeft ? m_corners.bottomL : m_corners.bottomR);

    // Clockwise on screen from the middle of the top edge; Qt's arc angles run counter-clockwise.
    QPainterPath outline;
    outline.moveTo(w / 2, 0);
    outline.lineTo(w - tr, 0);
    // A radius of 0 makes this rectangle null, and arcTo then adds nothing: the corner stays
    // square.
    outline.arcTo(QRectF(w - 2 * tr, 0, 2 * tr, 2 * tr), 90, -90);
    outline.lineTo(w, h - br);
    outline.arcTo(QRectF(w - 2 * br, h - 2 * br, 2 * br, 2 * br), 0, -90);
    outline.lineTo(bl, h);
    outline.arcTo(QRectF(0, h - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    outline.lineTo(0, tl);
    outline.arcTo(QRectF(0, 0, 2 * tl, 2 * tl), 180, -90);
    outline.closeSubpath();
    return outline;
}
