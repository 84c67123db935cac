#pragma once

#include <QtGlobal>

// How many launches a program benchmark makes of each program: ORBEL_BENCH_LAUNCHES, else 21.
inline int launchCount()
{
    bool ok = false;
    const int count = qEnvironmentVariableIntValue("ORBEL_BENCH_LAUNCHES", &ok);
    return ok && count > 0 ? count : 21;
}
