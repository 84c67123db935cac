#include "Platform/TextRectangles.h"

#include <tesseract/baseapi.h>
#include <tesseract/pageiterator.h>
#include <tesseract/publictypes.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// Layout analysis alone also makes "lines" of a thresholded photo, a gradient or noise. Letters are apart
// from each other and stand on one base line; blobs of a picture overlap and stand anywhere.
bool looksLikeText(QList<QRect> symbols)
{
    if (symbols.size() < 2)
        return false;
    std::sort(symbols.begin(), symbols.end(),
              [](const QRect &a, const QRect &b) { return a.left() < b.left(); });
    int overlapping = 0;
    for (qsizetype i = 1; i < symbols.size(); ++i)
        overlapping += symbols[i].left() < symbols[i - 1].right() - 1 ? 1 : 0;
    if (overlapping * 10 > symbols.size() - 1)
        return false;
    QList<int> bottoms;
    int height = 0;
    for (const QRect &symbol : symbols) {
        bottoms.append(symbol.bottom());
        height = std::max(height, symbol.height());
    }
    std::nth_element(bottoms.begin(), bottoms.begin() + bottoms.size() / 2, bottoms.end());
    const int baseLine = bottoms[bottoms.size() / 2];
    const auto onBaseLine = std::count_if(symbols.begin(), symbols.end(), [&](const QRect &symbol) {
        return std::abs(symbol.bottom() - baseLine) * 5 <= height;
    });
    return onBaseLine * 5 >= symbols.size() * 3;
}

QRect box(const tesseract::PageIterator &page, tesseract::PageIteratorLevel level)
{
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!page.BoundingBox(level, &left, &top, &right, &bottom))
        return {};
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}
} // namespace

QList<QRect> TextRectangles::find(const QImage &image)
{
    if (image.isNull())
        return {};
    QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    const qint64 pixels = qint64(gray.width()) * gray.height();
    qreal scale = 1;
    if (pixels > maxPixels) {
        scale = std::sqrt(qreal(maxPixels) / qreal(pixels));
        gray = gray.scaled((QSizeF(gray.size()) * scale).toSize(), Qt::KeepAspectRatio,
                           Qt::SmoothTransformation);
    }

    tesseract::TessBaseAPI api;
    api.InitForAnalysePage();
    api.SetImage(gray.constBits(), gray.width(), gray.height(), 1, int(gray.bytesPerLine()));
    const std::unique_ptr<tesseract::PageIterator> page(api.AnalyseLayout());
    QList<QRect> lines;
    if (!page)
        return lines;
    QRect line;
    QList<QRect> symbols;
    const auto endLine = [&] {
        if (looksLikeText(symbols))
            lines.append(
                QRectF(QPointF(line.topLeft()) / scale, QPointF(line.bottomRight() + QPoint(1, 1)) / scale)
                    .toAlignedRect());
        symbols.clear();
    };
    do {
        if (page->IsAtBeginningOf(tesseract::RIL_TEXTLINE)) {
            endLine();
            line = tesseract::PTIsTextType(page->BlockType()) ? box(*page, tesseract::RIL_TEXTLINE) : QRect();
        }
        if (line.isValid())
            symbols.append(box(*page, tesseract::RIL_SYMBOL));
    } while (page->Next(tesseract::RIL_SYMBOL));
    endLine();
    return lines;
}
