#pragma once

#include "Widgets/Modifiers/KSFrameModifier.h"

// A frame reporter whose width and height are divided by `scaleFactor`; the origin is reported as
// measured.
class FrameModifier : public KSFrameModifier
{
    Q_OBJECT
public:
    FrameModifier(QWidget *view, CoordinateSpace coor, qreal scaleFactor, Receiver receive)
        : KSFrameModifier(view, std::move(coor), std::move(receive))
        , m_scaleFactor(scaleFactor)
    {}

protected:
    QRectF reported(const QRectF &measured) const override
    {
        return {measured.x(), measured.y(), measured.width() / m_scaleFactor,
                measured.height() / m_scaleFactor};
    }

private:
    qreal m_scaleFactor;
};
