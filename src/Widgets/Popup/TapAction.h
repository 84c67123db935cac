#pragma once

#include <QObject>
#include <QPointF>

#include <functional>
#include <optional>

class QWidget;

// Runs an action on a single tap (left button pressed and released within a few points) on a view, or on
// any of its subviews that leaves the press to it; subviews that handle presses themselves, such as
// buttons, keep their taps.
class TapAction : public QObject
{
    Q_OBJECT
public:
    // Attaches nothing when condition is false, so taps stay with the view's own handling.
    static TapAction *attach(QWidget *view, bool condition, std::function<void()> action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TapAction(QWidget *view, std::function<void()> action);

    std::function<void()> m_action;
    std::optional<QPointF> m_pressedAt;
};
