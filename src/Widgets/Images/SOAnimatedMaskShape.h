#pragma once

#include <QMetaType>
#include <QPainterPath>
#include <QRectF>
#include <QVariant>

// A mask with a rectangular hole: `maskRect` filled, `cutFrame` cut out (even-odd). Both rectangles animate
// together: a QVariantAnimation between two shapes moves and resizes the hole and the mask smoothly.
struct SOAnimatedMaskShape
{
    QRectF maskRect;
    QRectF cutFrame;

    // The two rectangles in one path, filled even-odd; the rectangle a shape is drawn in is not used.
    QPainterPath path() const;

    static SOAnimatedMaskShape interpolated(const SOAnimatedMaskShape &from, const SOAnimatedMaskShape &to,
                                            qreal progress);
    // Lets QVariantAnimation animate the shape; once per run.
    static void registerInterpolator();

    bool operator==(const SOAnimatedMaskShape &other) const = default;
};

Q_DECLARE_METATYPE(SOAnimatedMaskShape)
