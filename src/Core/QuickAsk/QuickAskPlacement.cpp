/*
 * Computes panel positions from a list of screens, keeping no state between calls. Each placement
 * first finds the screen concerned, by the pointer, the rectangle's origin or the window's top
 * edge, and gives no result when there is none.
 */
#include "Core/QuickAsk/QuickAskPlacement.h"

#include <algorithm>

namespace QuickAskPlacement {

namespace {
// Half-open on both axes, so a point on the edge shared by two adjoining screens belongs to just
// one of them.
bool holds(const QRectF &frame, const QPointF &point)
{
    return point.x() >= frame.left() && point.x() < frame.right() && point.y() >= frame.top() &&
           point.y() < frame.bottom();
}
} // namespace

// QRectF's "top" is its smallest y, which is the bottom edge in y-up space; "bottom" is the top edge.

std::optional<Screen> screenContaining(const QList<Screen> &screens, const QPointF &point)
{
    for (const Screen &screen : screens) {
        if (holds(screen.frame, point))
            return screen;
    }
    return std::nullopt;
}

std::optional<Screen> screenUnderWindowTop(const QList<Screen> &screens, const QRectF &window)
{
    return screenContaining(screens, QPointF(window.center().x(), window.bottom()));
}

std::optional<QRectF> normalFrame(const QList<Screen> &screens, const QPointF &pointer, const QSizeF &size)
{
    const std::optional<Screen> screen = screenContaining(screens, pointer);
    if (!screen)
        return std::nullopt;
    const QRectF &f = screen->frame;
    const qreal x = f.center().x() - size.width() * 0.5;
    // For a screen from 0 to 1000 and a panel 200 high, y is 1000 - 300 - 200 = 500, which puts
    // the panel's top at 700.
    const qreal y = f.bottom() - 0.3 * f.height() - size.height();
    return QRectF(QPointF(x, y), size);
}

std::optional<QRectF> smallFrame(const QList<Screen> &screens, const QRectF &rect, const QSizeF &size)
{
    const std::optional<Screen> screen = screenContaining(screens, rect.topLeft());
    if (!screen)
        return std::nullopt;
    const QRectF &f = screen->frame;
    qreal y = rect.y() - size.height();
    // With the screen's bottom at 0, 40 reserved, and a rectangle at y 200 and 20 high, a panel
    // 170 high would start at 30; 30 - 40 is below 0, so it goes to 230.
    if (y - screen->insetHeight() <= f.top())
        y = rect.y() + rect.height() + 10;
    // Its top stays where the user can reach it.
    y = std::min(y, screen->available.bottom() - size.height());
    qreal x = rect.x();
    if (f.right() < rect.x() + size.width())
        x = f.right() - size.width() - 10;
    return QRectF(QPointF(x, y), size);
}

std::optional<QPointF> keepOnScreen(const QList<Screen> &screens, const QRectF &window)
{
    const std::optional<Screen> screen = screenUnderWindowTop(screens, window);
    if (!screen)
        return std::nullopt;
    const qreal margin = screen->insetHeight() + 30;
    // With 40 reserved the margin is 70: a window whose bottom is at 71 stays, one at 60 moves up
    // to 70.
    if (window.top() - margin > screen->frame.top())
        return std::nullopt;
    return QPointF(window.left(), screen->frame.top() + margin);
}

} // namespace QuickAskPlacement
