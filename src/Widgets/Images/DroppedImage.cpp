#include "Widgets/Images/DroppedImage.h"

#include <QFileInfo>
#include <QImageReader>

std::optional<QImage> DroppedImage::firstImage(const QList<QUrl> &urls)
{
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        if (std::optional<QImage> image = readImageFile(url.toLocalFile()))
            return image;
    }
    return std::nullopt;
}

std::optional<QImage> DroppedImage::readImageFile(const QString &path)
{
    // Devices, pipes and folders are never opened; a link counts by what it points to.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}
