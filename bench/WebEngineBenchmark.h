#pragma once

#include "Platform/SoftwareRendering.h"

#include <QtGlobal>

#include <unistd.h>

// What a benchmark that shows chat pages does before it makes its application object, as the program does.
inline void prepareWebEngineBenchmark()
{
    // The engine's sandbox refuses to run as root (containers, CI).
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    SoftwareRendering::select();
}
