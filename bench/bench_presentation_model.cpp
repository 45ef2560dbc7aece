// The presentation model's per-frame costs with a busy map screen: the UI draw list the
// backend walks (with canvas groups), the sorted world render list, and whole frames with
// trails, particles, buttons and a finger on the screen. Each benchmark counts heap
// allocations inside its timed part; a warm frame must make none, and the benchmark fails if
// it does.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <string>

#include "bench/support/CountingAllocator.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Input/InputSystem.h"
#include "engine/Random/Random.h"
#include "engine/Render/Camera.h"
#include "engine/Render/CircleCollider2D.h"
#include "engine/Render/ParticleSystem.h"
#include "engine/Render/RenderList.h"
#include "engine/Render/Screen.h"
#include "engine/Render/SpriteRenderer.h"
#include "engine/Render/TrailRenderer.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "engine/UI/UISystem.h"

namespace {

using namespace Engine;

// A map screen: 400 sprites, 20 trails, 4 particle systems, and a canvas of 20 panels of
// 10 elements each (images, labels, buttons) under canvas groups.
struct MapScreen {
    Runtime runtime;
    Scene scene{runtime, "Bench"};

    MapScreen() {
        Random::InitState(1);
        Screen::SetSize(540, 960);
        scene.CreateGameObject("Camera")->AddComponent<Camera>()->transform()->SetPosition({0, 0, -10});
        auto sprite = Sprite::Create("Block", "block.png", 64, 64);
        for (int i = 0; i < 400; ++i) {
            auto* r = scene.CreateGameObject("S" + std::to_string(i))->AddComponent<SpriteRenderer>();
            r->SetSprite(sprite);
            r->SetSortingOrder(i % 7);
            r->transform()->SetPosition({float(i % 20) - 10, float(i / 20) - 10, 0});
            if (i % 10 == 0)
                r->gameObject()->AddComponent<CircleCollider2D>();
        }
        for (int i = 0; i < 20; ++i)
            scene.CreateGameObject("T" + std::to_string(i))->AddComponent<TrailRenderer>();
        for (int i = 0; i < 4; ++i) {
            auto* ps = scene.CreateGameObject("P" + std::to_string(i))->AddComponent<ParticleSystem>();
            ps->looping = true;
            ps->rateOverTime = 60;
        }
        GameObject* canvas = scene.CreateGameObject<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
        for (int p = 0; p < 20; ++p) {
            GameObject* panel =
                scene.CreateGameObject<RectTransform>("Panel" + std::to_string(p), canvas->transform());
            panel->AddComponent<CanvasGroup>()->alpha = 0.9f;
            panel->AddComponent<Image>();
            for (int e = 0; e < 10; ++e) {
                GameObject* el =
                    scene.CreateGameObject<RectTransform>("E" + std::to_string(e), panel->transform());
                if (e % 3 == 0) {
                    el->AddComponent<Text>()->SetText("1234");
                } else {
                    el->AddComponent<Image>();
                    if (e % 3 == 1)
                        el->AddComponent<Button>();
                }
            }
        }
        for (int i = 0; i < 30; ++i)
            Step(i);
    }
    void Step(int frame) {
        for (int i = 0; i < 20; ++i) {
            Transform* t = scene.Find("T" + std::to_string(i))->transform();
            t->SetPosition({float(frame % 50) * 0.2f, float(i), 0});
        }
        runtime.Get<InputSystem>().PushTouch(1, {100.0f + float(frame % 100), 500}, frame % 60 != 59);
        runtime.loop().Step(1.0f / 60.0f);
    }
};

void Check(benchmark::State& state, size_t before, int64_t frames) {
    double perFrame = double(gAllocations - before) / double(frames);
    state.counters["allocs_per_frame"] = perFrame;
    if (perFrame > 0)
        state.SkipWithError("a warm frame allocated");
}

void BM_UIDrawList(benchmark::State& state) {
    MapScreen screen;
    UISystem& ui = screen.runtime.Get<UISystem>();
    ui.BuildDrawList();
    size_t before = gAllocations;
    for (auto _ : state)
        benchmark::DoNotOptimize(ui.BuildDrawList().size());
    Check(state, before, state.iterations());
    state.counters["items"] = double(ui.drawList().size());
}
BENCHMARK(BM_UIDrawList);

void BM_RenderListWalk(benchmark::State& state) {
    MapScreen screen;
    RenderList& list = screen.runtime.Get<RenderList>();
    auto* first = static_cast<SpriteRenderer*>(list.renderers().front());
    size_t before = gAllocations;
    int flip = 0;
    for (auto _ : state) {
        // One renderer changes its order each frame, forcing a re-sort: the worst steady case.
        first->SetSortingOrder(flip++ % 7);
        int drawn = 0;
        for (Renderer* r : list.renderers())
            drawn += r->kind() == RendererKind::Sprite;
        benchmark::DoNotOptimize(drawn);
    }
    Check(state, before, state.iterations());
}
BENCHMARK(BM_RenderListWalk);

// Whole frames minus the Step helper's look-ups by name (done beforehand).
void BM_MapFrame(benchmark::State& state) {
    MapScreen screen;
    Transform* trails[20];
    for (int i = 0; i < 20; ++i)
        trails[i] = screen.scene.Find("T" + std::to_string(i))->transform();
    InputSystem& input = screen.runtime.Get<InputSystem>();
    int frame = 0;
    size_t before = gAllocations;
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i)
            trails[i]->SetPosition({float(frame % 50) * 0.2f, float(i), 0});
        input.PushTouch(1, {100.0f + float(frame % 100), 500}, frame % 60 != 59);
        screen.runtime.loop().Step(1.0f / 60.0f);
        screen.runtime.Get<UISystem>().BuildDrawList();
        ++frame;
    }
    Check(state, before, state.iterations());
}
BENCHMARK(BM_MapFrame);

}  // namespace

BENCHMARK_MAIN();
