// How the game's costs grow with the fleet and with the city. A cost that grows faster than
// what it serves is the first thing to hurt a big city, so every figure here is divided by what
// it serves: a frame by its vehicles, a route search by the points of the route it finds.
//
// The fleet: the real map scene of the simulator (seed 1, ten minutes of autoplay first) with
// 500, 1,000, 2,000 and 4,000 vehicles forced out of the spawn road and 30 s to settle.
//   BM_FleetFrame/N            the game's own order limit (most of the fleet waits at the base)
//   BM_ServingFleetFrame/N     the order limit raised above the fleet, so every vehicle serves
//                              an order: dispatch, pick-up, wait, delivery, the way home
// The city: generated grids of 1,000, 10,000 and 100,000 crossings, fully connected.
//   BM_RouteSearch/N           random routes across the city, per point of the route found
//   BM_GridFleetFrame/N        500 vehicles serving orders across that city (the fleet's own
//                              parts without the rest of the map scene), per vehicle
//
// The measured frames and searches run inside out-of-line functions, so callgrind can count
// their instructions alone, and the setup runs uninstrumented (bench/README.md, "Scale", has
// the commands):
//   SCALE_FRAMES=60 valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no
//       --toggle-collect='*ScaleMeasured*' build/default/bench/bench_scale --benchmark_filter=...
// SCALE_FRAMES sets the measured frames of the fleet cases (600 without it). Run by hand only:
// the whole sweep takes a few minutes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/sim/AutoPlayer.h"
#include "app/sim/MapProbe.h"
#include "app/sim/Simulation.h"
#include "bench/support/AutoplayedMap.h"
#include "bench/support/RoadPointPicker.h"
#include "bench/support/VehicleSceneRig.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/DI/Container.h"
#include "engine/Log/Log.h"
#include "engine/Random/Random.h"
#include "game/Core/Events/EventManager.h"
#include "game/DI/AgentInstaller.h"
#include "game/Map/Agent/AgentFactory.h"
#include "game/Map/Agent/AgentsManager.h"
#include "game/Map/Graphs/Edge.h"
#include "game/Map/Graphs/Node.h"
#include "game/Map/Graphs/RoadNetworkContent.h"
#include "game/Map/Graphs/WPManager.h"
#include "game/Map/MapGameEvents.h"
#include "game/Map/Player/Config/PlayerConfig.h"
#include "game/Map/Storages/TaskStorage.h"
#include "game/Map/Tasks/TaskGenerator.h"
#include "game/Scenes/AgentScene.h"
#include "tests/support/RoadGridNetwork.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

namespace {

using namespace Olvan::Map;

constexpr double kWarmPlay = 600.0;    // ten game minutes: orders running, a district or two
constexpr double kFleetSettle = 30.0;  // every container open, the fleet out on the roads
constexpr int kMeasuredFrames = 600;   // ten game seconds: every vehicle gets through orders

int MeasuredFrames() {
    const char* text = std::getenv("SCALE_FRAMES");
    const int frames = text ? std::atoi(text) : 0;
    return frames > 0 ? frames : kMeasuredFrames;
}

// The simulated map scene with a forced fleet; the autoplayer goes on playing between measured
// frames (untimed), as in the frame budget bench.
class FleetRig {
  public:
    FleetRig(int vehicles, bool everyVehicleServes) {
        _error = Bench::StartAutoplayedMap(_sim, _map, _player);
        if (!_error.empty())
            return;
        Play(kWarmPlay);
        Agent::AgentsManager* agents = _map.agents();
        if (!_error.empty() || !agents) {
            _error = _error.empty() ? "the map scene has no fleet" : _error;
            return;
        }
        if (_map.Vehicles() < vehicles)
            agents->SpawnMultipleAgentContainers(vehicles - _map.Vehicles());
        if (everyVehicleServes) {
            auto* generator = _sim->container()->TryResolve<Task::TaskGenerator>();
            if (!generator) {
                _error = "the map scene has no order generator";
                return;
            }
            // A quarter more orders than vehicles, so a vehicle back at the base always finds
            // one waiting; each delivered order makes the generator try for the next one.
            const int limit = vehicles + vehicles / 4;
            generator->IncreaseTaskLimit(limit - generator->maxTaskAmount());
            while (_map.tasks()->AvailableTaskCount() < limit) {
                const int before = _map.tasks()->AvailableTaskCount();
                generator->Create();
                if (_map.tasks()->AvailableTaskCount() == before) {
                    _error = "the generator made no order";
                    return;
                }
            }
        }
        Play(kFleetSettle);
    }

    const std::string& error() const { return _error; }
    // Out of line so callgrind can collect only the measured frames.
    [[gnu::noinline]] void ScaleMeasuredFrame() { _sim->Step(); }
    void PlayerLooks() { _player->AfterFrame(); }

    int Vehicles() const { return _map.Vehicles(); }
    int Busy() const {
        int busy = 0;
        if (const Agent::AgentsManager* agents = _map.agents())
            for (const auto& ref : agents->agents())
                if (const Agent::AgentController* a = ref.Get(); a && !a->IsAgentFree())
                    ++busy;
        return busy;
    }
    int Waiting() const { return _map.tasks() ? static_cast<int>(_map.tasks()->availableTasks().size()) : 0; }

  private:
    void Play(double seconds) {
        _sim->RunFor(seconds, [&] {
            if (!_sim->scene())
                return false;
            _player->AfterFrame();
            return true;
        });
        if (!_sim->scene())
            _error = "the map scene went away while playing";
    }

    std::unique_ptr<Sim::Simulation> _sim;
    Sim::MapProbe _map;
    std::unique_ptr<Sim::AutoPlayer> _player;
    std::string _error;
};

void RunFleet(benchmark::State& state, bool everyVehicleServes) {
    const int vehicles = static_cast<int>(state.range(0));
    FleetRig rig(vehicles, everyVehicleServes);
    if (!rig.error().empty()) {
        state.SkipWithError(rig.error().c_str());
        return;
    }
    int busy = 0;
    CALLGRIND_START_INSTRUMENTATION;
    for (auto _ : state) {
        rig.ScaleMeasuredFrame();
        state.PauseTiming();
        busy += rig.Busy();
        rig.PlayerLooks();
        state.ResumeTiming();
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    const double frames = static_cast<double>(state.iterations());
    state.counters["vehicles"] = rig.Vehicles();
    state.counters["serving"] = static_cast<double>(busy) / frames;
    state.counters["orders_waiting"] = rig.Waiting();
    // Seconds of CPU per vehicle and frame (printed with an SI prefix: 120n is 120 ns).
    state.counters["per_vehicle_frame"] = benchmark::Counter(
        frames * rig.Vehicles(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FleetFrame(benchmark::State& state) {
    RunFleet(state, false);
}
void BM_ServingFleetFrame(benchmark::State& state) {
    RunFleet(state, true);
}
// A generated city of about `crossings` crossings on a square grid, every street two-way and
// none missing, so every random pair has a route.
struct GridCity {
    Engine::Runtime runtime;
    Engine::Scene scene{runtime, "Map"};
    WPManager* wp = nullptr;
    std::vector<std::pair<PathPoint, PathPoint>> queries;

    explicit GridCity(int crossings) {
        RoadGrid::Options o;
        o.width = o.height = static_cast<int>(std::lround(std::sqrt(static_cast<double>(crossings))));
        o.seed = 1;
        o.gapRate = 0.0;
        o.oneWayRate = 0.0;
        o.inactiveRate = 0.0;
        wp = RoadNetworkContent::Build(RoadGrid::Make(o), scene);
        Bench::RoadPointPicker picker(*wp, 42);
        for (int i = 0; i < 200; ++i)
            queries.push_back(picker.NextQuery());
    }

    // Out of line so callgrind can collect only the searches. The points of the routes found.
    [[gnu::noinline]] size_t ScaleMeasuredSearches() {
        size_t points = 0;
        for (const auto& [from, to] : queries)
            if (auto route = wp->EvaluatePath(from, to))
                points += route->size();
        return points;
    }
};

// The fleet's side of the map scene on a generated city: vehicles, their routes, lines and
// trails, and the order loop, with a referee doing the controller's part (a delivered order
// leaves the storage; a vehicle back at the base takes the next waiting one).
struct GridFleet : Bench::VehicleSceneRig {
    Olvan::Core::Events::EventManager* bus = nullptr;
    int nextId = 1;

    GridFleet(int crossings, int vehicles) {
        RoadGrid::Options o;
        o.width = o.height = static_cast<int>(std::lround(std::sqrt(static_cast<double>(crossings))));
        o.spacing = 2.0f;
        o.gapRate = 0.0;
        o.oneWayRate = 0.0;
        o.inactiveRate = 0.0;
        runtime.HoldWake();
        wp = RoadNetworkContent::Build(RoadGrid::Make(o), scene);
        InstallVehicles();
        bus = &container.Resolve<Olvan::Core::Events::EventManager>();
        runtime.ReleaseWake();
        if (!wp->graph().GetSpawnEdge())
            return;
        bus->Subscribe(MapGameEvents::TASK_COMPLETED, this, &GridFleet::OnCompleted);
        bus->Subscribe(MapGameEvents::AGENT_REFRESHED, this, &GridFleet::OnRefreshed);
        agents->SpawnMultipleAgentContainers(vehicles);
        for (int i = 0; i < 600; ++i) {  // out of their containers and onto the roads
            TopUp();
            runtime.loop().Step(1.0f / 60.0f);
        }
    }
    ~GridFleet() {
        bus->Unsubscribe(MapGameEvents::TASK_COMPLETED, this, &GridFleet::OnCompleted);
        bus->Unsubscribe(MapGameEvents::AGENT_REFRESHED, this, &GridFleet::OnRefreshed);
    }
    GridFleet(const GridFleet&) = delete;
    GridFleet& operator=(const GridFleet&) = delete;

    void OnCompleted(Engine::Object*, Olvan::Core::Events::CustomEventArgs<std::string>* args) {
        if (args && storage->GetActiveTask(args->Data))
            storage->DeleteTask(args->Data);
    }
    void OnRefreshed(Engine::Object*, Olvan::Core::Events::EventArgs*) { agents->ProcessNextTask(); }

    PathPoint RandomRoadPoint() const {
        const Edge* e = wp->graph().GetRandomEdge();
        return PathPoint(e->GenerateRandomPoint(), e->endNode->Id(), e->Id);
    }
    // Orders enough for the whole fleet and some waiting.
    void TopUp() {
        const size_t fleet = agents->agents().size();
        while (storage->availableTasks().size() < 20 + fleet / 4) {
            Task::TaskActionPayload pick, wait, drop;
            pick.point = RandomRoadPoint();
            wait.timeout = 0.5f;
            drop.point = RandomRoadPoint();
            storage->AddTask(std::make_shared<const Task::TaskVO>(
                "-" + std::to_string(nextId++), 60.0f,
                std::vector<Task::TaskAction>{Task::TaskAction(Task::TaskActionType::PICK_UP, pick),
                                              Task::TaskAction(Task::TaskActionType::AWAIT, wait),
                                              Task::TaskAction(Task::TaskActionType::DELIVER, drop)},
                true, 0));
        }
        agents->ProcessNextTask();
    }
    // Out of line so callgrind can collect only the measured frames (orders made included).
    [[gnu::noinline]] void ScaleMeasuredGridFrame() {
        TopUp();
        runtime.loop().Step(1.0f / 60.0f);
    }
};

void BM_GridFleetFrame(benchmark::State& state) {
    Engine::Log::SetSink(Engine::Log::StderrSink(Engine::LogLevel::Error));
    constexpr int kVehicles = 500;
    GridFleet city(static_cast<int>(state.range(0)), kVehicles);
    if (!city.wp->graph().GetSpawnEdge()) {
        state.SkipWithError("the generated road network has no spawn road");
        return;
    }
    CALLGRIND_START_INSTRUMENTATION;
    for (auto _ : state)
        city.ScaleMeasuredGridFrame();
    CALLGRIND_STOP_INSTRUMENTATION;
    state.counters["vehicles"] = static_cast<double>(city.agents->agents().size());
    state.counters["orders_made"] = city.nextId - 1;
    state.counters["per_vehicle_frame"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(city.agents->agents().size()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RouteSearch(benchmark::State& state) {
    Engine::Log::SetSink(Engine::Log::StderrSink(Engine::LogLevel::Error));
    GridCity city(static_cast<int>(state.range(0)));
    if (!city.wp) {
        state.SkipWithError("the generated road network did not build");
        return;
    }
    size_t points = 0;
    CALLGRIND_START_INSTRUMENTATION;
    for (auto _ : state)
        points += city.ScaleMeasuredSearches();
    CALLGRIND_STOP_INSTRUMENTATION;
    state.counters["crossings"] = static_cast<double>(city.wp->graph().GetNodes().size());
    state.counters["points_per_route"] =
        static_cast<double>(points) / static_cast<double>(state.iterations() * city.queries.size());
    state.counters["per_route_point"] = benchmark::Counter(
        static_cast<double>(points), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
}  // namespace

int main(int argc, char** argv) {
    for (auto [name, fn] : {std::pair{"BM_FleetFrame", &BM_FleetFrame},
                            std::pair{"BM_ServingFleetFrame", &BM_ServingFleetFrame}})
        benchmark::RegisterBenchmark(name, fn)
            ->ArgName("vehicles")
            ->Arg(500)
            ->Arg(1000)
            ->Arg(2000)
            ->Arg(4000)
            ->Iterations(MeasuredFrames())
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RouteSearch", BM_RouteSearch)
        ->ArgName("crossings")
        ->Arg(1000)
        ->Arg(10000)
        ->Arg(100000)
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_GridFleetFrame", BM_GridFleetFrame)
        ->ArgName("crossings")
        ->Arg(1000)
        ->Arg(10000)
        ->Arg(100000)
        ->Iterations(MeasuredFrames())
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
