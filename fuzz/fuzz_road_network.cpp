// The city's road network (content/Map/RoadNetwork.json): any bytes give a network or a list
// of problems; a network that loads must build into a scene and answer route searches.
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Random/Random.h"
#include "engine/Render/PolygonCollider2D.h"
#include "fuzz/support/FuzzEnvironment.h"
#include "game/Map/Graphs/RoadNetworkContent.h"
#include "game/Map/Graphs/WPManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FuzzEnvironment::Init();
    auto loaded = Olvan::Map::RoadNetworkContent::Parse(Fuzz::FuzzEnvironment::Text(data, size));
    if (!loaded.data)
        return 0;

    Engine::Random::InitState(1);
    Engine::Runtime runtime;
    Engine::Scene scene(runtime, "Fuzz");
    Olvan::Map::WPManager* roads = Olvan::Map::RoadNetworkContent::Build(*loaded.data, scene);
    if (!roads)
        return 0;
    auto spawn = roads->GetSpawnPoint();
    auto base = roads->GetBasePoint();
    if (spawn && base)
        (void)roads->EvaluatePath(*spawn, *base);
    (void)roads->GetDistanceFromBase({0.0f, 0.0f, 0.0f});
    (void)roads->GetRandomPoint();

    // Open every district as the game does, then a handful of routes between random roads.
    for (const auto& district : loaded.data->districts) {
        auto* zone = scene.CreateGameObject("District")->AddComponent<Engine::PolygonCollider2D>();
        zone->SetPoints(district.polygon);
        roads->AddAvailableZone(zone);
    }
    for (int i = 0; i < 8; ++i) {
        auto from = roads->GetRandomPoint();
        auto to = roads->GetRandomPoint();
        if (from && to)
            (void)roads->EvaluatePath(*from, *to);
        if (from && spawn)
            (void)roads->EvaluatePath(*spawn, *from);
    }
    runtime.loop().Step(1.0f / 60.0f);
    return 0;
}
