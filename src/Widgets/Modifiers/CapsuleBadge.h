#pragma once

#include <QColor>
#include <QWidget>

// A filled capsule of a fixed size (corner radius half its height), drawn shifted by an offset that
// does not move it in its layout.
class CapsuleBadge : public QWidget
{
    Q_OBJECT
public:
    CapsuleBadge(const QColor &color, qreal width, qreal height, const QPointF &offset,
                 QWidget *parent = nullptr);

    QSize sizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};
