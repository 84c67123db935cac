#pragma once

#include "Platform/X11/SoftwareRendering.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QtGlobal>

#include <functional>

#include <unistd.h>

// What a benchmark that shows chat pages does before it makes its application object, as the program does.
inline void prepareWebEngineBenchmark()
{
    // The engine's sandbox refuses to run as root (containers, CI).
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    SoftwareRendering::select();
}

// The entry point of the page benchmarks: the engine set up as the program sets it up; `closePages` drops
// the benchmark's pages before the engine's profile goes with the application.
inline int runPageBenchmarks(int argc, char **argv, const std::function<void()> &closePages)
{
    prepareWebEngineBenchmark();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    closePages();
    return 0;
}
