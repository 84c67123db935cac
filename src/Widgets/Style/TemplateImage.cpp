/*
 * Turns a bitmap or an SVG document into a one-colour icon. Both take the same path: work out the
 * pixel size, draw the shape centred on a transparent canvas, then replace its colour and keep its
 * alpha. A null source or an empty size gives a null image.
 */
#include "Widgets/Style/TemplateImage.h"

#include <QPainter>
#include <QSvgRenderer>

namespace {
// The side limit applies before the ratio: 300 × 100 at ratio 2 is bounded to 256 × 100 and
// becomes 512 × 200 pixels.
QSize pixelSize(const QSize &size, qreal devicePixelRatio)
{
    const QSize bounded = size.boundedTo(QSize(TemplateImage::maxSide, TemplateImage::maxSide));
    return (QSizeF(bounded) * devicePixelRatio).toSize().expandedTo(QSize(1, 1));
}

QRect fitted(const QSize &content, const QSize &box)
{
    // A 100 × 50 source in a 64 × 64 box becomes 64 × 32, placed at (0, 16).
    QSize scaled = content.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    return QRect(QPoint((box.width() - scaled.width()) / 2, (box.height() - scaled.height()) / 2), scaled);
}

QImage transparent(const QSize &pixels)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Keeps the coverage drawn so far and gives it the colour.
QImage coloured(QImage image, const QColor &color, qreal devicePixelRatio)
{
    {
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), color);
    }
    // Set last, so the drawing before it works in raw pixels; with the ratio already set, the
    // painter would scale the fitted rectangle a second time.
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}
} // namespace

QImage TemplateImage::tinted(const QImage &source, const QColor &color, const QSize &size,
                             qreal devicePixelRatio)
{
    if (source.isNull() || size.isEmpty())
        return {};
    const QSize pixels = pixelSize(size, devicePixelRatio);
    QImage image = transparent(pixels);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(fitted(source.size(), pixels), source);
    }
    return coloured(image, color, devicePixelRatio);
}

QImage TemplateImage::tintedSvg(const QByteArray &svg, const QColor &color, const QSize &size,
                                qreal devicePixelRatio)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid() || renderer.defaultSize().isEmpty() || size.isEmpty())
        return {};
    const QSize pixels = pixelSize(size, devicePixelRatio);
    QImage image = transparent(pixels);
    {
        QPainter painter(&image);
        renderer.render(&painter, fitted(renderer.defaultSize(), pixels));
    }
    return coloured(image, color, devicePixelRatio);
}

bool TemplateImage::decodes(const QByteArray &svg)
{
    if (svg.isEmpty())
        return false;
    QSvgRenderer renderer(svg);
    return renderer.isValid() && !renderer.defaultSize().isEmpty();
}
