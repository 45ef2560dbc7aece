// Drawing the developer gallery at 540x960 with SDL's software renderer: the time of a frame
// and how many textures a frame makes once warm (it should make none).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/Gallery/GalleryScene.h"
#include "bench/support/CountingAllocator.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Log/Log.h"
#include "engine/Random/Random.h"
#include "engine/Render/RenderList.h"
#include "engine/Render/SpriteRenderer.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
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
    const size_t allocations = gAllocations;
    for (auto _ : state)
        rig.backend->renderer().Draw(display.pixelWidth(), display.pixelHeight());
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(gAllocations - allocations) /
                                                            static_cast<double>(state.iterations()));
    uint64_t made = rig.backend->renderer().texturesCreated() - before;
    state.counters["textures_per_frame"] =
        benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_GalleryDraw)->Unit(benchmark::kMillisecond);

// The yardstick the target was set against, so a figure from a busy machine can be read in
// proportion: a clear, 2,000 small triangles and 100 blended 64x64 textures, straight to SDL.
void BM_SoftwareRendererYardstick(benchmark::State& state) {
    GalleryRig rig;
    SDL_Renderer* r = rig.backend->display().renderer();
    SDL_Surface* ts = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(ts, nullptr, 0x80FF8040u);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(r, ts);
    SDL_FreeSurface(ts);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    for (int i = 0; i < 2000; ++i) {
        float x = static_cast<float>((i * 37) % 520), y = static_cast<float>((i * 53) % 940);
        int b = static_cast<int>(v.size());
        SDL_Color c{200, 100, 50, 200};
        v.push_back({{x, y}, c, {0, 0}});
        v.push_back({{x + 20, y}, c, {0, 0}});
        v.push_back({{x, y + 20}, c, {0, 0}});
        idx.insert(idx.end(), {b, b + 1, b + 2});
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 90, 200, 100, 255);
        SDL_RenderClear(r);
        SDL_RenderGeometry(r, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                           static_cast<int>(idx.size()));
        for (int i = 0; i < 100; ++i) {
            SDL_FRect d{static_cast<float>((i * 71) % 480), static_cast<float>((i * 97) % 900), 64, 64};
            SDL_RenderCopyF(r, texture, nullptr, &d);
        }
        SDL_RenderFlush(r);
    }
    SDL_DestroyTexture(texture);
}
BENCHMARK(BM_SoftwareRendererYardstick)->Unit(benchmark::kMillisecond);

// The gallery with a coin counter rolling over its top: a new value every frame, as the
// counter counts up after a delivery. Its digits are drawn from cached glyphs, so once warm
// it makes no texture however the value goes.
void BM_RollingCounterDraw(benchmark::State& state) {
    GalleryRig rig;
    auto* canvasObject = rig.scene->CreateGameObject<Engine::RectTransform>("CounterCanvas");
    canvasObject->AddComponent<Engine::Canvas>()->SetSortingOrder(100);
    auto* label = rig.scene->CreateGameObject<Engine::RectTransform>("Amount", canvasObject->transform());
    auto* rect = static_cast<Engine::RectTransform*>(label->transform());
    rect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rect->SetSizeDelta({360.0f, 110.0f});
    rect->SetAnchoredPosition({0.0f, -100.0f});
    auto* text = label->AddComponent<Engine::Text>();
    text->SetFontSize(56);
    text->SetBold(true);
    text->color = Engine::Color::FromHex("#2D3436");
    const auto& display = rig.backend->display();
    int value = 100;
    for (int warm = 0; warm < 10; ++warm) {  // every digit drawn once
        text->SetText(std::to_string(1234567890 + warm));
        rig.backend->renderer().Draw(display.pixelWidth(), display.pixelHeight());
    }
    const uint64_t before = rig.backend->renderer().texturesCreated();
    const size_t allocations = gAllocations;
    for (auto _ : state) {
        value += 7;
        text->SetText(std::to_string(value));
        rig.backend->renderer().Draw(display.pixelWidth(), display.pixelHeight());
    }
    const uint64_t made = rig.backend->renderer().texturesCreated() - before;
    state.counters["textures_per_frame"] =
        benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
    // The label's own text is short enough to live inside the string: what is counted is drawing.
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(gAllocations - allocations) /
                                                            static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RollingCounterDraw)->Unit(benchmark::kMillisecond);

// The render list under churn, as a big fleet makes it: each frame a twentieth of the
// renderers switch off, as many switch on, and the list is read in drawing order. Argument:
// how many renderers there are.
void BM_RenderListChurn(benchmark::State& state) {
    Engine::Runtime runtime;
    Engine::Scene scene(runtime, "Churn", 0);
    const int count = static_cast<int>(state.range(0));
    std::vector<Engine::SpriteRenderer*> renderers;
    for (int i = 0; i < count; ++i) {
        auto* r = scene.CreateGameObject("Van")->AddComponent<Engine::SpriteRenderer>();
        r->SetSortingOrder(i % 7);
        renderers.push_back(r);
    }
    Engine::RenderList& list = runtime.Get<Engine::RenderList>();
    const size_t step = 20;
    size_t frame = 0;
    for (auto _ : state) {
        for (size_t i = frame % step; i < renderers.size(); i += step)
            renderers[i]->SetEnabled(false);
        for (size_t i = (frame + step / 2) % step; i < renderers.size(); i += step)
            renderers[i]->SetEnabled(true);
        benchmark::DoNotOptimize(list.renderers().data());
        ++frame;
    }
}
BENCHMARK(BM_RenderListChurn)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
