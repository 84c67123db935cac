#pragma once

#include <functional>
#include <memory>

class DelayScheduler;
class QObject;

// A block of work that can be cancelled until it runs. Scheduling keeps the item alive, so whoever holds it
// may let go without stopping it; only cancel() does.
class DispatchWorkItem : public std::enable_shared_from_this<DispatchWorkItem>
{
public:
    static std::shared_ptr<DispatchWorkItem> create(std::function<void()> block);

    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }
    // Runs the block once, unless cancelled.
    void perform();
    // Performs the item after the delay, unless context has gone by then.
    void schedule(DelayScheduler &scheduler, int delayMs, const QObject *context);

private:
    explicit DispatchWorkItem(std::function<void()> block)
        : m_block(std::move(block))
    {}

    std::function<void()> m_block;
    bool m_cancelled = false;
};
