// What recording a session costs the game: the recorder's own work in a frame (its frame
// record and the input events a player makes), next to what a frame of the real map scene
// costs, and the bytes an hour of play makes. Targets: at most 1% of a frame, at most 1 MB an
// hour of normal play.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "app/sim/AutoPlayer.h"
#include "app/sim/MapProbe.h"
#include "app/sim/Simulation.h"
#include "engine/Core/Runtime.h"
#include "engine/Input/InputSystem.h"
#include "engine/Log/Log.h"
#include "engine/Render/Screen.h"
#include "engine/Replay/SessionRecorder.h"

namespace {

using Engine::Replay::SessionRecorder;

// A player's input as a phone delivers it, one frame at a time: the display's steps (60 a
// second, whole microseconds, with the jitter of a busy phone), a finger dragging across the
// city now and then (a move every frame while it is down) and taps in between. Normal play:
// a drag of half a second every ten seconds, a tap every three. A phone with a 120 Hz display
// gives the browser twice the frames, and a dragging finger moves in each of them; a browser's
// clock ticks in hundreds of microseconds (a thousand in some), the desktop's in one.
class NormalPlay {
  public:
    explicit NormalPlay(uint32_t seed, int framesPerSecond = 60, int clockMicros = 1)
        : _random(seed), _rate(framesPerSecond), _period(1e6 / framesPerSecond), _tick(clockMicros) {}

    float NextStep() {
        const double micros = std::round((_period + _jitter(_random)) / _tick) * _tick;
        return static_cast<float>(std::max(micros, 1000.0) * 1e-6);
    }

    // Pushes this frame's events.
    void Touch(Engine::InputSystem& input) {
        ++_frame;
        const float perFrame = 60.0f / static_cast<float>(_rate);
        if (_dragLeft > 0) {
            _at = {_at.x + 9.3f * perFrame, _at.y - 4.1f * perFrame};
            input.PushTouch(1, _at, --_dragLeft > 0);
            return;
        }
        if (_frame % (10 * _rate) == 0) {
            _dragLeft = _rate / 2;
            _at = {300.0f, 900.0f};
            input.PushTouch(1, _at, true);
        } else if (_frame % (3 * _rate) == 0) {
            input.PushTouch(2, {512.5f, 1400.0f}, true);
            _tapUp = _frame + _rate / 12;
        } else if (_frame == _tapUp) {
            input.PushTouch(2, {512.5f, 1400.0f}, false);
        }
    }

  private:
    std::mt19937 _random;
    int _rate;
    double _period;
    double _tick;
    std::normal_distribution<double> _jitter{0.0, 250.0};
    int64_t _frame = 0, _tapUp = -1;
    int _dragLeft = 0;
    Engine::Vector2 _at;
};

SessionRecorder::Sink Discard(int64_t& bytes) {
    return [&bytes](const uint8_t*, size_t size) {
        bytes += static_cast<int64_t>(size);
        return true;
    };
}

// The frame loop with nothing in it but the input model, stepped with a normal player's
// input, with and without the recorder: the difference is the recorder's cost per frame. The
// other arguments are the display's frames a second and the microseconds of a tick of the clock.
void BM_InputFrame(benchmark::State& state) {
    const bool recording = state.range(0) != 0;
    const int framesPerSecond = static_cast<int>(state.range(1));
    const int clockMicros = static_cast<int>(state.range(2));
    Engine::Runtime runtime;
    Engine::Screen::SetSize(1080, 1920);  // as the backend does before the first frame
    auto& input = runtime.Get<Engine::InputSystem>();
    int64_t bytes = 0;
    std::unique_ptr<SessionRecorder> recorder;
    if (recording)
        recorder = std::make_unique<SessionRecorder>(runtime, Engine::Replay::SessionHeader{}, Discard(bytes),
                                                     SessionRecorder::Options{});
    NormalPlay player(1, framesPerSecond, clockMicros);
    int64_t frames = 0;
    for (auto _ : state) {
        player.Touch(input);
        runtime.loop().Step(player.NextStep());
        ++frames;
    }
    if (recorder)
        recorder->Flush();
    if (recording) {
        state.counters["bytes_per_frame"] = static_cast<double>(bytes) / static_cast<double>(frames);
        state.counters["MB_per_hour"] =
            static_cast<double>(bytes) / static_cast<double>(frames) * 3600.0 * framesPerSecond / 1e6;
    }
}
BENCHMARK(BM_InputFrame)
    ->Args({0, 60, 1})
    ->Args({1, 60, 1})
    ->Args({1, 60, 100})
    ->Args({1, 120, 100})
    ->Args({1, 120, 1000})
    ->Args({1, 120, 1})
    ->ArgNames({"recording", "fps", "clock_us"});

// A frame of the real map scene in a busy city (ten minutes of autoplay), headless, with the
// recorder attached or not and the same player's fingers on the screen.
void BM_MapFrame(benchmark::State& state) {
    const bool recording = state.range(0) != 0;
    Engine::Log::SetSink(Engine::Log::StderrSink(Engine::LogLevel::Error));
    Sim::Simulation sim({.seed = 1});
    if (!sim.Start()) {
        state.SkipWithError(sim.error().c_str());
        return;
    }
    Sim::MapProbe map;
    map.Attach(*sim.container(), *sim.scene());
    Sim::AutoPlayer player(sim, map);
    sim.RunFor(600.0, [&] {
        player.AfterFrame();
        return true;
    });
    int64_t bytes = 0;
    std::unique_ptr<SessionRecorder> recorder;
    if (recording)
        recorder = std::make_unique<SessionRecorder>(sim.runtime(), Engine::Replay::SessionHeader{},
                                                     Discard(bytes), SessionRecorder::Options{});
    NormalPlay fingers(2);
    auto& input = sim.runtime().Get<Engine::InputSystem>();
    for (auto _ : state) {
        fingers.Touch(input);
        sim.Step();
        player.AfterFrame();
    }
}
BENCHMARK(BM_MapFrame)->Arg(0)->Arg(1)->ArgNames({"recording"})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
