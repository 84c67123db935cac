#pragma once

#include "ViewTool/WebModel.h"

#include <QCoreApplication>

#include <unistd.h>

// What a benchmark that runs the chat page's web engine does before it makes its application object.
inline void prepareWebEngineBenchmark()
{
    // The engine's sandbox refuses to run as root (containers, CI).
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    WebModel::registerSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}
