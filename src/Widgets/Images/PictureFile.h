#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QString>
#include <QStringList>

#include <variant>

// A picture file made ready to send: read once, at most `maxSide` pixels on its long side (a JPEG is
// decoded at that size directly), and encoded as JPEG once. A file is refused, with a sentence the user
// can read, when it is no regular file, is larger than `maxFileBytes`, is in none of `mimeTypes()`, has
// more than `maxPixels` pixels or a side longer than `maxSourceSide`, or does not decode.
class PictureFile
{
    Q_DECLARE_TR_FUNCTIONS(PictureFile)

public:
    static constexpr qint64 maxFileBytes = 50 * 1024 * 1024;
    static constexpr qint64 maxPixels = 50'000'000;
    static constexpr int maxSourceSide = 32768;
    static constexpr int maxSide = 2048;
    static constexpr int previewSide = 256;

    struct Picture
    {
        QImage preview;  // at most previewSide on its long side, for a tile
        QByteArray jpeg; // what is sent
        QSize size;      // of the encoded picture
    };

    // The kinds of picture read, as MIME types (JPEG, PNG, GIF and BMP, as far as this Qt reads them).
    static QStringList mimeTypes();
    // The picture, or why it cannot be used.
    static std::variant<Picture, QString> read(const QString &path);
};
