#pragma once

#include <QLoggingCategory>

// The store's log ("orbel.store").
inline const QLoggingCategory &lcStore()
{
    static const QLoggingCategory category("orbel.store");
    return category;
}
