/*
 * Plain rectangle tests that keep no state and answer with an empty optional when no screen fits.
 */
#include "Views/Sidebar/SideBarGeometry.h"

// With screens 0 to 1920 and 1920 to 3840, x = 1920 belongs to the second alone.
bool SideBarGeometry::contains(const QRectF &rect, const QPointF &point)
{
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top() &&
           point.y() < rect.bottom();
}

std::optional<QRectF> SideBarGeometry::screenOf(const QRectF &frame, const QList<QRectF> &screens)
{
    std::optional<QRectF> best;
    qreal bestArea = 0;
    for (const QRectF &screen : screens) {
        const QRectF common = screen.intersected(frame);
        const qreal area = common.width() * common.height();
        // Starting from 0, the strict test rejects screens that merely touch the frame and keeps
        // the earlier of equals.
        if (area > bestArea) {
            bestArea = area;
            best = screen;
        }
    }
    return best;
}

std::optional<QRectF> SideBarGeometry::screenContaining(const QPointF &point, const QList<QRectF> &screens,
                                                        qreal grow)
{
    for (const QRectF &screen : screens) {
        if (contains(screen.adjusted(-grow, -grow, grow, grow), point))
            return screen;
    }
    return std::nullopt;
}
