/*
 * Draws the waypoint manager's graph as scene objects under one named layer, replacing the layer
 * left by an earlier call. Rebuild walks the graph's edges, draws each pair of nodes once, and
 * remembers the nodes it met so that round joints can cover them afterwards. It reads the graph as
 * it stands, so it must run after the manager has built it and again whenever roads change.
 */
#include "game/Map/Graphs/RoadNetworkView.h"

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Scene.h"
#include "engine/Math/Mathf.h"
#include "engine/Render/LineRenderer.h"
#include "engine/Render/SpriteRenderer.h"
#include "engine/Resources/Resources.h"
#include "game/Map/Graphs/WPManager.h"

namespace Olvan::Map {

namespace {
// Rebuild recognises its earlier drawing by this name alone, so nothing else found by it beside
// the manager may use it.
constexpr const char* kLayerName = "RoadView";
constexpr const char* kJointSprite = "Sprites/Map/RoadJoint";
constexpr const char* kArrowSprite = "Sprites/Map/OneWayArrow";
}  // namespace

// Without a WPManager on the same object it returns early, leaving the earlier picture and road
// count as they were.
void RoadNetworkView::Rebuild() {
    WPManager* manager = GetComponent<WPManager>();
    if (!manager)
        return;
    Engine::Scene* scene = gameObject()->scene();
    // Drawn under the manager's parent, not the manager, so the waypoints stay its only children.
    Engine::Transform* parent = transform()->parent();
    if (Engine::Transform* old = parent ? parent->Find(kLayerName) : nullptr)
        Engine::Object::DestroyImmediate(old->gameObject());
    // With no parent the layer is a root object, so the old one has to be looked for among the
    // scene's roots instead.
    for (Engine::GameObject* root : scene->GetRootGameObjects())
        if (!parent && root->name == kLayerName)
            Engine::Object::DestroyImmediate(root);
    Engine::GameObject* layer = scene->CreateGameObject(kLayerName, parent);
    _roads = 0;
    // The whole layer is the city's ground: it never moves, so the backend may keep it drawn.

    if (auto background = Engine::Resources::LoadSprite(backgroundSprite)) {
        auto* go = scene->CreateGameObject("CityBackground", layer->transform());
        auto* sprite = go->AddComponent<Engine::SpriteRenderer>();
        sprite->SetSprite(background);
        sprite->SetSize({backgroundWidth, backgroundHeight});
        // With the default order of -100 the background lies at -110, asphalt at -100, joints at
        // -99, and lane marks and arrows at -98. Joints must stay between asphalt and marks to
        // hide the seams without covering the marks.
        sprite->SetSortingOrder(sortingOrder - 10);
        sprite->SetStatic(true);
    }
    const auto joint = Engine::Resources::LoadSprite(kJointSprite);
    const auto arrow = Engine::Resources::LoadSprite(kArrowSprite);

    // One picture per road however many edges it has: both directions and parallel links
    // share the asphalt.
    std::set<std::pair<const Node*, const Node*>> drawn;
    // The vector keeps nodes in the order they were met, so joints are created in that order; the
    // set beside it only filters repeats and would iterate by address.
    std::vector<const Node*> ends;
    std::set<const Node*> seen;
    for (const Edge* edge : manager->graph().GetEdges()) {
        const Node* a = edge->startNode;
        const Node* b = edge->endNode;
        // Ordering the two addresses gives the edges A to B and B to A the same key, so the second
        // one is skipped.
        const auto key = a < b ? std::make_pair(a, b) : std::make_pair(b, a);
        if (!drawn.insert(key).second)
            continue;
        for (const Node* n : {a, b})
            if (seen.insert(n).second)
                ends.push_back(n);
        // The opposite edge may be skipped as already drawn, so the graph is asked directly
        // whether b leads back to a.
        const bool twoWay = b->HasEdgeTo(a);
        const Engine::Vector3 from = a->GetPosition();
        const Engine::Vector3 to = b->GetPosition();

        auto* road = scene->CreateGameObject("Road", layer->transform());
        auto* asphalt = road->AddComponent<Engine::LineRenderer>();
        asphalt->SetWidths(roadWidth, roadWidth);
        asphalt->SetColor(roadColor);
        asphalt->SetSortingOrder(sortingOrder);
        asphalt->SetStatic(true);
        const Engine::Vector3 line[] = {from, to};
        asphalt->SetPositions(line);
        ++_roads;

        const Engine::Vector3 d = to - from;
        const float length = d.magnitude();
        // This also keeps a road of zero length away from the division below. Such a road is
        // already counted, and its ends still get joints.
        if (length <= roadWidth)
            continue;  // too short for marks
        const Engine::Vector3 dir = d / length;
        if (twoWay) {
            // The mark stops short of the crossings so they stay plain asphalt.
            auto* mark =
                scene->CreateGameObject("LaneMark", road->transform())->AddComponent<Engine::LineRenderer>();
            mark->SetWidths(laneMarkWidth, laneMarkWidth);
            mark->SetColor(laneMarkColor);
            mark->SetSortingOrder(sortingOrder + 2);
            mark->SetStatic(true);
            // With a road width of 1 the mark starts 0.75 from each waypoint, so a road 4 units
            // long carries a mark of 2.5.
            const Engine::Vector3 inset = dir * (roadWidth * 0.75f);
            const Engine::Vector3 markLine[] = {from + inset, to - inset};
            mark->SetPositions(markLine);
        } else if (arrow) {
            auto* go = scene->CreateGameObject("OneWay", road->transform());
            go->transform()->SetPosition(Engine::Vector3::Lerp(from, to, 0.5f));
            // The arrow art has to point along +x when unrotated: a road running straight up has
            // dir (0, 1) and turns it by 90 degrees.
            go->transform()->SetEulerAngles({0.0f, 0.0f, std::atan2(dir.y, dir.x) * Engine::Mathf::Rad2Deg});
            auto* sprite = go->AddComponent<Engine::SpriteRenderer>();
            sprite->SetSprite(arrow);
            sprite->SetSize({roadWidth * 0.6f, roadWidth * 0.6f});
            sprite->SetColor(laneMarkColor);
            sprite->SetSortingOrder(sortingOrder + 2);
            sprite->SetStatic(true);
        }
    }
    // Round ends over every waypoint make bends and crossings look joined.
    if (joint) {
        for (const Node* n : ends) {
            auto* go = scene->CreateGameObject("Joint", layer->transform());
            go->transform()->SetPosition(n->GetPosition());
            auto* sprite = go->AddComponent<Engine::SpriteRenderer>();
            sprite->SetSprite(joint);
            sprite->SetSize({roadWidth, roadWidth});
            sprite->SetColor(roadColor);
            sprite->SetSortingOrder(sortingOrder + 1);
            sprite->SetStatic(true);
        }
    }
}

}  // namespace Olvan::Map
