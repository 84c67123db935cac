/*
 * Turns a name into a resource path, trying the vector file before the bitmap, and builds icons,
 * sizes and pixmaps from it. A name that is refused or has no file gives an empty path, which each
 * function turns into its own null result.
 */
#include "Widgets/Style/NamedImage.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QRegularExpression>

namespace {
QString pathOf(const QString &name)
{
    // No slash, dot or colon gets through, so a name cannot lead out of the images folder.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,100}$"));
    if (!plain.match(name).hasMatch())
        return QString();
    for (const char *suffix : {".svg", ".png"}) {
        const QString path = QStringLiteral(":/images/") + name + QLatin1String(suffix);
        if (QFile::exists(path))
            return path;
    }
    return QString();
}
} // namespace

QIcon NamedImage::icon(const QString &name)
{
    const QString path = pathOf(name);
    return path.isEmpty() ? QIcon() : QIcon(path);
}

QSize NamedImage::size(const QString &name)
{
    const QString path = pathOf(name);
    return path.isEmpty() ? QSize() : QImageReader(path).size();
}

QPixmap NamedImage::pixmap(const QString &name, QSize size, qreal devicePixelRatio)
{
    const QIcon image = icon(name);
    if (image.isNull())
        return QPixmap();
    if (size.isEmpty())
        size = NamedImage::size(name);
    // Zero or less means the application's ratio, or 1 without an application object.
    if (devicePixelRatio <= 0)
        devicePixelRatio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    return image.pixmap(size, devicePixelRatio);
}
