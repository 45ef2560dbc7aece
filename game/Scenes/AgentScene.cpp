/*
 * Places the path line and agent managers in the scene and makes the templates for vehicles,
 * arrival containers and route lines. Each template function first reads its JSON values, with
 * defaults and limits, then returns a Template whose callback captures the results by copy and
 * puts one object together from them. The callbacks therefore do not go back to the JSON. Build
 * and Find share the two name constants, which is how managers placed earlier are found again.
 */
#include "game/Scenes/AgentScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Scene.h"
#include "engine/Log/Log.h"
#include "engine/Render/LineRenderer.h"
#include "engine/Render/SpriteRenderer.h"
#include "engine/Render/TrailRenderer.h"
#include "engine/Resources/Resources.h"
#include "game/Configs/Agent/AgentsManagerConfig.h"
#include "game/Map/Agent/AgentController.h"
#include "game/Map/Agent/AgentFactory.h"
#include "game/Map/Agent/AgentNavigator.h"
#include "game/Map/Agent/AgentStateManager.h"
#include "game/Map/Agent/AgentTaskController.h"
#include "game/Map/Agent/AgentsManager.h"
#include "game/Map/Agent/MovementController.h"
#include "game/Map/Agent/View/AgentAnimatorController.h"
#include "game/Map/Agent/View/AgentTrail.h"
#include "game/Map/Agent/View/AgentViewController.h"
#include "game/Map/AgentContainer/AgentContainerFX.h"
#include "game/Map/AgentContainer/AgentContainerFXFactory.h"
#include "game/Map/Path/PathLineController.h"
#include "game/Map/Path/PathLineFactory.h"
#include "game/Map/Path/PathLinesManager.h"
#include "game/Map/Player/Config/PlayerConfig.h"
#include "game/Map/Player/Config/PlayerSharedState.h"
#include "game/Scenes/AnimatorGraphs.h"
#include "game/Scenes/CoreTemplates.h"
#include "game/Scenes/SceneLookup.h"
#include "game/Scenes/TemplateValues.h"

namespace Scenes {

namespace {

using Olvan::Map::MovementController;
namespace Agent = Olvan::Map::Agent;
namespace Containers = Olvan::Map::AgentContainer;
namespace Path = Olvan::Map::Path;

const std::vector<std::string> kBodySprites = {"Sprites/Agents/VanRed", "Sprites/Agents/VanBlue",
                                               "Sprites/Agents/VanYellow", "Sprites/Agents/VanGreen"};

// Gives one sprite per path in list order, starting from the built-in paths and replacing them
// only with a list that is good as a whole.
std::vector<std::shared_ptr<Engine::Sprite>> BodySprites(const TemplateValues& v) {
    std::vector<std::string> paths = kBodySprites;
    if (v.Has("bodySprites")) {
        const nlohmann::json& list = v.json()["bodySprites"];
        std::vector<std::string> given;
        if (list.is_array())
            for (const auto& item : list)
                if (item.is_string() && !item.get<std::string>().empty())
                    given.push_back(item.get<std::string>());
        // Comparing the sizes shows whether an item was skipped above: ["A", 5] leaves one path of
        // two, so the list is reported and the four built-in sprites are used rather than half of
        // the designer's list.
        if (!list.is_array() || given.size() != list.size() || given.empty())
            v.Report("bodySprites", "expected a non-empty list of sprite paths");
        else
            paths = std::move(given);
    }
    std::vector<std::shared_ptr<Engine::Sprite>> sprites;
    for (const std::string& path : paths)
        sprites.push_back(Engine::Resources::LoadSprite(path));
    return sprites;
}

// Slower than this a van crosses the city in minutes and every order runs out first; a turn
// rate below 1 takes seconds for one corner.
constexpr float kMinVehicleSpeed = 0.5f;
constexpr float kMinVehicleRotationSpeed = 1.0f;

}  // namespace

AgentScene::Parts AgentScene::Build(Engine::Scene& scene, Engine::Transform* parent) {
    Parts parts;
    parts.pathLinesManager =
        scene.CreateGameObject(kPathLinesName, parent)->AddComponent<Path::PathLinesManager>();
    parts.agentsManager = scene.CreateGameObject(kAgentsName, parent)->AddComponent<Agent::AgentsManager>();
    // Assigned only after AddComponent has returned, so AgentsManager cannot rely on this count
    // while it is being constructed.
    parts.agentsManager->initialAgentCount =
        Olvan::Map::Configs::AgentsManagerConfig::Load().initialAgentCount;
    return parts;
}

// Searches by the same name constants Build uses, so an object that is renamed in the scene is no
// longer found under them.
AgentScene::Parts AgentScene::Find(Engine::Scene& scene) {
    Parts parts;
    parts.pathLinesManager = FindComponent<Path::PathLinesManager>(scene, kPathLinesName);
    parts.agentsManager = FindComponent<Agent::AgentsManager>(scene, kAgentsName);
    return parts;
}

// The path beside each set of values must name the file they were loaded from, since problems
// found while making the template are reported under it.
AgentScene::Templates AgentScene::ContentTemplates() {
    return Templates{
        Vehicle(CoreTemplates::LoadValues("Vehicle"), "Templates/Vehicle.json"),
        ArrivalContainer(CoreTemplates::LoadValues("AgentContainerFX"), "Templates/AgentContainerFX.json"),
        RouteLine(CoreTemplates::LoadValues("PathLine"), "Templates/PathLine.json")};
}

// The finished vehicle has three levels. The root carries the logic, the movement and the trail;
// its child "Body" carries the picture, the animator and the view; "Parcel" hangs under the body,
// so it follows whatever the body does.
Engine::Template AgentScene::Vehicle(const nlohmann::json& values, const std::string& source) {
    const TemplateValues v(values, source);
    // Read once, so a broken value is reported once rather than for every vehicle.
    // A vehicle that does not drive or cannot turn never delivers anything.
    const float speed = v.Float("speed", 3.0f, kMinVehicleSpeed, 1000.0f);
    const float movementAccuracy = v.Float("movementAccuracy", 0.05f, 0.0f, 100.0f);
    const float rotationSpeed = v.Float("rotationSpeed", 8.0f, kMinVehicleRotationSpeed, 1000.0f);
    const float rotationAccuracy = v.Float("rotationAccuracy", 1.0f, 0.0f, 180.0f);
    const float rotationThreshold = v.Float("rotationThreshold", 20.0f, 0.0f, 180.0f);
    const Engine::Vector2 size = v.Vec2("size", {1.2f, 0.62f});
    const int sortingOrder = v.Int("sortingOrder", 20, -100000, 100000);
    // The callback captures these shared pointers, so the template keeps the pictures alive for as
    // long as it exists and its vehicles share them.
    const auto bodySprites = BodySprites(v);
    const auto parcelSprite = v.Sprite("parcelSprite", "Sprites/Agents/Parcel");
    const float parcelSize = v.Float("parcelSize", 0.36f, 0.0f, 10.0f);
    const Engine::Vector2 parcelOffset = v.Vec2("parcelOffset", {-0.18f, 0.0f});
    const TemplateValues t = v.Object("trail");
    const float trailLifetime = t.Float("lifetime", 0.35f, 0.0f, 30.0f);
    const float trailStartWidth = t.Float("startWidth", 0.34f, 0.0f, 10.0f);
    const float trailEndWidth = t.Float("endWidth", 0.0f, 0.0f, 10.0f);
    const float trailMinVertexDistance = t.Float("minVertexDistance", 0.05f, 0.0f, 10.0f);
    const Engine::Color trailStart = t.Color("colorStart", Engine::Color(1.0f, 1.0f, 1.0f, 0.55f));
    const Engine::Color trailEnd = t.Color("colorEnd", Engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    // The default is derived from the body's order, 18 for a body at 20, so moving the body to
    // another layer takes the trail along unless the trail has its own value.
    const int trailSorting = t.Int("sortingOrder", sortingOrder - 2, -100000, 100000);
    // Room for the trail at up to four times the base speed, so a drawn trail does not allocate.
    const float trailPoints = trailMinVertexDistance > 0.0f
                                  ? std::ceil(trailLifetime * speed * 4.0f / trailMinVertexDistance) + 4.0f
                                  : 256.0f;
    // With the defaults this is 0.35 * 3 * 4 / 0.05 = 84 points, plus 4 spare, so 88. A lifetime
    // of 0 leaves only the 4 spare and is raised to 8. A minimum distance of 0 would divide by
    // zero and takes 256 directly. Clamping before the cast matters too: a very small distance can
    // give a number far too large for an int.
    const int trailReserve = static_cast<int>(std::clamp(trailPoints, 8.0f, 256.0f));
    // Made once and captured, so the vehicles of this template share one graph. It is null when no
    // usable graph could be read.
    auto controller = AnimatorGraphs::ForTemplate(v, "animator", "Vehicle");
    return Engine::Template(
        "Vehicle",
        [=](Engine::GameObject& root, const nlohmann::json&) {
            // Taken from the new root rather than captured, so the template is not tied to one
            // scene.
            Engine::Scene& scene = *root.scene();
            root.AddComponent<Agent::AgentController>();
            root.AddComponent<Olvan::Map::Task::AgentTaskController>();
            root.AddComponent<Agent::AgentStateManager>();
            root.AddComponent<Agent::AgentNavigator>();
            auto* movement = root.AddComponent<MovementController>();
            movement->SetSpeed(speed);
            movement->SetMovementAccuracy(movementAccuracy);
            movement->SetRotationSpeed(rotationSpeed);
            movement->SetRotationAccuracy(rotationAccuracy);
            movement->SetRotationThreshold(rotationThreshold);

            // The trail follows the van's centre and is drawn under it, so it shows from the rear.
            // On the root itself: one object fewer per vehicle for every frame to walk.
            auto* trail = root.AddComponent<Engine::TrailRenderer>();
            // The renderer starts with the off time; the configured lifetime goes to AgentTrail
            // further down instead.
            trail->time = Agent::AgentTrail::TRAIL_OFF_TIME;
            trail->startWidth = trailStartWidth;
            trail->endWidth = trailEndWidth;
            trail->minVertexDistance = trailMinVertexDistance;
            trail->colorGradient = Engine::Gradient(trailStart, trailEnd);
            trail->SetSortingOrder(trailSorting);
            trail->ReservePoints(trailReserve);
            auto* agentTrail = root.AddComponent<Agent::AgentTrail>();
            agentTrail->SetLifetime(trailLifetime);

            Engine::GameObject* body = scene.CreateGameObject("Body", root.transform());
            auto* bodyRenderer = body->AddComponent<Engine::SpriteRenderer>();
            bodyRenderer->SetSize(size);
            // Only the starting picture; the view receives the whole list below.
            bodyRenderer->SetSprite(bodySprites.empty() ? nullptr : bodySprites.front());
            bodyRenderer->SetSortingOrder(sortingOrder);
            auto* animator = body->AddComponent<Engine::Animator>(controller);
            body->AddComponent<Agent::AgentAnimatorController>()->SetAnimator(animator);

            Engine::GameObject* parcel = scene.CreateGameObject("Parcel", body->transform());
            // The offset is local to the body, so the parcel keeps its place on the van whichever
            // way the van is turned.
            parcel->transform()->SetLocalPosition({parcelOffset.x, parcelOffset.y, 0.0f});
            auto* parcelRenderer = parcel->AddComponent<Engine::SpriteRenderer>();
            parcelRenderer->SetSprite(parcelSprite);
            parcelRenderer->SetSize({parcelSize, parcelSize});
            // One above the body, so the parcel is drawn on top of the van: 21 over 20 by default.
            parcelRenderer->SetSortingOrder(sortingOrder + 1);

            // Set up last because it is handed the parcel, the body renderer and the trail, which
            // all have to exist first.
            auto* view = body->AddComponent<Agent::AgentViewController>();
            view->SetInventoryItem(parcel);
            view->SetBodyPictures(bodySprites);
            view->SetBodyRenderer(bodyRenderer);
            view->SetAgentTrail(agentTrail);
        },
        values);
}

// The configured size goes to the sprite and not to the root's scale, which belongs to the appear
// animation. A size of 1.3 is therefore reached when that scale arrives at 1.
Engine::Template AgentScene::ArrivalContainer(const nlohmann::json& values, const std::string& source) {
    const TemplateValues v(values, source);
    const auto sprite = v.Sprite("sprite", "Sprites/Agents/Container");
    const float size = v.Float("size", 1.3f, 0.0f, 100.0f);
    const Engine::Vector2 rotationRange = v.Vec2("rotationRange", {0.0f, 360.0f});
    // The default lies above a default vehicle's body at 20 and parcel at 21, so the container
    // covers the van beneath it.
    const int sortingOrder = v.Int("sortingOrder", 22, -100000, 100000);
    auto controller = AnimatorGraphs::ForTemplate(v, "animator", "ArrivalContainer");
    return Engine::Template(
        "AgentContainerFX",
        [=](Engine::GameObject& root, const nlohmann::json&) {
            // Small until its appear animation pops it up, so it never flashes at full size.
            root.transform()->SetLocalScale({0.0f, 0.0f, 1.0f});
            auto* renderer = root.AddComponent<Engine::SpriteRenderer>();
            renderer->SetSprite(sprite);
            renderer->SetSize({size, size});
            renderer->SetSortingOrder(sortingOrder);
            root.AddComponent<Engine::Animator>(controller);
            root.AddComponent<Containers::AgentContainerFX>()->rotationRange = rotationRange;
        },
        values);
}

// Makes a line without a route: the callback sets only its look and hands the renderer to
// PathLineController.
Engine::Template AgentScene::RouteLine(const nlohmann::json& values, const std::string& source) {
    const TemplateValues v(values, source);
    const float width = v.Float("width", 0.2f, 0.0f, 10.0f);
    const Engine::Color start = v.Color("colorStart", Engine::Color::FromHex("#2E86DED9"));
    const Engine::Color end = v.Color("colorEnd", Engine::Color::FromHex("#2E86DE80"));
    // Far below the default vehicle trail at 18 and body at 20, so vans drive over their route
    // line.
    const int sortingOrder = v.Int("sortingOrder", 5, -100000, 100000);
    return Engine::Template(
        "PathLine",
        [=](Engine::GameObject& root, const nlohmann::json&) {
            auto* line = root.AddComponent<Engine::LineRenderer>();
            // Points are given in world coordinates, so the root's own position does not shift the
            // line.
            line->SetUseWorldSpace(true);
            line->SetWidths(width, width);
            line->SetColors(start, end);
            line->SetSortingOrder(sortingOrder);
            // Starts with no points, so a new line draws nothing until it is given some.
            line->SetPositionCount(0);
            root.AddComponent<Path::PathLineController>()->SetLine(line);
        },
        values);
}

}  // namespace Scenes
