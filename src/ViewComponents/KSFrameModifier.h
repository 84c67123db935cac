#pragma once

#include "ViewComponents/CoordinateSpace.h"

#include <QObject>
#include <QPointer>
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

    QRectF lastFrame() const { return m_last; }

protected:
    // What the callback receives for a measured frame.
    virtual QRectF reported(const QRectF &measured) const { return measured; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchAncestors();
    void scheduleMeasure();
    void measure();

    QWidget *m_view;
    CoordinateSpace m_coor;
    Receiver m_receive;
    QList<QPointer<QWidget>> m_watched;
    QRectF m_last;
    bool m_scheduled = false;
};

// Reports the view's frame in its window's coordinates (as every popover anchor does).
KSFrameModifier *onGlobalFrameChange(QWidget *view, KSFrameModifier::Receiver receive);
