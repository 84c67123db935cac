#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

class QWidget;

// Moves `window`, keeping its size, to the centre of the screen under the mouse pointer; with no screen
// there, to the centre of the primary screen's available area.
void centerWindowOnMouseScreen(QWidget *window);

// The placement behind it, in the y-up screen space (origin at the primary screen's bottom-left): the
// window's origin centred on the first of `screenFrames` (full frames, in the system's order) that holds
// `mouse`, its left and bottom edges included, its right and top edges not. Not clamped: a window larger
// than the screen overhangs it equally on both sides. None when no screen holds the pointer.
std::optional<QPointF> centerWindowOnMouseScreen(const QList<QRectF> &screenFrames, const QPointF &mouse,
                                                 const QSizeF &window);
