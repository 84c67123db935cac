#pragma once

#include <QGraphicsEffect>
#include <QPointF>

// Draws a widget shifted by an offset without changing where its layout puts it (the drawing may leave
// the widget's own rectangle).
class OffsetEffect : public QGraphicsEffect
{
    Q_OBJECT
public:
    explicit OffsetEffect(const QPointF &offset, QObject *parent = nullptr);

    QRectF boundingRectFor(const QRectF &rect) const override { return rect.translated(m_offset); }

protected:
    void draw(QPainter *painter) override;

private:
    QPointF m_offset;
};
