#pragma once

#include <QLoggingCategory>

// The widget kit's log ("orbel.viewkit").
inline const QLoggingCategory &lcViewKit()
{
    static const QLoggingCategory category("orbel.viewkit");
    return category;
}
