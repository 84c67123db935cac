#include "Models/Capture/AreaCrop.h"

#include <cmath>

QRect AreaCrop::pixelRect(const QRectF &area, const QSizeF &screenSize, const QSize &capturePixels)
{
    if (area.isEmpty() || screenSize.width() <= 0 || capturePixels.isEmpty())
        return {};
    const qreal scale = capturePixels.width() / screenSize.width();
    // Edges are rounded, so neighbouring selections meet and a whole-point area keeps its exact size.
    const QRect pixels(QPoint(qRound(area.left() * scale), qRound(area.top() * scale)),
                       QPoint(qRound(area.right() * scale) - 1, qRound(area.bottom() * scale) - 1));
    return pixels.intersected(QRect(QPoint(), capturePixels));
}
