#include <benchmark/benchmark.h>

#include <QCoreApplication>

// The entry point of the benchmarks that need only Qt Core's event loop.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
