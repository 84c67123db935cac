#pragma once

#include <QPoint>
#include <QWidget>

#include <functional>

// A view that runs its action on the press that makes the given click count (2: the second press of a
// double click) and passes every press on to the views behind it.
class TapHandlerView : public QWidget
{
    Q_OBJECT
public:
    explicit TapHandlerView(std::function<void()> doubleClickAction, int clickCount = 1,
                            QWidget *parent = nullptr);

    int clickCount() const { return m_clickCount; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // The click count of this press: one more than the last when it follows within the double-click time.
    int countPress(const QMouseEvent *event);

    std::function<void()> m_doubleClickAction;
    int m_clickCount;
    int m_count = 0;
    quint64 m_lastPress = 0;
    QPoint m_lastPosition;
};
