#pragma once

#include <QLoggingCategory>

// The log of the text helpers and language recognition ("orbel.text"). User text never goes to it.
inline const QLoggingCategory &lcText()
{
    static const QLoggingCategory category("orbel.text");
    return category;
}
