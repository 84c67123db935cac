/*
 * Finds lines of text in an image with Tesseract's layout analysis, whose functions are looked up
 * at run time. find() turns the image to gray, shrinks it when large, walks the symbols found and
 * groups their boxes by line; looksLikeText() then decides whether a group is kept. Kept lines are
 * scaled back to the original image's pixels. When the library or one of its functions cannot be
 * had, the result is an empty list.
 */
#include "Platform/TextRectangles.h"

#include <tesseract/capi.h>
#include <tesseract/publictypes.h>

#include <QLibrary>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <memory>

Q_LOGGING_CATEGORY(lcTextLayout, "orbel.platform.textlayout")

namespace {
// The layout analysis library, loaded when first used: with what it links (some 35 libraries, about
// 5 MiB) it would otherwise be loaded at every start, for a program that may never look at the screen.
struct LayoutLibrary
{
    // decltype takes only the type from the header, so these members need no link to the library.
    decltype(&TessBaseAPICreate) create = nullptr;
    decltype(&TessBaseAPIDelete) destroy = nullptr;
    decltype(&TessBaseAPIInitForAnalysePage) initForAnalysePage = nullptr;
    decltype(&TessBaseAPISetImage) setImage = nullptr;
    decltype(&TessBaseAPIAnalyseLayout) analyseLayout = nullptr;
    decltype(&TessPageIteratorDelete) deleteIterator = nullptr;
    decltype(&TessPageIteratorNext) next = nullptr;
    decltype(&TessPageIteratorIsAtBeginningOf) isAtBeginningOf = nullptr;
    decltype(&TessPageIteratorBoundingBox) boundingBox = nullptr;
    decltype(&TessPageIteratorBlockType) blockType = nullptr;

    bool isLoaded() const
    {
        return create && destroy && initForAnalysePage && setImage && analyseLayout && deleteIterator &&
               next && isAtBeginningOf && boundingBox && blockType;
    }
};

template <typename Function> void resolve(QLibrary &library, const char *name, Function *function)
{
    *function = reinterpret_cast<Function>(library.resolve(name));
}

// Loaded once, by whichever thread asks first; never unloaded.
const LayoutLibrary &layoutLibrary()
{
    static const LayoutLibrary loaded = [] {
        LayoutLibrary api;
        // Destroying a QLibrary does not unload it, so the pointers stay valid after this local
        // ends.
        QLibrary library(QStringLiteral("tesseract"), ORBEL_TESSERACT_MAJOR);
        if (!library.load()) {
            qCWarning(lcTextLayout) << "layout analysis is not available:" << library.errorString();
            return api;
        }
        resolve(library, "TessBaseAPICreate", &api.create);
        resolve(library, "TessBaseAPIDelete", &api.destroy);
        resolve(library, "TessBaseAPIInitForAnalysePage", &api.initForAnalysePage);
        resolve(library, "TessBaseAPISetImage", &api.setImage);
        resolve(library, "TessBaseAPIAnalyseLayout", &api.analyseLayout);
        resolve(library, "TessPageIteratorDelete", &api.deleteIterator);
        resolve(library, "TessPageIteratorNext", &api.next);
        resolve(library, "TessPageIteratorIsAtBeginningOf", &api.isAtBeginningOf);
        resolve(library, "TessPageIteratorBoundingBox", &api.boundingBox);
        resolve(library, "TessPageIteratorBlockType", &api.blockType);
        if (!api.isLoaded())
            qCWarning(lcTextLayout) << "layout analysis is not available: the library lacks a function";
        return api;
    }();
    return loaded;
}

// Layout analysis alone also makes "lines" of a thresholded photo, a gradient or noise. Letters are apart
// from each other and stand on one base line; blobs of a picture overlap and stand anywhere.
bool looksLikeText(QList<QRect> symbols)
{
    if (symbols.size() < 2)
        return false;
    std::sort(symbols.begin(), symbols.end(),
              [](const QRect &a, const QRect &b) { return a.left() < b.left(); });
    int overlapping = 0;
    // QRect::right() is the last column inside, so neighbours may share two columns: after a box
    // over 10 to 19, a left edge of 18 passes and 17 counts as overlapping.
    for (qsizetype i = 1; i < symbols.size(); ++i)
        overlapping += symbols[i].left() < symbols[i - 1].right() - 1 ? 1 : 0;
    // At most a tenth of the neighbouring pairs may overlap: 11 symbols make 10 pairs and may have
    // one overlap, while 10 symbols or fewer may have none.
    if (overlapping * 10 > symbols.size() - 1)
        return false;
    QList<int> bottoms;
    int height = 0;
    for (const QRect &symbol : symbols) {
        bottoms.append(symbol.bottom());
        height = std::max(height, symbol.height());
    }
    // The median bottom serves as base line, so a few descenders or commas do not shift it.
    std::nth_element(bottoms.begin(), bottoms.begin() + bottoms.size() / 2, bottoms.end());
    const int baseLine = bottoms[bottoms.size() / 2];
    const auto onBaseLine = std::count_if(symbols.begin(), symbols.end(), [&](const QRect &symbol) {
        // The tolerance is a fifth of the tallest symbol: 4 pixels for a height of 20.
        return std::abs(symbol.bottom() - baseLine) * 5 <= height;
    });
    // Three fifths of the symbols must stand on the base line, so 3 of 5 are enough.
    return onBaseLine * 5 >= symbols.size() * 3;
}

QRect box(const LayoutLibrary &api, const TessPageIterator *page, TessPageIteratorLevel level)
{
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!api.boundingBox(page, level, &left, &top, &right, &bottom))
        return {};
    // Tesseract's right and bottom lie just outside the box, QRect's corner inside: 10 to 20
    // becomes columns 10 to 19, width 10.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}
} // namespace

QList<QRect> TextRectangles::find(const QImage &image)
{
    const LayoutLibrary &api = layoutLibrary();
    if (image.isNull() || !api.isLoaded())
        return {};
    QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    const qint64 pixels = qint64(gray.width()) * gray.height();
    qreal scale = 1;
    if (pixels > maxPixels) {
        // The root spreads the reduction over both sides: 3840 x 2160 gives about 0.694, so 2667 x
        // 1500.
        scale = std::sqrt(qreal(maxPixels) / qreal(pixels));
        gray = gray.scaled((QSizeF(gray.size()) * scale).toSize(), Qt::KeepAspectRatio,
                           Qt::SmoothTransformation);
    }

    const std::unique_ptr<TessBaseAPI, decltype(api.destroy)> analysis(api.create(), api.destroy);
    api.initForAnalysePage(analysis.get());
    api.setImage(analysis.get(), gray.constBits(), gray.width(), gray.height(), 1, int(gray.bytesPerLine()));
    // Declared after the engine, so the iterator is deleted before the engine it came from.
    const std::unique_ptr<TessPageIterator, decltype(api.deleteIterator)> page(
        api.analyseLayout(analysis.get()), api.deleteIterator);
    QList<QRect> lines;
    if (!page)
        return lines;
    QRect line;
    QList<QRect> symbols;
    // Closes the line gathered so far. Adding 1 to the corner makes it the outer edge before
    // dividing: at scale 0.5, columns 10 to 19 become 20 to 39. On the first call there are no
    // symbols, so nothing is added.
    const auto endLine = [&] {
        if (looksLikeText(symbols))
            lines.append(
                QRectF(QPointF(line.topLeft()) / scale, QPointF(line.bottomRight() + QPoint(1, 1)) / scale)
                    .toAlignedRect());
        symbols.clear();
    };
    do {
        if (api.isAtBeginningOf(page.get(), tesseract::RIL_TEXTLINE)) {
            endLine();
            // A block that is not text leaves an invalid rectangle, so its symbols are not
            // gathered and the line is dropped.
            line = tesseract::PTIsTextType(api.blockType(page.get()))
                       ? box(api, page.get(), tesseract::RIL_TEXTLINE)
                       : QRect();
        }
        if (line.isValid())
            symbols.append(box(api, page.get(), tesseract::RIL_SYMBOL));
    } while (api.next(page.get(), tesseract::RIL_SYMBOL));
    // No further line start follows the last line, so it is closed here.
    endLine();
    return lines;
}
