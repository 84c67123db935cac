#pragma once

#include <QPoint>
#include <QWidget>

// A view that moves its window by the distance the mouse is dragged in it.
class DraggableViewAppKit : public QWidget
{
    Q_OBJECT
public:
    explicit DraggableViewAppKit(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QPoint m_last;
};
