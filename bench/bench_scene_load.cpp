// Starting the game headless: the project services, the loading scene and its frames up to the
// map, and the map scene built from content (layouts, templates, animator graphs, the road
// network) and installed. What a player waits for between the tap on the icon and the city.
#include <benchmark/benchmark.h>

#include "app/sim/Simulation.h"
#include "engine/Log/Log.h"

namespace {

void BM_StartToTheMap(benchmark::State& state) {
    Engine::Log::SetSink(Engine::Log::StderrSink(Engine::LogLevel::Error));
    for (auto _ : state) {
        Sim::Simulation sim(Sim::Simulation::Options{.seed = 1});
        if (!sim.Start()) {
            state.SkipWithError(sim.error().c_str());
            return;
        }
        benchmark::DoNotOptimize(sim.scene());
    }
}

}  // namespace

BENCHMARK(BM_StartToTheMap)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
