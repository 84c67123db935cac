#pragma once

#include <QFile>
#include <QObject>
#include <QTimer>

#include <functional>
#include <utility>
#include <unistd.h>

// The process's resident memory while a hostile reply runs: sampled every few milliseconds on the test's
// event loop, the highest value kept. Past `bound` the test stops the reply itself (`onOverrun`), so that a
// fault under test fails the test instead of taking the machine's memory.
class ResidentMemoryWatch : public QObject
{
public:
    ResidentMemoryWatch(qint64 bound, std::function<void()> onOverrun)
        : m_bound(bound)
        , m_onOverrun(std::move(onOverrun))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_highest = qMax(m_highest, resident());
            if (m_highest > m_bound && m_onOverrun)
                std::exchange(m_onOverrun, nullptr)();
        });
        m_timer.start(5);
    }

    qint64 highest() const { return qMax(m_highest, resident()); }

    static qint64 resident()
    {
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.open(QIODevice::ReadOnly))
            return 0;
        const QList<QByteArray> fields = statm.readAll().split(' ');
        return fields.size() > 1 ? fields.at(1).toLongLong() * ::sysconf(_SC_PAGESIZE) : 0;
    }

private:
    qint64 m_bound;
    std::function<void()> m_onOverrun;
    qint64 m_highest = 0;
    QTimer m_timer;
};
