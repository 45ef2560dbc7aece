// Drawing the developer gallery at 540x960 with SDL's software renderer: the time of a frame
// and how many textures a frame makes once warm (it should make none).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/Gallery/GalleryScene.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Log/Log.h"
#include "engine/Random/Random.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/backends/sdl/SdlContext.h"
#include "engine/backends/sdl/SdlRenderer.h"

namespace {

struct GalleryRig {
    Engine::Runtime runtime;
    Engine::Sdl::SdlContext context{{.headless = true}};
    std::unique_ptr<Engine::Sdl::SdlBackend> backend;
    std::unique_ptr<Engine::Scene> scene;

    GalleryRig() {
        Engine::Random::InitState(7);
        Engine::Sdl::SdlBackend::Options options;
        options.display.offscreen = true;
        options.audio = false;
        std::string error;
        backend = Engine::Sdl::SdlBackend::Create(runtime, context, options, error);
        if (!backend) {
            std::fprintf(stderr, "bench_render: %s\n", error.c_str());
            std::exit(1);
        }
        scene = std::make_unique<Engine::Scene>(runtime, "Gallery", 0);
        App::GalleryScene::Build(*scene);
        // Two seconds in: every text, sprite and particle texture has been made, trails are full.
        backend->RunFixed(120);
    }
};

// A whole frame as the game runs it: the model steps, then the backend draws.
void BM_GalleryFrame(benchmark::State& state) {
    GalleryRig rig;
    uint64_t before = rig.backend->renderer().texturesCreated();
    for (auto _ : state)
        rig.runtime.loop().Step(Engine::Sdl::SdlBackend::kFrameStep);
    uint64_t made = rig.backend->renderer().texturesCreated() - before;
    state.counters["textures_per_frame"] =
        benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
    state.counters["triangles"] = rig.backend->renderer().trianglesLastFrame();
}
BENCHMARK(BM_GalleryFrame)->Unit(benchmark::kMillisecond);

// Drawing alone, the same frame again and again.
void BM_GalleryDraw(benchmark::State& state) {
    GalleryRig rig;
    auto& display = rig.backend->display();
    uint64_t before = rig.backend->renderer().texturesCreated();
    for (auto _ : state)
        rig.backend->renderer().Draw(display.pixelWidth(), display.pixelHeight());
    uint64_t made = rig.backend->renderer().texturesCreated() - before;
    state.counters["textures_per_frame"] =
        benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_GalleryDraw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
