#include "ViewComponents/DroppedImage.h"

#include <QFileInfo>
#include <QImageReader>

std::optional<QImage> DroppedImage::firstImage(const QList<QUrl> &urls)
{
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        // Devices, pipes and folders are never opened; a link counts by what it points to.
        if (!QFileInfo(path).isFile())
            continue;
        QImageReader reader(path);
        const QImage image = reader.read();
        if (!image.isNull())
            return image;
    }
    return std::nullopt;
}
