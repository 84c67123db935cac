#include "Widgets/Popup/DispatchWorkItem.h"

#include "Foundation/DelayScheduler.h"

#include <utility>

std::shared_ptr<DispatchWorkItem> DispatchWorkItem::create(std::function<void()> block)
{
    return std::shared_ptr<DispatchWorkItem>(new DispatchWorkItem(std::move(block)));
}

void DispatchWorkItem::perform()
{
    if (m_cancelled || !m_block)
        return;
    // Cleared first: the block may drop the last other reference to this item.
    const auto block = std::exchange(m_block, nullptr);
    block();
}

void DispatchWorkItem::schedule(DelayScheduler &scheduler, int delayMs, const QObject *context)
{
    scheduler.schedule(delayMs, context, [item = shared_from_this()] { item->perform(); });
}
