#include "Widgets/Images/JpegData.h"

#include <QBuffer>
#include <QImage>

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
