#pragma once

#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

// Where a selected area lies in a screen's capture. The area is in the screen's points, from its top-left
// corner; the capture keeps the screen's device pixels, so the scale is the capture's pixel width over the
// screen's width (1 on the usual screen, 2 on a doubled one).
namespace AreaCrop {
// The capture's pixels under `area`, clipped to the capture; empty when nothing of it is left.
QRect pixelRect(const QRectF &area, const QSizeF &screenSize, const QSize &capturePixels);
} // namespace AreaCrop
