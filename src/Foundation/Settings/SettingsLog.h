#pragma once

#include <QLoggingCategory>

// The settings files' log ("orbel.settings").
inline const QLoggingCategory &lcSettings()
{
    static const QLoggingCategory category("orbel.settings");
    return category;
}
