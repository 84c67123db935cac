/*
 * Pairs an image's size with an encoder holding its own copy.
 */
#include "Views/Chat/Image/AttachedImageSource.h"

#include "Widgets/Images/JpegData.h"

AttachedImage AttachedImageSource::from(const QImage &image)
{
    return AttachedImage{image.size(), [image] { return flatJpegData(image); }};
}
