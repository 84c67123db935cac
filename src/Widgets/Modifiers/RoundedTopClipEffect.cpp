/*
 * Draws the widget through an offscreen image so that its top corners can be cut away with soft
 * edges. The source is fetched as a pixmap, a mask of the same size is filled with the rounded
 * shape, and the mask's alpha is applied to the image before it goes to the painter.
 */
#include "Widgets/Modifiers/RoundedTopClipEffect.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

RoundedTopClipEffect::RoundedTopClipEffect(qreal radius, QObject *parent)
    : QGraphicsEffect(parent)
    , m_radius(radius)
{}

void RoundedTopClipEffect::draw(QPainter *painter)
{
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
    if (source.isNull())
        return;
    // Everything here is in device pixels, as the source is.
    QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // With the source's own ratio left on, a painter on the image would scale the path, which is
    // already in pixels.
    image.setDevicePixelRatio(1);
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1;
    const QRectF bounds(QPointF(), QSizeF(image.size()));
    // Only the top is rounded, so the radius may take the full height but half the width: radius
    // 12 at ratio 2 on a 40 by 20 image gives min(24, 20, 20) = 20.
    const qreal r = std::min({m_radius * dpr, bounds.width() / 2, bounds.height()});

    QPainterPath path;
    path.moveTo(bounds.left(), bounds.bottom());
    path.lineTo(bounds.left(), bounds.top() + r);
    path.arcTo(QRectF(bounds.left(), bounds.top(), 2 * r, 2 * r), 180, -90);
    path.lineTo(bounds.right() - r, bounds.top());
    path.arcTo(QRectF(bounds.right() - 2 * r, bounds.top(), 2 * r, 2 * r), 90, -90);
    path.lineTo(bounds.right(), bounds.bottom());
    path.closeSubpath();

    // Keep the source only where the (antialiased) shape covers it.
    QImage shape(image.size(), QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter p(&shape);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(path, Qt::black);
    }
    {
        QPainter p(&image);
        // DestinationIn multiplies the image by the mask's alpha, so an edge pixel half covered by
        // the shape keeps half its opacity.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, shape);
    }

    const QTransform world = painter->worldTransform();
    // The offset is in device coordinates, so the painter's own transform must not be applied to
    // it again; it is put back afterwards for the caller.
    painter->setWorldTransform(QTransform());
    painter->drawImage(offset, image);
    painter->setWorldTransform(world);
}
