/*
 * Builds an even-odd path from two rectangles and blends two such shapes rectangle by rectangle,
 * which QVariantAnimation can use once the interpolator is registered.
 */
#include "Widgets/Images/SOAnimatedMaskShape.h"

#include <QVariantAnimation>

namespace {
QRectF between(const QRectF &from, const QRectF &to, qreal progress)
{
    // Linear and not clamped: from 10 to 30, progress 0.25 gives 15 and progress 1.1 gives 32.
    const auto mix = [progress](qreal a, qreal b) { return a + (b - a) * progress; };
    return QRectF(mix(from.x(), to.x()), mix(from.y(), to.y()), mix(from.width(), to.width()),
                  mix(from.height(), to.height()));
}

QVariant interpolate(const SOAnimatedMaskShape &from, const SOAnimatedMaskShape &to, qreal progress)
{
    return QVariant::fromValue(SOAnimatedMaskShape::interpolated(from, to, progress));
}
} // namespace

QPainterPath SOAnimatedMaskShape::path() const
{
    QPainterPath shape;
    // A point inside both rectangles counts twice and stays empty; a part of cutFrame outside
    // maskRect would be filled.
    shape.setFillRule(Qt::OddEvenFill);
    shape.addRect(maskRect);
    shape.addRect(cutFrame);
    return shape;
}

SOAnimatedMaskShape SOAnimatedMaskShape::interpolated(const SOAnimatedMaskShape &from,
                                                      const SOAnimatedMaskShape &to, qreal progress)
{
    return {between(from.maskRect, to.maskRect, progress), between(from.cutFrame, to.cutFrame, progress)};
}

void SOAnimatedMaskShape::registerInterpolator()
{
    qRegisterAnimationInterpolator<SOAnimatedMaskShape>(interpolate);
}
