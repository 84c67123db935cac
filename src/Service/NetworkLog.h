#pragma once

#include <QLoggingCategory>

// The service client's log ("orbel.network"): requests, replies and streamed answers.
inline const QLoggingCategory &lcNetwork()
{
    static const QLoggingCategory category("orbel.network");
    return category;
}
