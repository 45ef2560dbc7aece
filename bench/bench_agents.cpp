// The fleet's cost per frame on the shipped city network: 500 vehicles driving with their
// route lines, trails and animators (update, routines, animators, late update; nothing drawn).
// A moving vehicle's frame must not touch the heap: the first benchmark fails if a warm frame
// allocates. The second runs the whole order loop (dispatch, pick-up, wait, delivery, the way
// home), where planning a new route is allowed to allocate.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/support/CountingAllocator.h"
#include "bench/support/VehicleSceneRig.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Core/Transform.h"
#include "engine/DI/Container.h"
#include "engine/Log/Log.h"
#include "engine/Random/Random.h"
#include "engine/Resources/Resources.h"
#include "game/Core/Events/EventManager.h"
#include "game/DI/AgentInstaller.h"
#include "game/Map/Agent/AgentController.h"
#include "game/Map/Agent/AgentFactory.h"
#include "game/Map/Agent/AgentNavigator.h"
#include "game/Map/Agent/AgentsManager.h"
#include "game/Map/Agent/MovementController.h"
#include "game/Map/Graphs/Edge.h"
#include "game/Map/Graphs/Node.h"
#include "game/Map/Graphs/RoadNetworkContent.h"
#include "game/Map/Graphs/WPManager.h"
#include "game/Map/MapGameEvents.h"
#include "game/Map/Path/PathLinesManager.h"
#include "game/Map/Player/Config/PlayerConfig.h"
#include "game/Map/Player/Config/PlayerSharedState.h"
#include "game/Map/Storages/TaskStorage.h"
#include "game/Scenes/AgentScene.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

namespace {

using namespace Olvan::Map;
using Engine::Vector3;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kVehicles = 500;

// The map scene's vehicle side with the shipped road network and templates.
struct City : Bench::VehicleSceneRig {
    Path::PathLinesManager* lines = nullptr;
    Player::PlayerSharedState* shared = nullptr;
    bool ok = false;

    explicit City(bool trails = true) {
        // Every trail on (the dearer case) or off (as the shipped game starts).
        config.agentLevelTrailActivate = trails ? 1 : 1000;
        auto loaded =
            RoadNetworkContent::LoadFile(Engine::Resources::contentRoot() / RoadNetworkContent::kDefaultPath);
        if (!loaded.data)
            return;
        runtime.HoldWake();
        wp = RoadNetworkContent::Build(*loaded.data, scene);
        lines = InstallVehicles().pathLinesManager;
        shared = &container.Resolve<Player::PlayerSharedState>();
        runtime.ReleaseWake();
        ok = wp->graph().GetSpawnEdge() != nullptr;
    }

    PathPoint RandomRoadPoint() const {
        const Edge* e = wp->graph().GetRandomEdge();
        return PathPoint(e->GenerateRandomPoint(), e->endNode->Id(), e->Id);
    }
    Agent::AgentController* Spawn(const PathPoint& at) {
        return container.Resolve<Agent::AgentFactory>().Create(at, Engine::Quaternion::identity(),
                                                               agents->transform());
    }
};

// Out of line so callgrind can count the measured frames alone (bench/README.md, "Scale", has
// the command).
[[gnu::noinline]] void AgentsMeasuredFrame(City& city) {
    city.runtime.loop().Step(kDt);
}

void ReportAllocations(benchmark::State& state, size_t before, bool mustBeZero) {
    const size_t made = gAllocations - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
    if (mustBeZero && made != 0)
        state.SkipWithError("a moving vehicle's frame allocated on the heap");
}

// 500 vehicles each driving a route of a leg or two across the city, slowly enough that none
// arrives while measured, each with its line; with their trails on (1) or off (0).
void BM_MovingVehiclesFrame(benchmark::State& state) {
    Engine::Log::SetSink(Engine::Log::StderrSink(Engine::LogLevel::Error));
    City city(state.range(0) != 0);
    if (!city.ok) {
        state.SkipWithError("the shipped road network did not load");
        return;
    }
    for (int i = 0; i < kVehicles; ++i) {
        PathPoint from = city.RandomRoadPoint();
        Agent::AgentController* v = city.Spawn(from);
        std::vector<PathPoint> route;
        float length = 0.0f;
        Vector3 at = from.point;
        while (length < 60.0f) {  // more than warm-up and measured frames drive at 1 unit/s
            const PathPoint to = city.RandomRoadPoint();
            if (auto part = city.wp->EvaluatePath(from, to))
                for (const PathPoint& p : *part) {
                    length += Vector3::Distance(at, p.point);
                    at = p.point;
                    route.push_back(p);
                }
            from = to;
        }
        auto* movement = v->GetComponent<MovementController>();
        movement->SetSpeed(1.0f);
        movement->Move(route);
        city.lines->CreateLine(v->Navigator());
    }
    // Warm: every trail has reached its full length once (a trail's storage grows until then)
    // and the line buffers their size.
    for (int i = 0; i < 600; ++i)
        city.runtime.loop().Step(kDt);

    int moving = 0;
    const size_t before = gAllocations;
    for (auto _ : state)
        city.runtime.loop().Step(kDt);
    ReportAllocations(state, before, true);
    for (const auto& v :
         city.agents->transform()->gameObject()->GetComponentsInChildren<MovementController>())
        moving += v->IsMoving();
    state.counters["vehicles_moving"] = moving;
}
BENCHMARK(BM_MovingVehiclesFrame)->Arg(1)->Arg(0)->Iterations(2000)->Unit(benchmark::kMillisecond);

// The whole order loop: 500 or 2,000 vehicles, orders kept waiting so every free vehicle is
// dispatched.
void BM_FleetServingOrdersFrame(benchmark::State& state) {
    const int vehicles = static_cast<int>(state.range(0));
    Engine::Log::SetSink(Engine::Log::StderrSink(Engine::LogLevel::Error));
    City city;
    if (!city.ok) {
        state.SkipWithError("the shipped road network did not load");
        return;
    }
    struct Referee {
        City* city;
        void OnCompleted(Engine::Object*, Olvan::Core::Events::CustomEventArgs<std::string>* args) {
            city->storage->DeleteTask(args->Data);
        }
    } referee{&city};
    auto& bus = city.container.Resolve<Olvan::Core::Events::EventManager>();
    bus.Subscribe(MapGameEvents::TASK_COMPLETED, &referee, &Referee::OnCompleted);
    // The whole fleet arrives at once, each out of its own container on the spawn road.
    for (auto& entry : city.config.upgradeConfig)
        if (entry.type == UI::PlayerUpgradesType::VEHICLE)
            entry.upgradeStep = static_cast<float>(vehicles);
    city.agents->CreateAgents();
    int nextId = 1;
    auto topUp = [&] {
        while (city.storage->availableTasks().size() < 20) {
            Task::TaskActionPayload pick, wait, drop;
            pick.point = city.RandomRoadPoint();
            wait.timeout = 0.5f;
            drop.point = city.RandomRoadPoint();
            city.storage->AddTask(std::make_shared<const Task::TaskVO>(
                "-" + std::to_string(nextId++), 60.0f,
                std::vector<Task::TaskAction>{Task::TaskAction(Task::TaskActionType::PICK_UP, pick),
                                              Task::TaskAction(Task::TaskActionType::AWAIT, wait),
                                              Task::TaskAction(Task::TaskActionType::DELIVER, drop)},
                true, 0));
        }
        city.agents->ProcessNextTask();
    };
    for (int i = 0; i < 240; ++i) {
        topUp();
        city.runtime.loop().Step(kDt);
    }
    const size_t before = gAllocations;
    CALLGRIND_START_INSTRUMENTATION;
    for (auto _ : state) {
        state.PauseTiming();
        topUp();
        state.ResumeTiming();
        AgentsMeasuredFrame(city);
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    ReportAllocations(state, before, false);
    state.counters["vehicles"] = static_cast<double>(city.agents->agents().size());
    state.counters["orders_made"] = nextId - 1;
    bus.Unsubscribe(MapGameEvents::TASK_COMPLETED, &referee, &Referee::OnCompleted);
}
BENCHMARK(BM_FleetServingOrdersFrame)
    ->ArgName("vehicles")
    ->Arg(500)
    ->Arg(2000)
    ->Iterations(2000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
