#include "Widgets/Images/PictureFile.h"

#include "Widgets/Images/JpegData.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace {
// Format names as QImageReader tells them from a file's content, with the MIME type of each.
const QList<std::pair<QByteArray, QString>> &formats()
{
    static const QList<std::pair<QByteArray, QString>> list{
        {"jpeg", QStringLiteral("image/jpeg")},
        {"png", QStringLiteral("image/png")},
        {"gif", QStringLiteral("image/gif")},
        {"bmp", QStringLiteral("image/bmp")}};
    return list;
}
} // namespace

QStringList PictureFile::mimeTypes()
{
    const QList<QByteArray> supported = QImageReader::supportedMimeTypes();
    QStringList types;
    for (const auto &[format, mimeType] : formats()) {
        if (supported.contains(mimeType.toLatin1()))
            types.append(mimeType);
    }
    return types;
}

std::variant<PictureFile::Picture, QString> PictureFile::read(const QString &path)
{
    const QString cannotRead = tr("This picture cannot be read.");
    // Devices, pipes and folders are never opened; a link counts by what it points to.
    if (!QFileInfo(path).isFile())
        return cannotRead;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return cannotRead;
    if (file.size() > maxFileBytes)
        return tr("This picture is larger than 50 MB.");

    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QByteArray format = reader.format();
    const bool known = std::any_of(formats().cbegin(), formats().cend(),
                                   [&format](const auto &entry) { return entry.first == format; });
    if (!known)
        return tr("This file is not a JPEG, PNG, GIF or BMP picture.");
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return cannotRead;
    if (size.width() > maxSourceSide || size.height() > maxSourceSide ||
        qint64(size.width()) * size.height() > maxPixels)
        return tr("This picture has more than 50 megapixels.");
    // Decoded at the size it is sent in: a JPEG never at its full size, other formats only for a moment.
    if (std::max(size.width(), size.height()) > maxSide)
        reader.setScaledSize(size.scaled(maxSide, maxSide, Qt::KeepAspectRatio).expandedTo({1, 1}));
    const QImage image = reader.read();
    if (image.isNull())
        return cannotRead;
    Picture picture;
    picture.jpeg = flatJpegData(image);
    if (picture.jpeg.isEmpty())
        return cannotRead;
    picture.size = image.size();
    picture.preview = std::max(image.width(), image.height()) > previewSide
                          ? image.scaled(previewSide, previewSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                          : image;
    return picture;
}
