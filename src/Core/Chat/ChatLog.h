#pragma once

#include <QLoggingCategory>

// The chat engine's log ("orbel.chat"). Chat text never goes to it above the debug level.
inline const QLoggingCategory &lcChat()
{
    static const QLoggingCategory category("orbel.chat");
    return category;
}
