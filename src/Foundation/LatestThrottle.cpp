#include "Foundation/LatestThrottle.h"

LatestThrottle::LatestThrottle(int intervalMs, std::function<void()> deliver, QObject *parent)
    : QObject(parent)
    , m_intervalMs(intervalMs)
    , m_deliver(std::move(deliver))
{
    m_timer.setSingleShot(true);
    // A coarse timer may fire a little early, which would let two deliveries come closer than the interval.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &LatestThrottle::fire);
}

void LatestThrottle::trigger()
{
    if (m_timer.isActive())
        return; // folded into the delivery already waiting
    const qint64 since = m_sinceDelivery.isValid() ? m_sinceDelivery.elapsed() : m_intervalMs;
    m_timer.start(int(qMax<qint64>(0, m_intervalMs - since)));
}

void LatestThrottle::fire()
{
    const qint64 since = m_sinceDelivery.isValid() ? m_sinceDelivery.elapsed() : m_intervalMs;
    if (since < m_intervalMs) {
        m_timer.start(int(m_intervalMs - since));
        return;
    }
    m_sinceDelivery.start();
    m_deliver();
}
