#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

// The interface's named images ("x_alert", "loading_black", ...), compiled in as ":/images/<name>.svg" or
// ".png" (with "@2x" variants). Names that are not plain words find nothing.
namespace NamedImage {
QIcon icon(const QString &name);
// The image's own size in points; empty when it is missing.
QSize size(const QString &name);
// The image at its own size (or `size`), sharp for the device pixel ratio; null when it is missing.
QPixmap pixmap(const QString &name, QSize size = {}, qreal devicePixelRatio = 0);
} // namespace NamedImage
