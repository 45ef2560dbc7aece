// Frame-loop costs: resuming many waiting routines, a frame of many updating components, and
// the tweens and animators phases.
// Each benchmark also counts heap allocations made inside its timed frames; a warm frame must
// make none, and the benchmark fails if it does.
#include <benchmark/benchmark.h>

#include <coroutine>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "bench/support/CountingAllocator.h"
#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorSystem.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Routines/RoutineScheduler.h"
#include "engine/Tweens/Tween.h"

namespace {

using namespace Engine;

constexpr float kDt = 1.0f / 60.0f;

class Ticker : public Component {
  public:
    float phase = 0.0f;
    int frames = 0;
    void Update() override {
        phase += 0.5f;
        ++frames;
    }
    Routine EveryFrame() {
        for (;;) {
            ++frames;
            co_await NextFrame{};
        }
    }
    Routine OneStep() {
        ++frames;
        co_await NextFrame{};
    }
    // A fresh child frame every frame: the frame pool keeps this off the heap.
    Routine ChildEveryFrame() {
        for (;;)
            co_await OneStep();
    }
    Routine Sleeps() {
        for (;;)
            co_await WaitForSeconds{1e6f};
    }
};

// Fails the benchmark when the timed frames allocated; reports the count per frame either way.
void ReportAllocations(benchmark::State& state, size_t before) {
    const size_t made = gAllocations - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
    if (made != 0)
        state.SkipWithError("a warm frame allocated on the heap");
}

// A few frames first, so pools and lists have grown to their steady size; then the measured
// frames, which must not touch the heap.
void MeasureWarmFrames(benchmark::State& state, Runtime& runtime) {
    for (int i = 0; i < 3; ++i)
        runtime.loop().Step(kDt);
    const size_t before = gAllocations;
    for (auto _ : state)
        runtime.loop().Step(kDt);
    ReportAllocations(state, before);
}

void BM_ResumeWaitingRoutines(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Runtime runtime;
    Scene scene{runtime, "Bench"};
    Ticker* host = scene.CreateGameObject("Host")->AddComponent<Ticker>();
    for (int i = 0; i < count; ++i)
        host->StartRoutine(host->EveryFrame());
    for (int i = 0; i < 3; ++i)
        runtime.loop().Step(kDt);  // warm

    const size_t before = gAllocations;
    for (auto _ : state)
        runtime.loop().Step(kDt);
    ReportAllocations(state, before);
    state.counters["resumes_per_frame"] = static_cast<double>(runtime.Get<RoutineScheduler>().count());
    benchmark::DoNotOptimize(host->frames);
}
BENCHMARK(BM_ResumeWaitingRoutines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Every routine awaits a new child routine each frame: one frame made and one destroyed per
// routine per frame, on top of two resumes.
void BM_ResumeRoutinesAwaitingChildren(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Runtime runtime;
    Scene scene{runtime, "Bench"};
    Ticker* host = scene.CreateGameObject("Host")->AddComponent<Ticker>();
    for (int i = 0; i < count; ++i)
        host->StartRoutine(host->ChildEveryFrame());
    MeasureWarmFrames(state, runtime);
    benchmark::DoNotOptimize(host->frames);
}
BENCHMARK(BM_ResumeRoutinesAwaitingChildren)->Arg(10000)->Unit(benchmark::kMicrosecond);

// What the pass costs for routines that are only waiting: each is looked at, none resumes.
void BM_PassOverSleepingRoutines(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Runtime runtime;
    Scene scene{runtime, "Bench"};
    Ticker* host = scene.CreateGameObject("Host")->AddComponent<Ticker>();
    for (int i = 0; i < count; ++i)
        host->StartRoutine(host->Sleeps());
    MeasureWarmFrames(state, runtime);
}
BENCHMARK(BM_PassOverSleepingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The floor under the routine figures: the same number of bare coroutines resumed in a plain
// loop, with no scheduler, no waits and no frame. On a busy machine compare against this.
struct Bare {
    struct promise_type {
        Bare get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> handle;
};
Bare BareLoop(int* counter) {
    for (;;) {
        ++*counter;
        co_await std::suspend_always{};
    }
}

void BM_BareCoroutineResume(benchmark::State& state) {
    int counter = 0;
    std::vector<Bare> frames;
    for (int64_t i = 0; i < state.range(0); ++i)
        frames.push_back(BareLoop(&counter));
    for (auto _ : state)
        for (Bare& f : frames)
            f.handle.resume();
    for (Bare& f : frames)
        f.handle.destroy();
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_BareCoroutineResume)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameOfUpdatingComponents(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Runtime runtime;
    Scene scene{runtime, "Bench"};
    std::vector<Ticker*> tickers;
    for (int i = 0; i < count; ++i)
        tickers.push_back(scene.CreateGameObject("Object")->AddComponent<Ticker>());
    MeasureWarmFrames(state, runtime);
    benchmark::DoNotOptimize(tickers.back()->frames);
}
BENCHMARK(BM_FrameOfUpdatingComponents)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The tweens and animators phases must not allocate in a warm frame either: long tweens and
// looping animators that pass an event every few frames.
void BM_FrameOfTweensAndAnimators(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Runtime runtime;
    Scene scene{runtime, "Bench"};
    auto clip = std::make_shared<AnimationClip>();
    clip->loop = true;
    clip->AddCurve(AnimatedProperty::Scale, {{0.0f, 1.0f}, {0.05f, 1.2f}, {0.1f, 1.0f}});
    clip->AddCurve(AnimatedProperty::RotationZ, {{0.0f, 0.0f}, {0.1f, 90.0f}});
    clip->AddEvent(0.05f, "OnBeat");
    auto controller = std::make_shared<AnimatorController>();
    controller->AddBool("On").AddState("Idle", nullptr).AddState("Pulse", clip);
    controller->AddTransition({"Idle", "Pulse", {{"On", AnimatorConditionMode::If}}});
    int beats = 0;
    std::vector<float> values(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        GameObject* go = scene.CreateGameObject("Animated");
        auto* animator = go->AddComponent<Animator>(controller);
        animator->AddEventHandler("OnBeat", [&beats] { ++beats; });
        animator->SetBool("On", true);
        float* v = &values[static_cast<size_t>(i)];
        Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1e6f).SetLink(go);
    }
    MeasureWarmFrames(state, runtime);
    benchmark::DoNotOptimize(beats);
}
BENCHMARK(BM_FrameOfTweensAndAnimators)->Arg(500)->Unit(benchmark::kMicrosecond);

// Objects whose animation has played to its end and waits on a trigger, as tips nobody taps do
// for hours: each may cost the frame no more than a step over its place in the pass.
void BM_FrameOfSettledAnimators(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Runtime runtime;
    Scene scene{runtime, "Bench"};
    auto pop = std::make_shared<AnimationClip>();
    pop->AddCurve(AnimatedProperty::Scale, {{0.0f, 0.2f}, {kDt, 1.0f}});
    auto gone = std::make_shared<AnimationClip>();
    gone->AddCurve(AnimatedProperty::Scale, {{0.0f, 1.0f}, {0.3f, 1.5f}});
    auto controller = std::make_shared<AnimatorController>();
    controller->AddTrigger("Tap").AddState("Rest", pop).AddState("Gone", gone);
    controller->AddTransition({"Rest", "Gone", {{"Tap", AnimatorConditionMode::If}}});
    for (int i = 0; i < count; ++i)
        scene.CreateGameObject("Settled")->AddComponent<Animator>(controller);
    MeasureWarmFrames(state, runtime);
    state.counters["asleep"] = static_cast<double>(runtime.Get<AnimatorSystem>().sleeping());
}
BENCHMARK(BM_FrameOfSettledAnimators)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
