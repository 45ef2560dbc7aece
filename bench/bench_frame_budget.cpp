// The frame budget of the real map scene at 540x960: the simulation (update, routines, tweens,
// animators, late update) and, separately, drawing with SDL's software renderer. Two moments:
// the city after an hour of autoplay (the fleet, districts and orders a player reaches) and
// the same city with 500 vehicles forced onto the roads. Targets on a 60 fps phone frame of
// 16.6 ms: simulation at most 1 ms, drawing at most 6 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/sim/AutoPlayer.h"
#include "app/sim/MapProbe.h"
#include "app/sim/Simulation.h"
#include "bench/support/AutoplayedMap.h"
#include "engine/Core/Runtime.h"
#include "engine/Log/Log.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/backends/sdl/SdlContext.h"
#include "engine/backends/sdl/SdlDisplay.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/backends/sdl/TextCache.h"
#include "game/Map/Agent/AgentsManager.h"
#include "game/Map/Storages/TaskStorage.h"

namespace {

constexpr double kHourOfPlay = 3600.0;
constexpr int kForcedVehicles = 500;
// After forcing the fleet: every container has opened and the vehicles are out serving orders.
constexpr double kFleetSettle = 30.0;

// The simulated game with the SDL backend drawing its frames offscreen at the phone's 540x960.
// It only moves forward: the hour of play first, then the forced fleet on top of it. The player
// goes on playing between measured frames (untimed), so the city stays one that a player keeps:
// left alone, uncollected tips would pile up and each case would measure a different city.
class MapRig {
  public:
    enum class Moment { HourOfPlay, ForcedFleet };

    MapRig() {
        _error = Bench::StartAutoplayedMap(_sim, _map, _player);
        if (!_error.empty())
            return;
        Play(kHourOfPlay, _player.get());
        if (!_error.empty())
            return;
        Engine::Sdl::SdlBackend::Options options;
        options.display.offscreen = true;
        options.audio = false;
        std::string error;
        _backend = Engine::Sdl::SdlBackend::Create(_sim->runtime(), _context, options, error);
        if (!_backend)
            _error = error;
        Warm();
    }

    void Reach(Moment moment) {
        if (!_error.empty() || moment != Moment::ForcedFleet || _moment == Moment::ForcedFleet)
            return;
        _moment = Moment::ForcedFleet;
        if (auto* agents = _map.agents(); agents && _map.Vehicles() < kForcedVehicles)
            agents->SpawnMultipleAgentContainers(kForcedVehicles - _map.Vehicles());
        _backend->SetDrawing(false);
        Play(kFleetSettle, _player.get());
        Warm();
    }

    const std::string& error() const { return _error; }

    void StepSimulation() { _sim->Step(); }
    void PlayerLooks() { _player->AfterFrame(); }
    // A frame about to be drawn is stepped as a watched one, so that what only shows on screen
    // (particle colours, button tints) is up to date in it.
    void StepPresented() {
        _sim->runtime().SetPresenting(true);
        _sim->Step();
        _sim->runtime().SetPresenting(false);
        _player->AfterFrame();
    }
    // Kept out of line so a profiler can collect just the measured draws
    // (valgrind --toggle-collect='(anonymous namespace)::MapRig::Draw()').
    [[gnu::noinline]] void Draw() {
        auto& display = _backend->display();
        _backend->renderer().Draw(display.pixelWidth(), display.pixelHeight());
        // As the backend ends a drawn frame: the text cache ages what was not drawn, so the
        // texts it makes are the ones a player's game makes.
        _backend->text().EndFrame();
    }

    int Vehicles() const { return _map.Vehicles(); }
    int Orders() const { return _map.tasks() ? static_cast<int>(_map.tasks()->availableTasks().size()) : 0; }
    int Districts() const { return _map.DistrictsOpen(); }
    Engine::Sdl::SdlRenderer& renderer() { return _backend->renderer(); }
    Engine::Sdl::TextCache& text() { return _backend->text(); }

  private:
    void Play(double seconds, Sim::AutoPlayer* player) {
        _sim->RunFor(seconds, [&] {
            if (!_sim->scene())
                return false;
            if (player)
                player->AfterFrame();
            return true;
        });
        if (!_sim->scene())
            _error = "the map scene went away while playing";
    }
    // Two minutes of drawn frames, so every text, sprite and scaled copy a steady frame needs
    // is made: each of the customers' phrases has been said, the prices and levels have had
    // their pictures. The measured simulation frames draw nothing.
    void Warm() {
        if (!_error.empty())
            return;
        _backend->SetDrawing(true);
        for (int i = 0; i < kWarmFrames; ++i)
            StepPresented();
        _backend->SetDrawing(false);
    }
    static constexpr int kWarmFrames = 120 * 60;

    Engine::Sdl::SdlContext _context{{.headless = true}};
    std::unique_ptr<Sim::Simulation> _sim;
    Sim::MapProbe _map;
    std::unique_ptr<Sim::AutoPlayer> _player;
    std::unique_ptr<Engine::Sdl::SdlBackend> _backend;
    Moment _moment = Moment::HourOfPlay;
    std::string _error;
};

MapRig& RigAt(MapRig::Moment moment) {
    static MapRig rig;
    rig.Reach(moment);
    return rig;
}

void Report(benchmark::State& state, const MapRig& rig) {
    state.counters["vehicles"] = rig.Vehicles();
    state.counters["orders_waiting"] = rig.Orders();
    state.counters["districts"] = rig.Districts();
}

void BM_MapSimulation(benchmark::State& state) {
    MapRig& rig = RigAt(static_cast<MapRig::Moment>(state.range(0)));
    if (!rig.error().empty()) {
        state.SkipWithError(rig.error().c_str());
        return;
    }
    for (auto _ : state) {
        rig.StepSimulation();
        state.PauseTiming();
        rig.PlayerLooks();
        state.ResumeTiming();
    }
    Report(state, rig);
}

// Each measured draw is of a fresh frame: the city moves on between draws, untimed.
void BM_MapDraw(benchmark::State& state) {
    MapRig& rig = RigAt(static_cast<MapRig::Moment>(state.range(0)));
    if (!rig.error().empty()) {
        state.SkipWithError(rig.error().c_str());
        return;
    }
    const uint64_t before = rig.renderer().texturesCreated();
    const uint64_t textBefore = rig.text().texturesCreated();
    const uint64_t groundBefore = rig.renderer().staticLayerDraws();
    for (auto _ : state) {
        state.PauseTiming();
        rig.StepPresented();
        state.ResumeTiming();
        rig.Draw();
    }
    state.counters["textures_per_frame"] =
        benchmark::Counter(static_cast<double>(rig.renderer().texturesCreated() - before) /
                           static_cast<double>(state.iterations()));
    state.counters["text_textures_per_frame"] =
        benchmark::Counter(static_cast<double>(rig.text().texturesCreated() - textBefore) /
                           static_cast<double>(state.iterations()));
    state.counters["ground_redraws_per_frame"] =
        benchmark::Counter(static_cast<double>(rig.renderer().staticLayerDraws() - groundBefore) /
                           static_cast<double>(state.iterations()));
    state.counters["triangles"] = rig.renderer().trianglesLastFrame();
    Report(state, rig);
}

// Argument 0: the end of the hour of autoplay; 1: with 500 vehicles forced. In this order, as
// the rig only moves forward.
BENCHMARK(BM_MapSimulation)->ArgName("forced_fleet")->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapDraw)->ArgName("forced_fleet")->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapSimulation)->ArgName("forced_fleet")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapDraw)->ArgName("forced_fleet")->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
