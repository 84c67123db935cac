#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>

// One pass of the bot sync: counts its outstanding replies and ends once, when every expected reply has
// been applied after sealing, or when its wait runs out ("group result timeout"). A reply that comes after
// the end finds the pass dead and is dropped. Lives on one thread: that of `worker`, which holds the timer.
class BotSyncPass
{
public:
    static std::shared_ptr<BotSyncPass> start(QObject *worker, std::chrono::milliseconds wait,
                                              std::function<void()> finished);

    // One more reply to wait for.
    void expect() { ++m_outstanding; }
    // One expected reply is applied (or will never come).
    void applied();
    // Every request is sent: the pass may end once the replies are in.
    void seal();
    bool alive() const { return m_alive; }

private:
    void end();

    int m_outstanding = 0;
    bool m_sealed = false;
    bool m_alive = true;
    std::function<void()> m_finished;
};
