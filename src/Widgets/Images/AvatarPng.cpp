/*
 * Decodes an image file, stretches it to a square and encodes it as PNG in memory.
 */
#include "Widgets/Images/AvatarPng.h"

#include "Widgets/Images/DroppedImage.h"

#include <QBuffer>
#include <QImage>

namespace AvatarPng {

std::optional<QByteArray> fromFile(const QString &path, int side)
{
    const std::optional<QImage> image = DroppedImage::readImageFile(path);
    if (!image)
        return std::nullopt;
    // The aspect ratio is not kept: with side 208, a 400 x 200 image is squeezed to 208 x 208, not
    // cropped.
    const QImage drawn = image->scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!drawn.save(&buffer, "PNG"))
        return std::nullopt;
    return png;
}

} // namespace AvatarPng
