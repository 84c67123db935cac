#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

// Where the quick-ask panel goes, in the y-up screen space (origin at the primary screen's bottom-left):
// high on the screen under the pointer, or beside a rectangle of given text, and kept clear of the
// screen's bottom while its content grows. Pure arithmetic; the window converts once.
namespace QuickAskPlacement {

struct Screen
{
    QRectF frame;
    QRectF available; // the frame less the panels and docks the desktop reserves

    // What the desktop reserves of the screen's height.
    qreal insetHeight() const { return frame.height() - available.height(); }
};

// The first screen whose frame holds the point (left and bottom edges in, right and top edges out).
std::optional<Screen> screenContaining(const QList<Screen> &screens, const QPointF &point);
// The first screen holding the middle of the window's top edge.
std::optional<Screen> screenUnderWindowTop(const QList<Screen> &screens, const QRectF &window);

// The normal panel: centred, its top 30 % of the screen's height below the top of the screen under the
// pointer; none when the pointer is on no screen (the panel stays where it is).
std::optional<QRectF> normalFrame(const QList<Screen> &screens, const QPointF &pointer, const QSizeF &size);

// The small panel beside `rect`: its top at the rectangle's lower edge, or 10 points above the rectangle
// when that would reach into what the desktop reserves at the bottom; its left edge at the rectangle's,
// or 10 points inside the screen's right edge. Its top never leaves the available area (a very tall
// rectangle would push it off the screen). None when the rectangle's origin is on no screen.
std::optional<QRectF> smallFrame(const QList<Screen> &screens, const QRectF &rect, const QSizeF &size);

// The panel's new origin when its bottom comes within the reserved height plus 30 points of its screen's
// bottom; none when it may stay.
std::optional<QPointF> keepOnScreen(const QList<Screen> &screens, const QRectF &window);

} // namespace QuickAskPlacement
