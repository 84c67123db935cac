#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

#include <optional>

// Rectangle tests of the side bar's managers, in the y-up screen space.
namespace SideBarGeometry {
// Whether the point lies in the rectangle as the window system tests it: the left and bottom edges belong
// to it, the right and top edges do not.
bool contains(const QRectF &rect, const QPointF &point);
// The zero rectangle stands for "no screen" and "no frame".
inline bool isZero(const QRectF &rect)
{
    return rect.x() == 0 && rect.y() == 0 && rect.width() == 0 && rect.height() == 0;
}
// The screen a window with this frame is on: the one it overlaps most (the first of equals); none when it
// overlaps no screen.
std::optional<QRectF> screenOf(const QRectF &frame, const QList<QRectF> &screens);
// The first screen whose frame, grown by `grow` on every side, contains the point.
std::optional<QRectF> screenContaining(const QPointF &point, const QList<QRectF> &screens, qreal grow = 0);
} // namespace SideBarGeometry
