/*
 * Ends a pass by whichever comes first, the last reply after seal() or the timer, with m_alive
 * making sure that the finishing function runs once.
 */
#include "Core/Bots/BotSyncPass.h"

#include "Core/Bots/BotsLog.h"

#include <QTimer>

std::shared_ptr<BotSyncPass> BotSyncPass::start(QObject *worker, std::chrono::milliseconds wait,
                                                std::function<void()> finished)
{
    auto pass = std::make_shared<BotSyncPass>();
    pass->m_finished = std::move(finished);
    // The timer holds only a weak pointer, so it does not keep a finished pass in memory until the
    // wait is over.
    QTimer::singleShot(wait, worker, [weak = std::weak_ptr<BotSyncPass>(pass)] {
        const auto self = weak.lock();
        if (!self || !self->m_alive)
            return;
        qCWarning(lcBots) << "group result timeout";
        self->end();
    });
    return pass;
}

void BotSyncPass::applied()
{
    --m_outstanding;
    if (m_sealed && m_outstanding <= 0 && m_alive)
        end();
}

void BotSyncPass::seal()
{
    m_sealed = true;
    if (m_outstanding <= 0 && m_alive)
        end();
}

void BotSyncPass::end()
{
    m_alive = false;
    // The pass may be released by what runs next.
    const std::function<void()> finished = std::move(m_finished);
    if (finished)
        finished();
}
