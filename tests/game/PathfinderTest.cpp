/*
 * Builds small road graphs by hand and checks the routes, costs and search fields that
 * AStarPathfinder produces on them. Waypoints are scene objects added to the newest graph and
 * joined by one-way edges, and most routes go through Search, which runs a second, plain
 * implementation on the same nodes and compares the results. Both searches work on the same Node
 * objects, which carry f, g, h and cameFrom, so the fields have to be cleared between two runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "game/Map/Graphs/Graph.h"
#include "game/Map/Graphs/Pathfinders/AStarPathfinder.h"
#include "support/RoadOracle.h"

using namespace Olvan::Map;
using Engine::Vector3;

namespace {

class PathfinderTest : public ::testing::Test {
  protected:
    // A fresh small graph per case.
    Graph& NewGraph() {
        // The list keeps earlier graphs alive until the fixture ends. From here on Add, Connect
        // and Search work on the new one, because graph() returns the last entry.
        graphs.push_back(std::make_unique<Graph>());
        return *graphs.back();
    }
    Graph& graph() { return *graphs.back(); }
    Node* Add(float x, float y) {
        Engine::GameObject* go = scene.CreateGameObject("wp");
        go->transform()->SetPosition({x, y, 0.0f});
        return graph().AddNode(go);
    }
    Edge* Connect(Node* a, Node* b) {
        // The new edge is fetched as the last of GetEdges(), so this relies on AddEdge appending.
        // The road leads from a to b only.
        graph().AddEdge(a->gameObject(), b->gameObject(), false);
        return graph().GetEdges().back();
    }
    // Turns a route's point ids back into nodes of g. It dereferences the route unchecked, so
    // callers assert has_value() first. The start node is not part of a route.
    static std::vector<Node*> Nodes(const std::optional<std::vector<PathPoint>>& route, const Graph& g) {
        std::vector<Node*> nodes;
        for (const PathPoint& p : *route)
            nodes.push_back(g.FindNode(p.pointId));
        return nodes;
    }
    // The fast search and the plain-list one must agree on every route asked here.
    std::optional<std::vector<PathPoint>> Search(Node* from, Node* to) {
        // The fields are emptied after the first run so that the plain search does not start from
        // its costs. Comparing the optionals also tells "no route" from an empty route.
        auto fast = pathfinder.EvaluatePath(from, to);
        graph().RemoveAndClearTempNodes();
        auto plain = RoadOracle::EvaluatePath(from, to);
        RoadOracle::Manager(graph()).RemoveAndClearTempNodes();
        EXPECT_EQ(fast, plain);
        return fast;
    }

    // Members are destroyed in reverse order, so the graphs go before the scene whose objects
    // their nodes were made from, and the scene before its runtime.
    Engine::Runtime runtime;
    Engine::Scene scene{runtime, "Pathfinder"};
    // Starts with one null slot, which SetUp fills; graph() must not be used before that.
    std::vector<std::unique_ptr<Graph>> graphs{1};
    AStarPathfinder pathfinder;

    void SetUp() override { graphs.back() = std::make_unique<Graph>(); }
};

TEST_F(PathfinderTest, SameNodeIsAnEmptyRouteAndNullIsNone) {
    Node* a = Add(0, 0);
    auto route = Search(a, a);
    ASSERT_TRUE(route.has_value());
    EXPECT_TRUE(route->empty());
    EXPECT_FALSE(pathfinder.EvaluatePath(nullptr, a).has_value());
    EXPECT_FALSE(pathfinder.EvaluatePath(a, nullptr).has_value());
}

TEST_F(PathfinderTest, NoRouteWhenNothingLeadsThere) {
    Node* a = Add(0, 0);
    Node* b = Add(1, 0);
    Node* c = Add(2, 0);
    EXPECT_FALSE(Search(a, b).has_value()) << "a start without outgoing edges";
    Connect(a, b);
    Connect(c, b);  // one-way roads both pointing into b
    EXPECT_FALSE(Search(a, c).has_value());
    EXPECT_FALSE(Search(b, a).has_value());
}

TEST_F(PathfinderTest, SquaredCostsPreferManyShortSegmentsWhateverTheEdgeOrder) {
    for (bool directFirst : {true, false}) {
        SCOPED_TRACE(directFirst ? "direct edge first" : "direct edge last");
        NewGraph();
        // Costs are squared lengths: a-b-c costs 1 + 1 = 2 while the direct a-c costs 2 * 2 = 4.
        // Trying both insertion orders shows that the choice does not come from the edge list.
        Node* a = Add(0, 0);
        Node* b = Add(1, 0);
        Node* c = Add(2, 0);
        if (directFirst)
            Connect(a, c);
        Edge* ab = Connect(a, b);
        Edge* bc = Connect(b, c);
        if (!directFirst)
            Connect(a, c);
        auto route = Search(a, c);
        ASSERT_TRUE(route.has_value());
        ASSERT_EQ(route->size(), 2u);
        EXPECT_EQ((*route)[0], PathPoint({1, 0, 0}, b->Id(), ab->Id));
        EXPECT_EQ((*route)[1], PathPoint({2, 0, 0}, c->Id(), bc->Id));
        EXPECT_FLOAT_EQ(*c->g, 2.0f) << "1 + 1, not the direct 2 squared";
    }
}

TEST_F(PathfinderTest, EqualFGoesToTheNodeDiscoveredFirst) {
    // A diamond: both sides cost the same, so the side discovered first wins, and reaching
    // the destination again at equal cost changes nothing.
    for (bool upperFirst : {true, false}) {
        SCOPED_TRACE(upperFirst ? "upper side first" : "lower side first");
        NewGraph();
        // Each side has g = 1 + 1 = 2 and h = 2, so up and down tie at f = 4 and only the order of
        // the first two edges can decide.
        Node* s = Add(0, 0);
        Node* up = Add(1, 1);
        Node* down = Add(1, -1);
        Node* d = Add(2, 0);
        Connect(s, upperFirst ? up : down);
        Connect(s, upperFirst ? down : up);
        Connect(up, d);
        Connect(down, d);
        auto route = Search(s, d);
        ASSERT_TRUE(route.has_value());
        EXPECT_EQ(Nodes(route, graph()), (std::vector<Node*>{upperFirst ? up : down, d}));
    }
}

TEST_F(PathfinderTest, CheaperPredecessorReplacesButExpandedNodesStay) {
    // s -> d direct costs 16; s -> m -> d costs 4 + 4: d is found first directly, then
    // through m, and the later, cheaper way wins.
    Node* s = Add(0, 0);
    Node* m = Add(2, 0);
    Node* d = Add(4, 0);
    Connect(s, d);
    Connect(s, m);
    Connect(m, d);
    // Called directly instead of through Search, which would clear the fields before g and
    // cameFrom could be read.
    auto route = pathfinder.EvaluatePath(s, d);
    ASSERT_TRUE(route.has_value());
    EXPECT_EQ(d->cameFrom, m);
    EXPECT_FLOAT_EQ(*d->g, 8.0f);
    graph().RemoveAndClearTempNodes();
    for (Node* n : graph().GetNodes()) {
        EXPECT_FALSE(n->f || n->g || n->h || n->cameFrom) << "restore empties the search fields";
    }

    // p is expanded (g 25, from s) before r, whose road into p would cost only 12.5: the
    // squared heuristic overestimates, and an expanded node is never updated again.
    NewGraph();
    s = Add(0, 0);
    // p gets f = 25 + 25 = 50 and r gets 6.25 + 56.25 = 62.5, so p is expanded first. That puts u
    // at 50 + 50 = 100, so r is expanded before u and offers p the cheaper 6.25 + 6.25 = 12.5,
    // which must be refused.
    Node* p = Add(5, 0);
    Node* r = Add(2.5f, 0);
    Node* u = Add(5, 5);
    Node* t = Add(10, 0);
    Edge* sp = Connect(s, p);
    Connect(s, r);
    Connect(r, p);
    Connect(p, u);
    Connect(u, t);
    route = pathfinder.EvaluatePath(s, t);
    ASSERT_TRUE(route.has_value());
    EXPECT_EQ(p->cameFrom, s);
    EXPECT_FLOAT_EQ(*p->g, 25.0f);
    EXPECT_EQ(Nodes(route, graph()), (std::vector<Node*>{p, u, t}));
    EXPECT_EQ((*route)[0].edgeToPoint, sp->Id);
    EXPECT_TRUE(r->g.has_value()) << "r was reached";
    graph().RemoveAndClearTempNodes();
    EXPECT_EQ(Search(s, t), route);
}

TEST_F(PathfinderTest, LeftoverSearchFieldsDoNotChangeTheNextSearch) {
    Node* a = Add(0, 0);
    Node* b = Add(1, 0);
    Node* c = Add(1, 1);
    Node* d = Add(2, 1);
    Connect(a, b);
    Connect(b, c);
    Connect(a, c);
    Connect(c, d);
    Connect(b, d);
    // Three routes tie at cost 3: a-b-d (1 + 2), a-c-d (2 + 1) and a-b-c-d (1 + 1 + 1). A leftover
    // value could therefore easily tip the choice.
    const auto expected = Search(a, d);
    for (Node* n : graph().GetNodes()) {  // stale, misleading values from an earlier search
        // A g of -100 is below any real cost, so a search that compared against it would reject
        // each true predecessor. The cameFrom values even make d its own predecessor.
        n->g = -100.0f;
        n->f = -100.0f;
        n->h = 0.0f;
        n->cameFrom = d;
    }
    EXPECT_EQ(pathfinder.EvaluatePath(a, d), expected);
}

TEST_F(PathfinderTest, DistanceIsSquaredIn3D) {
    Node* a = Add(1, 2);
    // Add puts its nodes at z = 0, so the one with a height is made by hand. The offsets 3, 4 and
    // 2 give 29, with no square root taken.
    Engine::GameObject* go = scene.CreateGameObject("wp");
    go->transform()->SetPosition({4, 6, 2});
    Node* b = graph().AddNode(go);
    EXPECT_FLOAT_EQ(AStarPathfinder::EvaluateDistance(*a, *b), 9 + 16 + 4);
}

}  // namespace
