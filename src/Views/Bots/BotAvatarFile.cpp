/*
 * Turns a picked file into PNG bytes ready for upload, giving up with nullopt at the first step
 * that fails.
 */
#include "Views/Bots/BotAvatarFile.h"

#include "Widgets/Images/DroppedImage.h"
#include "Widgets/Images/ImageResize.h"

#include <QBuffer>
#include <QFileInfo>

namespace BotAvatarFile {

std::optional<QByteArray> png(const QString &path)
{
    const QFileInfo file(path);
    // Checked before decoding, so an oversized file is not read at all; exactly 20971520 bytes
    // still passes.
    if (!file.isFile() || file.size() > maxFileBytes)
        return std::nullopt;
    const std::optional<QImage> image = DroppedImage::readImageFile(path);
    if (!image)
        return std::nullopt;
    const QImage drawn = ImageResize::resizedToFill(*image, QSize(side, side));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (drawn.isNull() || !drawn.save(&buffer, "PNG"))
        return std::nullopt;
    return bytes;
}

} // namespace BotAvatarFile
