/*
 * Computes popover rectangles beside an anchor and tests points against them; no state is kept
 * between calls. popoverFrame does the basic placement, and placeBeside builds on it: it chooses
 * the side, cuts the depth, then shifts the frame along the anchor's edge with clampIntoScreen.
 * The click and hover tests share containsPoint, so they treat edges alike. Since y grows upwards
 * here, bottom() is the upper edge on screen.
 */
#include "Widgets/Popover/PopoverGeometry.h"

#include <algorithm>

using Alignment = KSParameter::Alignment;

namespace {
Alignment opposite(Alignment side)
{
    switch (side) {
    case Alignment::top:
        return Alignment::bottom;
    case Alignment::bottom:
        return Alignment::top;
    case Alignment::left:
        return Alignment::right;
    case Alignment::right:
        return Alignment::left;
    }
    return side;
}

// Half-open containment (minimum inclusive, maximum exclusive), so neighbouring rectangles do not share a
// point; an empty rectangle contains nothing.
bool containsPoint(const QRectF &r, const QPointF &p)
{
    return r.width() > 0 && r.height() > 0 && p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() &&
           p.y() < r.bottom();
}
} // namespace

QRectF PopoverGeometry::popoverFrame(Alignment side, KSParameter::SecondAlignment along, bool mayFlip,
                                     const QRectF &anchor, qreal space, const QSizeF &size,
                                     const QPointF &offset, const QRectF &screen)
{
    const qreal w = size.width(), h = size.height();
    // k slides the frame along the anchor's edge: above or below, 1 lines up the left edges and 0
    // the right ones; at the sides, 1 lines up the upper edges and 0 the lower ones. With 0.5, an
    // anchor from x 100 to 140 and a width of 100 give 100 + 0.5 * (40 - 100) = 70, which is
    // centred.
    const qreal k = KSParameter::rawValue(along);
    const qreal ox = offset.x(), oy = offset.y();
    // In y-up space a rectangle's minimum y is QRectF::top() and its maximum y is bottom().
    const qreal minX = anchor.left(), maxX = anchor.right(), minY = anchor.top(), maxY = anchor.bottom();

    bool overflows = false;
    QPointF origin;
    switch (side) {
    case Alignment::top:
        overflows = maxY + space + h + oy > screen.bottom();
        origin = {minX + (1 - k) * (anchor.width() - w) + ox, maxY + space + oy};
        break;
    case Alignment::bottom:
        overflows = minY - space - h + oy < screen.top();
        origin = {minX + (1 - k) * (anchor.width() - w) + ox, minY - space - h + oy};
        break;
    case Alignment::left:
        overflows = minX - space - w + ox < screen.left();
        origin = {minX - space - w + ox, minY + k * (anchor.height() - h) + oy};
        break;
    case Alignment::right:
        overflows = maxX + space + w + ox > screen.right();
        origin = {maxX + space + ox, minY + k * (anchor.height() - h) + oy};
        break;
    }
    // Passing false for mayFlip ends the recursion after one flip. The offset is handed on
    // unmirrored, so a positive y still moves the frame up.
    if (mayFlip && overflows)
        return popoverFrame(opposite(side), along, false, anchor, space, size, offset, screen);
    return {origin, size};
}

QRectF PopoverGeometry::placeBeside(Alignment side, KSParameter::SecondAlignment along, const QRectF &anchor,
                                    qreal space, const QSizeF &size, const QPointF &offset,
                                    const QRectF &screen)
{
    const bool vertical = side == Alignment::top || side == Alignment::bottom;
    // The room on each side of the anchor, between the gap and the screen's edge.
    const auto room = [&](Alignment at) {
        switch (at) {
        case Alignment::top:
            return screen.bottom() - anchor.bottom() - space;
        case Alignment::bottom:
            return anchor.top() - space - screen.top();
        case Alignment::left:
            return anchor.left() - space - screen.left();
        case Alignment::right:
            return screen.right() - anchor.right() - space;
        }
        return qreal(0);
    };
    // With 50 above, 300 below and a height of 200, a frame asked for above goes below; with only
    // 30 below it stays above and is cut to 50.
    const qreal depth = vertical ? size.height() : size.width();
    // Where the frame does not fit, the other side has more room whenever it fits there.
    const Alignment chosen = room(side) < depth && room(opposite(side)) > room(side) ? opposite(side) : side;
    QSizeF fitted = size;
    const qreal available = std::max<qreal>(0, room(chosen));
    if (vertical)
        fitted.setHeight(std::min(size.height(), available));
    else
        fitted.setWidth(std::min(size.width(), available));
    // Built from the cut size because below and left of the anchor the origin is found by
    // subtracting the depth; cutting afterwards would pull the near edge away from the gap.
    QRectF frame = popoverFrame(chosen, along, false, anchor, space, fitted, offset, screen);
    // Only along the anchor's edge: across it the frame already keeps its side.
    const QRectF clamped = clampIntoScreen(frame, screen);
    if (vertical)
        frame.moveLeft(clamped.left());
    else
        frame.moveTop(clamped.top());
    return frame;
}

QRectF PopoverGeometry::clampIntoScreen(const QRectF &frame, const QRectF &screen)
{
    // The upper limit is applied last, so it wins for a frame that is too large: 500 wide on a
    // screen from 0 to 400 gives x = -100, with the right edge at 400.
    const qreal x = std::min(std::max(frame.x(), screen.left()), screen.right() - frame.width());
    const qreal y = std::min(std::max(frame.y(), screen.top()), screen.bottom() - frame.height());
    return {x, y, frame.width(), frame.height()};
}

bool PopoverGeometry::isOutsideClick(const QPointF &point, const QRectF &anchor, const QRectF &popover,
                                     const QPointF &contraction)
{
    if (containsPoint(anchor, point))
        return false;
    const QRectF inner(popover.x() + contraction.x(), popover.y() + contraction.y(),
                       popover.width() - 2 * contraction.x(), popover.height() - 2 * contraction.y());
    return !containsPoint(inner, point);
}

QRectF PopoverGeometry::gapArea(Alignment side, const QRectF &anchor, const QRectF &popover, qreal space)
{
    if (side == Alignment::top || side == Alignment::bottom) {
        const qreal x = std::min(anchor.left(), popover.left());
        // The lower of the two upper edges is where the gap starts on either side. For an anchor
        // from y 100 to 120 and a space of 8, a popover above at 128 to 200 gives 120, one below
        // at 20 to 92 gives 92.
        const qreal y = std::min(anchor.bottom(), popover.bottom());
        return {x, y, std::max(anchor.right(), popover.right()) - x, space};
    }
    const qreal x = std::min(anchor.right(), popover.right());
    const qreal y = std::min(anchor.top(), popover.top());
    return {x, y, space, std::max(anchor.bottom(), popover.bottom()) - y};
}

bool PopoverGeometry::hasLeftArea(const QPointF &point, Alignment side, const QRectF &anchor,
                                  const QRectF &popover, qreal space)
{
    if (containsPoint(anchor, point) || containsPoint(popover, point))
        return false;
    // Growing the band matters when space is 0: an empty rectangle contains no point, the grown
    // one is 2 deep.
    return !containsPoint(gapArea(side, anchor, popover, space).adjusted(-1, -1, 1, 1), point);
}
