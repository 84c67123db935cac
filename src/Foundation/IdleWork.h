#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

// Runs work once, when the thread's event loop has kept up for `quietMs`: a tick every tenth of that came on
// time (no more than a tick's half late), so no long piece of work held the thread. Start-up defers what
// nobody waits for (hidden windows) to that moment; `latestMs` after it was made the work runs whatever
// the load. Deleting it first drops the work.
class IdleWork : public QObject
{
    Q_OBJECT
public:
    // What start-up defers (hidden windows, the first syncs) runs once the loop has kept up this long, at
    // the latest after the second figure.
    static constexpr int startSettledQuietMs = 1000;
    static constexpr int startSettledLatestMs = 10000;

    IdleWork(int quietMs, int latestMs, std::function<void()> work, QObject *parent = nullptr);

    // Runs the work now if it has not run yet (something needs it before the loop went quiet).
    void runNow();
    bool hasRun() const { return !m_work; }

private:
    void tick();

    std::function<void()> m_work;
    QTimer m_tick;
    QTimer m_latest;
    QElapsedTimer m_clock;
    int m_quietMs;
    qint64 m_lastTick = 0;
    qint64 m_quietSince = 0;
};
