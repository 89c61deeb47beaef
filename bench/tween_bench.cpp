/*
 * Measures one 60 Hz update of a tween manager holding 1000 looping float tweens, and reports
 * throughput in tweens per second.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/tween/TweenManager.h"

// Steady state of a busy screen: 1000 float tweens that never end (yoyo forever).
static void BM_TweenUpdate1000Floats(benchmark::State& state) {
    engine::TweenManager manager;
    std::vector<float> values(1000, 0.0f);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The tween's lambdas keep this address, so the vector must not grow afterwards.
        float* v = &values[i];
        // Durations run from 0.5 to 1.499 seconds, so the tweens drift out of step.
        manager.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + 0.001f * static_cast<float>(i))
            .SetEase(engine::Ease::OutQuad)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    manager.Update(0, 0);  // start them all
    for (auto _ : state) {
        manager.Update(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_TweenUpdate1000Floats);
