/*
 * Builds small road networks from named points and roads and checks the graph, the spawn and order
 * points, and the routes that the manager finds on them. Most route checks run the same request
 * through RoadOracle, a separate search of the graph as it stands, and demand equal answers. The
 * later tests change the network between requests by moving, reparenting, adding or destroying
 * waypoints, because the manager keeps things from one search to the next that must not go stale.
 * A test declares its points, then its roads, then calls Build before it uses any lookup helper.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Core/Transform.h"
#include "engine/Log/Log.h"
#include "engine/Random/Random.h"
#include "engine/Render/PolygonCollider2D.h"
#include "game/Map/Graphs/DebugNode.h"
#include "game/Map/Graphs/Pathfinders/AStarPathfinder.h"
#include "game/Map/Graphs/RoadNetworkContent.h"
#include "game/Map/Graphs/WPManager.h"
#include "support/RoadOracle.h"

using namespace Olvan::Map;
using Engine::Vector2;
using Engine::Vector3;
using Dir = Link::Direction;

namespace {

// Point and Road only collect data; nothing exists in the scene until Build. N, E, On and Route
// all follow wp, which is null before that call.
class WPManagerTest : public ::testing::Test {
  protected:
    void Point(const std::string& name, float x, float y, bool active = true) {
        // The size before the push is the index the new waypoint will get, so the first point is
        // 0. Roads refer to waypoints by this index.
        names[name] = data.waypoints.size();
        data.waypoints.push_back({name, {x, y}, active});
    }
    void Road(const std::string& a, const std::string& b, Dir dir = Dir::BI, bool spawn = false) {
        // An unknown name makes at() throw, so both points must be declared before the road
        // between them.
        data.links.push_back({names.at(a), names.at(b), dir, spawn});
    }
    WPManager* Build() {
        wp = RoadNetworkContent::Build(data, scene);
        return wp;
    }
    // The city the searches that outlive a change to the network start from:
    //  d --- c
    //  |     |
    //  a --- b     all two-way, vehicles spawning on a-b
    void BuildTwoWaySquare() {
        Point("a", 0, 0);
        Point("b", 4, 0);
        Point("c", 4, 4);
        Point("d", 0, 4);
        Road("a", "b", Dir::BI, true);
        Road("b", "c");
        Road("c", "d");
        Road("d", "a");
        Build();
    }
    // Finds the waypoint's object by name under the network's transform, then its node by the
    // object's instance id written as text. The result of Find is followed without a check, so the
    // name must belong to a waypoint that is still there.
    Node* N(const std::string& name) const {
        return wp->graph().FindNode(
            std::to_string(wp->transform()->Find(name)->gameObject()->GetInstanceID()));
    }
    // Edges have a direction: E("a", "b") and E("b", "a") are different objects, and the result is
    // null where a road is one-way the other way.
    Edge* E(const std::string& a, const std::string& b) const { return N(a)->GetEdgeToNode(N(b)); }
    // A place on the edge from a to b, heading for b, with t as the fraction already driven. With
    // a at (0, 0) and b at (4, 0), t = 0.25 gives (1, 0), while On("b", "a", 0.25f) gives (3, 0).
    // The edge must exist. The point is worked out from where the waypoints stand now, so it does
    // not follow them if they move later.
    PathPoint On(const std::string& a, const std::string& b, float t) const {
        Edge* e = E(a, b);
        const Vector3 p = Vector3::LerpUnclamped(e->startNode->GetPosition(), e->endNode->GetPosition(), t);
        return PathPoint(p, e->endNode->Id(), e->Id);
    }
    Engine::PolygonCollider2D* Zone(std::vector<Vector2> outline) {
        auto* zone = scene.CreateGameObject("zone")->AddComponent<Engine::PolygonCollider2D>();
        zone->SetPoints(outline);
        return zone;
    }
    // Returns the manager's answer after comparing it with the oracle's. A mismatch is recorded
    // without ending the test, so callers can go on to check the details of the route.
    std::optional<std::vector<PathPoint>> Route(const PathPoint& from, const PathPoint& to) {
        auto fast = wp->EvaluatePath(from, to);
        EXPECT_EQ(fast, RoadOracle::Manager(wp->graph()).EvaluatePath(from, to));
        return fast;
    }

    // The scene is constructed from the runtime, so the runtime has to be declared first; it is
    // then also destroyed last.
    Engine::Runtime runtime;
    Engine::Scene scene{runtime, "Map"};
    RoadNetworkContent::Data data;
    std::map<std::string, size_t> names;
    WPManager* wp = nullptr;
};

TEST_F(WPManagerTest, BuildsNodesInHierarchyOrderAndEdgesInLinkOrder) {
    Point("a", 0, 0);
    Point("b", 1, 0);
    Point("off", 2, 0, false);
    Point("c", 1, 1);
    Road("a", "b", Dir::UNI);
    Road("b", "off");  // to a switched-off waypoint: skipped, quietly
    Road("c", "a", Dir::BI, true);
    Engine::LogCapture log;
    Build();
    EXPECT_TRUE(log.entries().empty());
    const auto& nodes = wp->graph().GetNodes();
    // The switched-off waypoint gets no node, so c moves up to index 2 although it was declared
    // fourth.
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0], N("a"));
    EXPECT_EQ(nodes[2], N("c"));
    const auto& edges = wp->graph().GetEdges();
    // One edge comes from the one-way road, none from the road to the switched-off waypoint, and
    // two from the two-way road, first in the direction it was declared and then the reverse.
    ASSERT_EQ(edges.size(), 3u);
    EXPECT_EQ(edges[0], E("a", "b"));
    EXPECT_EQ(edges[1], E("c", "a"));
    EXPECT_EQ(edges[2], E("a", "c"));
    EXPECT_EQ(E("b", "a"), nullptr) << "one-way";
    EXPECT_EQ(wp->graph().GetSpawnEdge(), E("a", "c"))
        << "a two-way spawn road: the reverse edge, made second";
    EXPECT_TRUE(N("a")->gameObject()->GetComponent<DebugNode>()->IsSpawn());
    EXPECT_FALSE(N("b")->gameObject()->GetComponent<DebugNode>()->IsSpawn());
}

TEST_F(WPManagerTest, SpawnEdgeIsTheLastSpawnEdgeMade) {
    Point("a", 0, 0);
    Point("b", 1, 0);
    Point("c", 2, 0);
    Road("a", "b", Dir::BI, true);
    Road("b", "c", Dir::UNI, true);
    Build();
    // The two-way road marks a->b and then b->a, but b->c is made after both and replaces them.
    EXPECT_EQ(wp->graph().GetSpawnEdge(), E("b", "c"));
}

TEST_F(WPManagerTest, BasePointIsTheSpawnMidpoint) {
    Point("a", 0, 0);
    Point("b", 4, 2);
    Road("a", "b", Dir::BI, true);
    Build();
    const auto base = wp->GetBasePoint();
    ASSERT_TRUE(base.has_value());
    // Halfway between (0, 0) and (4, 2).
    EXPECT_EQ(base->point, Vector3(2, 1, 0));
    EXPECT_EQ(base->pointId, N("a")->Id()) << "the spawn edge runs b -> a";
    EXPECT_EQ(base->edgeToPoint, E("b", "a")->Id);
    EXPECT_FLOAT_EQ(wp->GetDistanceFromBase(base->point), 0.0f);
    // From (2, 1) to (5, 5) is 3 across and 4 up, hence 5.
    EXPECT_FLOAT_EQ(wp->GetDistanceFromBase({5, 5, 0}), 5.0f);

    // A fixed seed makes the fifty draws the same on each run. The road from (0, 0) to (4, 2)
    // satisfies x = 2y, which is how the loop tells that a point lies on it.
    Engine::Random::InitState(5);
    for (int i = 0; i < 50; ++i) {
        const auto spawn = wp->GetSpawnPoint();
        ASSERT_TRUE(spawn.has_value());
        EXPECT_EQ(spawn->edgeToPoint, E("b", "a")->Id);
        EXPECT_NEAR(spawn->point.y * 2, spawn->point.x, 1e-5f) << "on the spawn road";
    }
}

TEST_F(WPManagerTest, WithoutASpawnRoadThePointsAreNone) {
    Point("a", 0, 0);
    Point("b", 4, 2);
    Road("a", "b");
    Build();
    EXPECT_FALSE(wp->GetBasePoint().has_value());
    EXPECT_FALSE(wp->GetSpawnPoint().has_value());
    // With no base to measure from, the distance is 0 rather than the length from the origin,
    // which would be about 1.41.
    EXPECT_FLOAT_EQ(wp->GetDistanceFromBase({1, 1, 0}), 0.0f);
}

TEST_F(WPManagerTest, ZonesMakeTheRoadsWithBothEndsInsideAvailable) {
    Point("a", 0, 0);
    Point("b", 2, 0);
    Point("c", 4, 0);
    Point("s1", 0, 2);
    Point("s2", 2, 2);
    Road("a", "b");                   // both ends in both zones
    Road("b", "c");                   // c lies outside every zone
    Road("s1", "s2", Dir::BI, true);  // the spawn road, in both zones
    Build();
    // The first zone covers x from -1 to 3 and the second from -1 to 2.5. Both hold a, b, s1 and
    // s2, and neither reaches c at x = 4.
    auto* left = Zone({{-1, -1}, {3, -1}, {3, 3}, {-1, 3}});
    auto* overlap = Zone({{-1, -1}, {2.5f, -1}, {2.5f, 3}, {-1, 3}});

    EXPECT_FALSE(wp->GetRandomPoint().has_value()) << "nothing is open yet";
    wp->AddAvailableZone(left);
    // The vectors are compared element by element, so the order counts as well: roads in link
    // order, each with its forward edge before its reverse.
    const std::vector<Edge*> once = {E("a", "b"), E("b", "a"), E("s1", "s2"), E("s2", "s1")};
    EXPECT_EQ(wp->availableEdges(), once);
    wp->AddAvailableZone(left);
    EXPECT_EQ(wp->availableEdges(), once) << "the same zone twice changes nothing";
    EXPECT_FALSE(wp->HasAvailableEdge(E("b", "c")->Id));

    wp->AddAvailableZone(overlap);
    const std::vector<Edge*> twice = {E("a", "b"),   E("b", "a"), E("s1", "s2"),
                                      E("s2", "s1"), E("a", "b"), E("b", "a")};
    EXPECT_EQ(wp->availableEdges(), twice)
        << "an ordinary road in two zones is listed twice, the spawn road once";

    // The list has six entries but only four different edges. The set drops the repeats, so a size
    // of 4 means that each open edge was drawn at least once.
    Engine::Random::InitState(9);
    std::set<std::string> picked;
    for (int i = 0; i < 200; ++i) {
        const auto p = wp->GetRandomPoint();
        ASSERT_TRUE(p.has_value());
        Edge* e = wp->graph().FindEdge(p->edgeToPoint);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(wp->HasAvailableEdge(e->Id));
        EXPECT_EQ(p->pointId, e->endNode->Id());
        picked.insert(e->Id);
    }
    EXPECT_EQ(picked.size(), 4u);
}

TEST_F(WPManagerTest, PointsOnOneRoadGoStraightToTheTarget) {
    Point("a", 0, 0);
    Point("b", 4, 0);
    Point("c", 4, 4);
    Road("a", "b");
    Road("b", "c", Dir::UNI);
    Road("c", "a", Dir::UNI, true);
    Build();
    struct Case {
        const char* name;
        PathPoint from;
        PathPoint to;
    };
    // The first case drives from x = 3.2 back to x = 0.8, against the direction of its own edge.
    // The second goes from x = 1.2 to x = 0.4, with the target named on the opposite edge. The
    // third goes down a road that is one-way up. Each time the route is the target alone, with no
    // detour through a waypoint.
    for (const Case& c : {Case{"same edge", On("a", "b", 0.8f), On("a", "b", 0.2f)},
                          Case{"reverse edge", On("a", "b", 0.3f), On("b", "a", 0.9f)},
                          Case{"against a one-way road", On("b", "c", 0.9f), On("b", "c", 0.1f)}}) {
        SCOPED_TRACE(c.name);
        const auto route = Route(c.from, c.to);
        ASSERT_TRUE(route.has_value());
        EXPECT_EQ(*route, std::vector<PathPoint>{c.to});
    }
}

TEST_F(WPManagerTest, RoutesRunBetweenTheSplicedEndsAndRestoreTheGraph) {
    //  d --- c
    //  |     ^ one-way up
    //  a --- b
    Point("a", 0, 0);
    Point("b", 4, 0);
    Point("c", 4, 4);
    Point("d", 0, 4);
    Road("a", "b");
    Road("b", "c", Dir::UNI);
    Road("c", "d");
    Road("d", "a", Dir::BI, true);
    Build();
    // A search splices its two ends into the graph and has to take them out again. This copy of
    // each node's edges, order included, is what the graph must match afterwards.
    std::map<Node*, std::vector<Edge*>> before;
    for (Node* n : wp->graph().GetNodes())
        before[n] = n->edgeList;

    // From the middle of b->c (one-way up) to the middle of a->d: forward to c, then d.
    const PathPoint from = On("b", "c", 0.5f);
    const PathPoint to = On("a", "d", 0.5f);
    auto route = Route(from, to);
    ASSERT_TRUE(route.has_value());
    // Two waypoints and the target; the starting point itself is not part of a route.
    ASSERT_EQ(route->size(), 3u);
    EXPECT_EQ((*route)[0], PathPoint({4, 4, 0}, N("c")->Id(), from.edgeToPoint))
        << "first real node: start's edge";
    EXPECT_EQ((*route)[1], PathPoint({0, 4, 0}, N("d")->Id(), E("c", "d")->Id));
    EXPECT_EQ((*route)[2].point, to.point);
    EXPECT_EQ((*route)[2].edgeToPoint, to.edgeToPoint) << "last point: the target's edge";

    // Leftover edges would offer later searches roads that do not exist, and leftover costs or
    // cameFrom links could mislead them, so both must be gone.
    for (Node* n : wp->graph().GetNodes()) {
        EXPECT_EQ(n->edgeList, before[n]);
        EXPECT_FALSE(n->f || n->g || n->h || n->cameFrom);
    }

    // Behind a one-way road: from a->b heading to b->c's start; a start on a two-way road may
    // leave either way.
    route = Route(On("a", "b", 0.25f), On("b", "c", 0.75f));
    // The target's road can be entered only at b, so b comes first although the start could also
    // leave through a.
    ASSERT_TRUE(route.has_value());
    EXPECT_EQ(route->front().pointId, N("b")->Id());
}

TEST_F(WPManagerTest, RoutesFollowTheNetworkAsItChangesBetweenSearches) {
    BuildTwoWaySquare();
    // The start is at (0.4, 0) and the target at (4, 3.6). Through b the way is 3.6 + 3.6 = 7.2,
    // through a, d and c it is 0.4 + 4 + 4 + 0.4 = 8.8, so b wins until it is moved.
    const PathPoint from = On("a", "b", 0.1f);
    const PathPoint to = On("b", "c", 0.9f);
    auto route = Route(from, to);
    ASSERT_TRUE(route.has_value());
    EXPECT_EQ(route->front().pointId, N("b")->Id());

    // b dragged far down, as in the editor: the way round through d and c is cheaper now, and
    // the points carry the waypoints' new places.
    N("b")->gameObject()->transform()->SetPosition({4, -30, 0});
    route = Route(from, to);
    ASSERT_TRUE(route.has_value());
    EXPECT_EQ(route->front().pointId, N("a")->Id());
    N("b")->gameObject()->transform()->SetLocalPosition({4, 0.5f, 0});
    route = Route(from, to);
    ASSERT_TRUE(route.has_value());
    EXPECT_EQ(route->front(), PathPoint({4, 0.5f, 0}, N("b")->Id(), from.edgeToPoint));
    // The whole network moved with its parent object.
    wp->transform()->SetPosition({10, 0, 0});
    // The two ends are worked out again because the roads have moved by 10; b, at local x = 4, now
    // stands at x = 14.
    route = Route(On("a", "b", 0.1f), On("b", "c", 0.9f));
    ASSERT_TRUE(route.has_value());
    EXPECT_EQ(route->front().point, Vector3(14, 0.5f, 0));

    // A road added after the first searches is driven at once.
    Engine::GameObject* e = scene.CreateGameObject("e", wp->transform());
    // Under a parent standing at x = 10, the local position (2, 2) is (12, 2) in the world, the
    // point the route must show below.
    e->transform()->SetLocalPosition({2, 2, 0});
    wp->graph().AddNode(e);
    wp->graph().AddEdge(N("a")->gameObject(), e, false);
    wp->graph().AddEdge(e, N("c")->gameObject(), false);
    Node* en = wp->graph().FindNode(std::to_string(e->GetInstanceID()));
    const Edge* ae = N("a")->GetEdgeToNode(en);
    ASSERT_NE(ae, nullptr);
    // The start lies halfway along the new one-way edge from a to e, so the only way on is to e,
    // then to c, then to the target on c-d.
    route = Route(PathPoint(Vector3::Lerp(N("a")->GetPosition(), en->GetPosition(), 0.5f), en->Id(), ae->Id),
                  On("c", "d", 0.1f));
    ASSERT_TRUE(route.has_value());
    ASSERT_EQ(route->size(), 3u);
    EXPECT_EQ(route->at(0), PathPoint({12, 2, 0}, en->Id(), ae->Id));
    EXPECT_EQ(route->at(1).pointId, N("c")->Id());

    // A search of the graph's own nodes left unrestored: the next route is the same, and the
    // restore after it clears what that search wrote.
    AStarPathfinder direct;
    ASSERT_TRUE(direct.EvaluatePath(N("a"), N("c")).has_value());
    // Proves that the direct search really left its costs on the nodes; without it the loop below
    // could pass with nothing to clear.
    ASSERT_TRUE(N("c")->g.has_value());
    Route(On("d", "a", 0.9f), On("c", "d", 0.1f));
    for (Node* n : wp->graph().GetNodes())
        EXPECT_FALSE(n->f || n->g || n->h || n->cameFrom);

    // A waypoint whose object is gone reads as standing at the origin, now and in the oracle.
    Engine::Object::DestroyImmediate(e);
    Route(On("d", "a", 0.9f), On("c", "d", 0.1f));
}

// The route in steps, as vehicles ask it, against a fresh search of the network as it stands.
void ExpectFreshRoute(WPManager& wp, const PathPoint& from, const PathPoint& to) {
    // A failed ASSERT in here ends only this helper, and the calling test carries on with its next
    // comparison.
    std::vector<RouteStep> steps;
    const bool found = wp.EvaluateRoute(from, to, steps);
    const auto fresh = RoadOracle::Manager(wp.graph()).EvaluatePath(from, to);
    ASSERT_EQ(found, fresh.has_value());
    // When there is no route, the list of steps must be empty as well as the answer false.
    ASSERT_EQ(steps.size(), found ? fresh->size() : 0u);
    for (size_t k = 0; k < steps.size(); ++k) {
        EXPECT_EQ(steps[k].point, (*fresh)[k].point) << "point " << k;
        EXPECT_EQ(steps[k].edge->Id, (*fresh)[k].edgeToPoint) << "point " << k;
        // Converting a step back must give the full path point, including the id of the waypoint
        // it heads for, which the two checks above do not cover.
        EXPECT_EQ(wp.ToPathPoint(steps[k]), (*fresh)[k]) << "point " << k;
    }
}

TEST_F(WPManagerTest, RoutesNeverDriveToWhereAWaypointUsedToBe) {
    BuildTwoWaySquare();
    // The van stands outside the network, so moving it must leave the routes alone. The transforms
    // of b and c are taken now because N looks names up under the network, and b is later moved
    // into a block and then destroyed.
    Engine::Transform* van = scene.CreateGameObject("van")->transform();
    Engine::Transform* b = N("b")->gameObject()->transform();
    Engine::Transform* c = N("c")->gameObject()->transform();
    // These two points are worked out once and keep their original coordinates through all the
    // changes. That is fine for the comparison, since manager and oracle get the same input.
    const PathPoint from = On("a", "b", 0.1f);
    const PathPoint to = On("b", "c", 0.9f);
    int token = 0;
    struct Step {
        const char* change;
        std::function<void()> make;
    };
    // The steps build on each other: each one changes the network as the steps before it left it,
    // so their order is part of the test.
    const std::vector<Step> steps = {
        {"nothing yet", [] {}},
        {"a van drives",
         [&] {
             van->SetPosition({1, 1, 0});
         }},
        {"b dragged far down",
         [&] {
             b->SetPosition({4, -30, 0});
         }},
        {"b put back by its local position",
         [&] {
             b->SetLocalPosition({4, 0.5f, 0});
         }},
        {"the whole network moved",
         [&] {
             wp->transform()->SetPosition({10, 0, 0});
         }},
        {"b moved under a block of its own",
         [&] {
             Engine::GameObject* block = scene.CreateGameObject("block", wp->transform());
             b->SetParent(block->transform(), true);
         }},
        {"that block moved",
         [&] {
             // Only the parent moves here. The local position of b stays as it was, so the change
             // has to be noticed through the parent.
             b->parent()->SetPosition({0, -20, 0});
         }},
        {"c moved, then somebody else listens to it",
         [&] {
             c->SetLocalPosition({4, 6, 0});
             // The watch comes after the move, so the route request that follows finds c already
             // taken by another listener. The move in the next step must then be noticed without a
             // notice of the manager's own.
             ASSERT_TRUE(c->WatchNextChange([](void*) {}, &token));
         }},
        {"c moved while somebody else listens",
         [&] {
             c->SetLocalPosition({4, 60, 0});
         }},
        {"c moved again, with nobody else listening now",
         [&] {
             c->SetLocalPosition({4, 5, 0});
         }},
        {"b destroyed: it reads as standing at the origin",
         [&] { Engine::Object::DestroyImmediate(b->gameObject()); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.make();
        ExpectFreshRoute(*wp, from, to);
        ExpectFreshRoute(*wp, to, from);
        // Unlike the other two requests, this one takes its ends from the current positions of c,
        // d and a. It does not need b, so it still works after b is destroyed.
        ExpectFreshRoute(*wp, On("c", "d", 0.5f), On("d", "a", 0.5f));
    }
    // The watch is tied to the address of a local variable, while c belongs to a scene that
    // outlives this test body, so it is withdrawn before the variable goes away.
    c->CancelChangeNotice(&token);
}

TEST_F(WPManagerTest, RoutesFollowRoadsAddedAndDistrictsOpenedBetweenSearches) {
    Point("a", 0, 0);
    Point("b", 4, 0);
    Point("c", 8, 0);
    Point("far", 20, 20);
    Road("a", "b", Dir::BI, true);
    Road("b", "c");
    Build();
    ExpectFreshRoute(*wp, On("a", "b", 0.5f), On("b", "c", 0.5f));  // the copy is made

    // A district opens: its roads take orders from now on; a route to one is what a fresh
    // search gives.
    wp->AddAvailableZone(Zone({{6, -1}, {9, -1}, {9, 1}, {6, 1}}));
    // The first zone starts at x = 6 and holds c at 8 but not b at 4. The second starts at 3 and
    // holds both, which opens the road in its two directions.
    ASSERT_EQ(wp->availableEdges().size(), 0u) << "only b-c's end is inside";
    wp->AddAvailableZone(Zone({{3, -1}, {9, -1}, {9, 1}, {3, 1}}));
    ASSERT_EQ(wp->availableEdges().size(), 2u);
    Engine::Random::InitState(3);
    // Only b->c and c->b are open, so the order lies on one of them whichever is drawn.
    const auto order = wp->GetRandomPoint();
    ASSERT_TRUE(order.has_value());
    ExpectFreshRoute(*wp, On("a", "b", 0.2f), *order);

    // Roads to and from a waypoint that had none, and that waypoint added a second time (the
    // second node cannot listen to the transform the first listens to, and is compared
    // instead): the first still follows it when it moves.
    Engine::GameObject* far = N("far")->gameObject();
    wp->graph().AddEdge(N("c")->gameObject(), far, false);
    wp->graph().AddEdge(far, N("c")->gameObject(), false);
    Node* twin = wp->graph().AddNode(far);
    // Adding the same object again makes a second node, while the lookup by id still finds the
    // first one.
    ASSERT_NE(twin, N("far"));
    Edge* cf = N("c")->GetEdgeToNode(N("far"));
    ASSERT_NE(cf, nullptr);
    // Halfway between (8, 0) and (20, 20), that is (14, 10). It stays there when far is moved to
    // (8, 3) below, and both searches are given this same point.
    const PathPoint onNewRoad(Vector3::Lerp(N("c")->GetPosition(), N("far")->GetPosition(), 0.5f),
                              N("far")->Id(), cf->Id);
    ExpectFreshRoute(*wp, On("a", "b", 0.2f), onNewRoad);
    far->transform()->SetPosition({8, 3, 0});
    ExpectFreshRoute(*wp, On("a", "b", 0.2f), onNewRoad);
    ExpectFreshRoute(*wp, onNewRoad, On("a", "b", 0.2f));

    // A waypoint spliced in as a route end leaves the graph at the restore, with the roads
    // into it: the copy is made again without it.
    const size_t nodes = wp->graph().GetNodes().size();
    // The node handed in here is the existing one for far, not a new one, so clearing the
    // temporary nodes takes it out for good and the count falls by one.
    wp->graph().InsertTempNode(N("far"), E("b", "c"), false);
    wp->graph().RemoveAndClearTempNodes();
    ASSERT_EQ(wp->graph().GetNodes().size(), nodes - 1);
    ExpectFreshRoute(*wp, On("a", "b", 0.2f), On("b", "c", 0.6f));
    ExpectFreshRoute(*wp, On("b", "c", 0.6f), On("a", "b", 0.2f));

    // A search of the graph's own nodes left unrestored: the request splices its ends into
    // the graph instead, and answers the same steps.
    AStarPathfinder direct;
    ASSERT_TRUE(direct.EvaluatePath(N("a"), N("c")).has_value());
    // Makes sure the graph really is in the unrestored state before the request, as otherwise the
    // last check would prove nothing.
    ASSERT_TRUE(wp->graph().HasPendingRestore());
    ExpectFreshRoute(*wp, On("a", "b", 0.2f), onNewRoad);
    EXPECT_FALSE(wp->graph().HasPendingRestore());
}

TEST_F(WPManagerTest, UnreachableAndUnknownRoadsAnswerNone) {
    Point("a", 0, 0);
    Point("b", 4, 0);
    Point("c", 8, 0);
    Point("x", 0, 8);
    Point("y", 4, 8);
    Road("a", "b", Dir::UNI, true);
    Road("c", "b", Dir::UNI);
    Road("x", "y");
    Build();
    {
        Engine::LogCapture log;
        // The road x-y shares no waypoint with the others, so nothing connects the two ends.
        EXPECT_FALSE(Route(On("a", "b", 0.5f), On("x", "y", 0.5f)).has_value());
        // The start can only go on to b, and no edge leaves b. The target's road can be entered
        // only from c, which cannot be reached.
        EXPECT_FALSE(Route(On("a", "b", 0.5f), On("c", "b", 0.5f)).has_value()) << "behind a one-way road";
        EXPECT_TRUE(log.entries().empty()) << "no route is not worth a line";
    }
    Engine::LogCapture log;
    // A point on an edge id that the graph does not know. It is tried once as the start and once
    // as the target, and each try must log one warning.
    const PathPoint stray({1, 1, 0}, "1", "not-an-edge");
    // The manager is called directly rather than through Route, so the oracle does not run and the
    // two warnings counted below come from the manager alone.
    EXPECT_FALSE(wp->EvaluatePath(stray, On("x", "y", 0.5f)).has_value());
    EXPECT_FALSE(wp->EvaluatePath(On("x", "y", 0.5f), stray).has_value());
    EXPECT_EQ(
        log.Lines(Engine::LogLevel::Warning),
        (std::vector<std::string>(2, "WPManager.EvaluatePath: no road edge \"not-an-edge\", no route")));
}

}  // namespace
