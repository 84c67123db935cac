#include "Foundation/SerialQueue.h"

#include <benchmark/benchmark.h>

// Cost of handing one item of work to a serial queue and having it run.
static void BM_SerialQueuePost(benchmark::State &state)
{
    SerialQueue queue(QStringLiteral("bench.queue"));
    const int batch = static_cast<int>(state.range(0));
    for (auto _ : state) {
        int counter = 0;
        for (int i = 0; i < batch; ++i)
            queue.post([&counter] { ++counter; });
        queue.drain();
        benchmark::DoNotOptimize(counter);
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_SerialQueuePost)->Arg(1000);
