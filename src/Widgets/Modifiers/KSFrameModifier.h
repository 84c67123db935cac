#pragma once

#include "Widgets/Modifiers/CoordinateSpace.h"

#include <QObject>
#include <QRectF>

#include <functional>

class QWidget;

// Reports a view's frame in a coordinate space to a callback whenever it changes (once the view is shown,
// after the layout settles, never twice for the same frame). Lives as long as the view.
class KSFrameModifier : public QObject
{
    Q_OBJECT
public:
    using Receiver = std::function<void(const QRectF &frame)>;

    KSFrameModifier(QWidget *view, CoordinateSpace coor, Receiver receive);

protected:
    // What the callback receives for a measured frame.
    virtual QRectF reported(const QRectF &measured) const { return measured; }

private:
    QRectF measure() const;

    QWidget *m_view;
    CoordinateSpace m_coor;
    Receiver m_receive;
    QRectF m_measured;
};

// Reports the view's frame in its window's coordinates (as every popover anchor does).
KSFrameModifier *onGlobalFrameChange(QWidget *view, KSFrameModifier::Receiver receive);
