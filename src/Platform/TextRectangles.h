#pragma once

#include <QImage>
#include <QList>
#include <QRect>

// Where an image shows lines of text, by layout analysis alone (no recognition, no language data): the
// selection detector's last word on whether a release over unchanged pixels selected text.
class TextRectangles
{
public:
    // Larger images are scaled down to this many pixels first: a drag across a whole screen must not hold
    // the detector's queue for long.
    static constexpr qint64 maxPixels = 4'000'000;

    // The text lines' rectangles in `image`'s pixels; none for a null image or one without text. Any thread.
    static QList<QRect> find(const QImage &image);
};
