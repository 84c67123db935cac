/*
 * Measures how late its own ticks arrive to judge whether the event loop is free, with a second
 * timer as the deadline.
 */
#include "Foundation/IdleWork.h"

IdleWork::IdleWork(int quietMs, int latestMs, std::function<void()> work, QObject *parent)
    : QObject(parent)
    , m_work(std::move(work))
    , m_quietMs(quietMs)
{
    m_clock.start();
    m_tick.setTimerType(Qt::PreciseTimer);
    m_tick.setInterval(std::max(1, quietMs / 10));
    connect(&m_tick, &QTimer::timeout, this, &IdleWork::tick);
    m_tick.start();
    m_latest.setSingleShot(true);
    connect(&m_latest, &QTimer::timeout, this, &IdleWork::runNow);
    m_latest.start(latestMs);
}

void IdleWork::tick()
{
    const qint64 now = m_clock.elapsed();
    const qint64 late = now - m_lastTick - m_tick.interval();
    m_lastTick = now;
    // For 1000 ms of quiet the tick is 100 ms, so a gap of 160 ms restarts the stretch.
    if (late > m_tick.interval() / 2)
        m_quietSince = now; // the thread was held: the quiet stretch starts again
    if (now - m_quietSince >= m_quietMs)
        runNow();
}

void IdleWork::runNow()
{
    if (!m_work)
        return;
    m_tick.stop();
    m_latest.stop();
    // Emptied before the call, so a nested runNow does nothing.
    std::exchange(m_work, {})();
}
