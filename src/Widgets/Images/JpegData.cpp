/*
 * Encodes images as JPEG in memory; images with an alpha channel are painted onto white before
 * they take the same path.
 */
#include "Widgets/Images/JpegData.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

QByteArray jpegData(const QImage &image)
{
    QByteArray bytes;
    if (image.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG"))
        return {};
    return bytes;
}

QByteArray flatJpegData(const QImage &image)
{
    // A null image has no alpha channel, so it goes straight to jpegData, which returns empty
    // bytes.
    if (!image.hasAlphaChannel())
        return jpegData(image);
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(flat.rect(), image);
    painter.end();
    return jpegData(flat);
}
