#pragma once

#include <QLoggingCategory>

// The bots' service requests, merge and sync ("orbel.bots"). Prompts never go to it above the debug level.
inline const QLoggingCategory &lcBots()
{
    static const QLoggingCategory category("orbel.bots");
    return category;
}
