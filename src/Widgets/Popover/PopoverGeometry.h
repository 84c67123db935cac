#pragma once

#include "Foundation/KSParameter.h"

#include <QRectF>
#include <QSizeF>

// Where a popover goes beside its anchor and when the pointer has left it. Every rectangle is in screen
// space with y growing upwards (origin at the bottom-left of the primary screen).
namespace PopoverGeometry {
// The frame on `side` of `anchor`. When `mayFlip` and the frame would cross the screen's edge on that
// side, the frame on the opposite side instead, which is not tested again.
QRectF popoverFrame(KSParameter::Alignment side, KSParameter::SecondAlignment along, bool mayFlip,
                    const QRectF &anchor, qreal space, const QSizeF &size, const QPointF &offset,
                    const QRectF &screen);

// The frame beside `anchor` that stays inside `screen` (the anchor's screen's available area) and never
// covers the anchor: on `side` when it fits there, else on the opposite side when it fits there, else on
// the side with more room, its depth (height above or below, width left or right) cut to that room. Along
// the anchor's edge it is moved inside the screen.
QRectF placeBeside(KSParameter::Alignment side, KSParameter::SecondAlignment along, const QRectF &anchor,
                   qreal space, const QSizeF &size, const QPointF &offset, const QRectF &screen);

// Moves `frame` inside `screen`; a frame larger than the screen keeps its right and top edges on it.
QRectF clampIntoScreen(const QRectF &frame, const QRectF &screen);

// Whether a click at `point` counts as outside: not on the anchor, and not inside the popover's frame
// shrunk by `contraction` (x off the left and right, y off the bottom and top).
bool isOutsideClick(const QPointF &point, const QRectF &anchor, const QRectF &popover,
                    const QPointF &contraction);

// The gap between anchor and popover on the sides of `side`, `space` deep, covering both whichever
// side the popover ended up on.
QRectF gapArea(KSParameter::Alignment side, const QRectF &anchor, const QRectF &popover, qreal space);

// Whether the pointer at `point` has left anchor, popover and the gap (grown by one point).
bool hasLeftArea(const QPointF &point, KSParameter::Alignment side, const QRectF &anchor,
                 const QRectF &popover, qreal space);
} // namespace PopoverGeometry
