#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

// Single-colour icons: an image used for its shape only, drawn in one colour.
class TemplateImage
{
public:
    // Larger icons are drawn at this size at most (device-independent pixels).
    static constexpr int maxSide = 256;

    // `source` scaled to fit `size` × `devicePixelRatio` (centred, aspect kept), every pixel in `color`
    // with the source's coverage.
    static QImage tinted(const QImage &source, const QColor &color, const QSize &size,
                         qreal devicePixelRatio);
    // The same for an SVG document; null when it does not decode or has no size.
    static QImage tintedSvg(const QByteArray &svg, const QColor &color, const QSize &size,
                            qreal devicePixelRatio);
    // Whether `svg` decodes (Qt's renderer runs no script; the caller rules out external references).
    static bool decodes(const QByteArray &svg);
};
