#pragma once

#include <QRectF>

// The text toolbar's window as its manager moves it: frames in y-up screen points. The views implement it.
class TextBarWindow
{
public:
    virtual ~TextBarWindow() = default;

    virtual QRectF frame() const = 0;
    virtual void setFrameOrigin(const QPointF &origin) = 0;
    virtual qreal alphaValue() const = 0;
    virtual void setAlphaValue(qreal alpha) = 0;
    // Shows it in front without taking the focus from the program that holds the selection.
    virtual void orderFront() = 0;
    virtual void close() = 0;
};
