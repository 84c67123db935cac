#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

// Delivers at most once per interval on the thread that owns it: a trigger after a quiet interval is
// delivered on the next turn of the event loop; triggers inside the interval are folded into one delivery
// at its end. The delivery reads the state as it is then, so the latest trigger always wins.
class LatestThrottle : public QObject
{
    Q_OBJECT
public:
    LatestThrottle(int intervalMs, std::function<void()> deliver, QObject *parent = nullptr);

    void trigger();
    bool isPending() const { return m_timer.isActive(); }

private:
    void fire();

    int m_intervalMs;
    std::function<void()> m_deliver;
    QTimer m_timer;
    QElapsedTimer m_sinceDelivery;
};
