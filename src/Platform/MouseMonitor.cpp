/*
 * Keeps a list of subscriptions and passes each dispatched event to the handlers whose mask has
 * that event's bit. Subscribing and unsubscribing compare the union of masks before and after, so
 * wantedChanged() runs only when that union differs. Dispatch walks a copy but checks the live
 * list before each call, which lets handlers alter the subscriptions.
 */
#include "Platform/MouseMonitor.h"

#include "Platform/PlatformBackends.h"

#include <algorithm>

namespace {
MouseMonitor *installedGlobal = nullptr;
}

int MouseMonitor::subscribe(EventMask mask, Handler handler)
{
    if (!mask || !handler)
        return 0;
    const EventMask before = wanted();
    const int token = m_nextToken++;
    // Shared ownership keeps a handler alive through dispatch()'s copy even when it unsubscribes
    // itself while running.
    m_subscriptions.append({token, mask, std::make_shared<Handler>(std::move(handler))});
    if (wanted() != before)
        wantedChanged(wanted());
    return token;
}

void MouseMonitor::unsubscribe(int token)
{
    const EventMask before = wanted();
    // An unknown token, 0 included, removes nothing, as tokens start at 1.
    m_subscriptions.removeIf([token](const Subscription &s) { return s.token == token; });
    if (wanted() != before)
        wantedChanged(wanted());
}

MouseMonitor::EventMask MouseMonitor::wanted() const
{
    EventMask mask;
    for (const Subscription &s : m_subscriptions)
        mask |= s.mask;
    return mask;
}

void MouseMonitor::dispatch(EventType type, const QPointF &screenPos)
{
    // Handlers may change the subscriptions: walk a copy and skip those removed meanwhile.
    const QList<Subscription> current = m_subscriptions;
    for (const Subscription &s : current) {
        if (!s.mask.testFlag(type))
            continue;
        const bool stillSubscribed =
            std::any_of(m_subscriptions.cbegin(), m_subscriptions.cend(),
                        [&s](const Subscription &live) { return live.token == s.token; });
        if (stillSubscribed)
            (*s.handler)(type, screenPos);
    }
}

MouseMonitor &MouseMonitor::global()
{
    return installedGlobal ? *installedGlobal : PlatformBackends::mouseMonitor();
}

void MouseMonitor::setGlobal(MouseMonitor *monitor)
{
    installedGlobal = monitor;
}
