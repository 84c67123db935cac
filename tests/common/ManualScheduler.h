#pragma once

#include "Foundation/DelayScheduler.h"

#include <QObject>
#include <QPointer>

#include <algorithm>
#include <vector>

// A scheduler whose time moves only when the test says so; work runs in the order it falls due.
class ManualScheduler final : public DelayScheduler
{
public:
    void schedule(int delayMs, const QObject *context, std::function<void()> work) override
    {
        m_pending.push_back(
            {m_now + std::max(0, delayMs), m_sequence++, QPointer<const QObject>(context), std::move(work)});
    }

    int now() const { return m_now; }

    // Moves time forward, running everything that falls due on the way (work scheduled meanwhile included).
    void advance(int ms)
    {
        const int end = m_now + ms;
        for (;;) {
            auto next =
                std::min_element(m_pending.begin(), m_pending.end(), [](const Entry &a, const Entry &b) {
                    return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
                });
            if (next == m_pending.end() || next->due > end)
                break;
            Entry entry = std::move(*next);
            m_pending.erase(next);
            m_now = entry.due;
            if (entry.context)
                entry.work();
        }
        m_now = end;
    }

private:
    struct Entry
    {
        int due;
        int sequence;
        QPointer<const QObject> context;
        std::function<void()> work;
    };

    int m_now = 0;
    int m_sequence = 0;
    std::vector<Entry> m_pending;
};
