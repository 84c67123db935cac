#include "Views/Chat/Image/AttachedImageSource.h"

#include "Widgets/Images/JpegData.h"

#include <QPainter>

AttachedImage AttachedImageSource::from(const QImage &image)
{
    return AttachedImage{image.size(), [image] {
                             if (!image.hasAlphaChannel())
                                 return jpegData(image);
                             // JPEG has no transparency: transparent parts would turn black, so dark text
                             // on a clear background would vanish. They go on white, as on a page.
                             QImage flat(image.size(), QImage::Format_RGB32);
                             flat.fill(Qt::white);
                             QPainter painter(&flat);
                             painter.drawImage(flat.rect(), image);
                             painter.end();
                             return jpegData(flat);
                         }};
}
