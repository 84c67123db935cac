#pragma once

#include <functional>

class QObject;

// Runs work on the main thread after a delay. Views take the main-queue scheduler; a test hands in its own
// to step time instead of waiting.
class DelayScheduler
{
public:
    virtual ~DelayScheduler() = default;

    // The work is dropped when context has been destroyed before it is due.
    virtual void schedule(int delayMs, const QObject *context, std::function<void()> work) = 0;

    // QTimer on the main event loop.
    static DelayScheduler &mainQueue();
};
