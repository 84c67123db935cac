#pragma once

#include <QPoint>
#include <QWidget>

#include <functional>

// A view that runs its action on a click: pressed and released inside without dragging.
class GestureHandlerView : public QWidget
{
    Q_OBJECT
public:
    explicit GestureHandlerView(std::function<void()> tapAction, QWidget *parent = nullptr);

    void handleTapGesture();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> m_tapAction;
    QPoint m_pressedAt;
    bool m_pressed = false;
};
