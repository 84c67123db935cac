#pragma once

#include <QImage>
#include <QList>
#include <QMetaType>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <optional>

// The payload of "receiveDrogImage": an image file dropped on a text editor, and the editor's text view
// (whose window tells the observers where the drop happened).
struct DroppedImage
{
    QPointer<QWidget> textView;
    QImage image;

    static QString notificationName() { return QStringLiteral("receiveDrogImage"); }

    // The first of the dropped URLs that is a regular local file decoding as an image within Qt's image
    // allocation limit; none when there is no such file.
    static std::optional<QImage> firstImage(const QList<QUrl> &urls);
    // The image of a local file when it is a regular file that decodes within Qt's image allocation limit.
    static std::optional<QImage> readImageFile(const QString &path);
};
Q_DECLARE_METATYPE(DroppedImage)
