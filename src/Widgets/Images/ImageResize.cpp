#include "Widgets/Images/ImageResize.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

namespace ImageResize {
QImage resizedToFill(const QImage &image, QSize size)
{
    if (image.isNull() || size.isEmpty())
        return {};
    const qreal w = image.width();
    const qreal h = image.height();
    const qreal rw = size.width() / w;
    const qreal rh = size.height() / h;
    // The axis that needs the larger scale is taken whole; the other is cut to the target's ratio.
    const QRectF source = rh >= rw ? QRectF((w - size.width() / rh) / 2, 0, size.width() / rh, h)
                                   : QRectF(0, (h - size.height() / rw) / 2, w, size.height() / rw);
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), image, source);
    painter.end();
    return result;
}

std::optional<QByteArray> resizedImageData(const QByteArray &data, QSize size, const QByteArray &fileType,
                                           qreal compressionFactor)
{
    const QImage image = QImage::fromData(data);
    const QImage resized = resizedToFill(image, size);
    if (resized.isNull())
        return std::nullopt;
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, fileType);
    // Qt reads a PNG's quality as its compression level; the factor means image quality only.
    if (fileType.compare("png", Qt::CaseInsensitive) != 0)
        writer.setQuality(qBound(0, qRound(compressionFactor * 100), 100));
    if (!writer.write(resized))
        return std::nullopt;
    return encoded;
}
} // namespace ImageResize
