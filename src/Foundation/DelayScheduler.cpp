/*
 * Implements delayed work with single-shot Qt timers.
 */
#include "Foundation/DelayScheduler.h"

#include <QTimer>

namespace {
class MainQueueScheduler final : public DelayScheduler
{
public:
    void schedule(int delayMs, const QObject *context, std::function<void()> work) override
    {
        // A negative delay counts as 0, which still waits for the event loop.
        QTimer::singleShot(qMax(0, delayMs), context, std::move(work));
    }
};
} // namespace

DelayScheduler &DelayScheduler::mainQueue()
{
    static MainQueueScheduler scheduler;
    return scheduler;
}
