#include <benchmark/benchmark.h>

#include <QApplication>

// The entry point of the benchmarks of widgets and windows.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
