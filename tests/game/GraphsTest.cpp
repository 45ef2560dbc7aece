/*
 * Checks the road graph through its public calls: ids and lookups, random picks, and the splicing
 * of temporary route ends into a road. The fixture makes scene objects, turns them into nodes and
 * joins them with directed edges, so a two-way road is a pair of opposite edges. Tests that draw
 * from Engine::Random seed it first, which makes their draws repeatable. The splice test compares
 * the edge lists before and after to show that clearing the temporary nodes restores them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Log/Log.h"
#include "engine/Random/Random.h"
#include "game/Map/Graphs/DebugNode.h"
#include "game/Map/Graphs/Graph.h"
#include "game/Map/Graphs/WPManager.h"

using namespace Olvan::Map;
using Engine::GameObject;
using Engine::Vector3;

namespace {

class GraphsTest : public ::testing::Test {
  protected:
    GameObject* Waypoint(float x, float y) {
        GameObject* go = scene.CreateGameObject("wp" + std::to_string(objects.size()));
        go->transform()->SetPosition({x, y, 0.0f});
        objects.push_back(go);
        return go;
    }
    Node* Add(float x, float y) { return graph.AddNode(Waypoint(x, y)); }
    // Reads the new edge from the back of the list, so both ends must already be nodes: for
    // anything else AddEdge adds nothing and back() would give an older edge, or be undefined on
    // an empty list.
    Edge* Connect(Node* a, Node* b, bool spawn = false) {
        graph.AddEdge(a->gameObject(), b->gameObject(), spawn);
        return graph.GetEdges().back();
    }

    // The scene is built on the runtime, so the runtime comes first; members are destroyed in
    // reverse, so the graph goes before the scene whose objects its nodes refer to.
    Engine::Runtime runtime;
    Engine::Scene scene{runtime, "Graphs"};
    Graph graph;
    std::vector<GameObject*> objects;
};

TEST_F(GraphsTest, EdgeIdsAreFreshVersionFourUuids) {
    Node* a = Add(0, 0);
    Node* b = Add(1, 0);
    std::set<std::string> ids;
    // The fixed 4 is the UUID version, and the class [89ab] holds the two variant bits 10.
    const std::regex uuid("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    for (int i = 0; i < 200; ++i) {
        Edge* e = Connect(a, b);
        EXPECT_TRUE(std::regex_match(e->Id, uuid)) << e->Id;
        ids.insert(e->Id);
    }
    EXPECT_EQ(ids.size(), 200u);
}

TEST_F(GraphsTest, EdgeIdsDoNotDrawFromTheGameRandomSource) {
    Node* a = Add(0, 0);
    Node* b = Add(1, 0);
    // Seed 7 gives the expected first number; after seeding again and adding an edge, the next
    // draw must still be that number. A single draw taken for the id would shift it.
    Engine::Random::InitState(7);
    const uint32_t expected = Engine::Random::NextUInt();
    Engine::Random::InitState(7);
    Connect(a, b);
    EXPECT_EQ(Engine::Random::NextUInt(), expected);
}

TEST_F(GraphsTest, SameConnectionMeansSameIdOrExactReverse) {
    Node* a = Add(0, 0);
    Node* b = Add(1, 0);
    Node* c = Add(2, 0);
    Edge* ab = Connect(a, b);
    Edge* ba = Connect(b, a);
    Edge* ab2 = Connect(a, b);  // parallel road, same direction
    Edge* bc = Connect(b, c);
    EXPECT_NE(ab->Id, ba->Id);
    EXPECT_TRUE(ab->IsSameConnection(ab));
    EXPECT_TRUE(ab->IsSameConnection(ba));
    EXPECT_TRUE(ba->IsSameConnection(ab));
    EXPECT_FALSE(ab->IsSameConnection(ab2));
    EXPECT_TRUE(ab2->IsSameConnection(ba));
    EXPECT_FALSE(ab->IsSameConnection(bc));
    EXPECT_FALSE(ba->IsSameConnection(bc));
    EXPECT_FALSE(ab->IsSameConnection(nullptr));
}

TEST_F(GraphsTest, LookupsAnswerTheFirstMatchOrNone) {
    Node* a = Add(0, 0);
    Node* b = Add(1, 0);
    Node* again = graph.AddNode(a->gameObject());  // no duplicate check; the first one is found
    ASSERT_NE(again, a);
    EXPECT_EQ(graph.GetNodes().size(), 3u);
    EXPECT_EQ(graph.FindNode(a->Id()), a);
    EXPECT_EQ(graph.FindNode("12345678"), nullptr);
    // Ids are matched exactly: a leading space is enough to miss.
    EXPECT_EQ(graph.FindNode(" " + a->Id()), nullptr);

    Edge* ab = Connect(a, b);
    Edge* ab2 = Connect(a, b);
    EXPECT_EQ(a->edgeList, (std::vector<Edge*>{ab, ab2}));
    // Both nodes stand for the same object, and AddEdge gives the edges to the first one found.
    EXPECT_TRUE(again->edgeList.empty());
    EXPECT_EQ(graph.FindEdge(ab2->Id), ab2);
    EXPECT_EQ(graph.FindEdge("nope"), nullptr);
    EXPECT_EQ(a->GetEdgeToNode(b), ab);
    EXPECT_EQ(a->GetEdgeToNode(b->Id()), ab);
    EXPECT_EQ(a->GetEdge(ab2->Id), ab2);
    EXPECT_EQ(b->GetEdgeToNode(a), nullptr);
    EXPECT_FALSE(b->HasEdgeTo(a));

    // A scene object that is no node adds nothing, quietly.
    Engine::LogCapture log;
    graph.AddEdge(a->gameObject(), scene.CreateGameObject("stranger"), false);
    graph.AddEdge(nullptr, b->gameObject(), false);
    EXPECT_EQ(graph.GetEdges().size(), 2u);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(GraphsTest, NodeIdIsTheDecimalInstanceIdAndPositionIsLive) {
    GameObject* go = Waypoint(3, 4);
    Node* n = graph.AddNode(go);
    EXPECT_EQ(n->Id(), std::to_string(go->GetInstanceID()));
    EXPECT_FALSE(n->isTemp());
    go->transform()->SetPosition({5, 6, 1});
    EXPECT_EQ(n->GetPosition(), Vector3(5, 6, 1));
    EXPECT_TRUE(n->Equals(n));
    EXPECT_FALSE(n->Equals(nullptr));
}

TEST_F(GraphsTest, RandomPointLiesOnTheSegmentAndCoincidingEndsGiveThatPoint) {
    Node* a = Add(1, 2);
    Node* b = Add(5, 2);
    Node* same = Add(1, 2);
    Edge* ab = Connect(a, b);
    Edge* degenerate = Connect(a, same);
    Engine::Random::InitState(3);
    for (int i = 0; i < 100; ++i) {
        const Vector3 p = ab->GenerateRandomPoint();
        EXPECT_FLOAT_EQ(p.y, 2.0f);
        EXPECT_GE(p.x, 1.0f);
        EXPECT_LE(p.x, 5.0f);
        EXPECT_EQ(degenerate->GenerateRandomPoint(), Vector3(1, 2, 0));
    }
    EXPECT_FALSE(ab->IsPointOnEdge({3, 2, 0}));
}

TEST_F(GraphsTest, RandomEdgeCoversEveryEdgeAndNoneOnAnEmptyGraph) {
    EXPECT_EQ(graph.GetRandomEdge(), nullptr);
    Node* a = Add(0, 0);
    Node* b = Add(1, 0);
    Connect(a, b);
    Connect(b, a);
    Connect(a, b);
    std::set<Edge*> seen;
    Engine::Random::InitState(11);
    for (int i = 0; i < 300; ++i)
        seen.insert(graph.GetRandomEdge());
    // Two parallel edges and one reverse are three separate edges; with 300 draws each is
    // practically certain to turn up.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.count(nullptr), 0u);
}

TEST_F(GraphsTest, SpliceAddsTheEdgesTheRoadAllows) {
    struct Case {
        const char* name;
        bool twoWay;
        bool isStart;
    };
    for (const Case& c : {Case{"start on one-way", false, true}, Case{"start on two-way", true, true},
                          Case{"end on one-way", false, false}, Case{"end on two-way", true, false}}) {
        SCOPED_TRACE(c.name);
        Graph g;
        Node* a = g.AddNode(Waypoint(0, 0));
        Node* b = g.AddNode(Waypoint(2, 0));
        Node* other = g.AddNode(Waypoint(0, 5));
        // An unrelated edge out of a, which must survive both the splice and the clearing.
        g.AddEdge(a->gameObject(), other->gameObject(), false);
        g.AddEdge(a->gameObject(), b->gameObject(), false);
        Edge* ab = g.GetEdges().back();
        if (c.twoWay)
            g.AddEdge(b->gameObject(), a->gameObject(), false);
        // Copies, not references, since an end splice changes the lists themselves.
        const auto aBefore = a->edgeList;
        const auto bBefore = b->edgeList;

        Node temp("route-end", {1, 0, 0});
        g.InsertTempNode(&temp, ab, c.isStart);
        EXPECT_EQ(temp.tempSnappedEdgeId, ab->Id);
        EXPECT_TRUE(temp.isTemp());
        if (c.isStart) {
            // A route start needs ways out: on the road a to b it gets one edge to b, and on a
            // two-way road a second one back to a. Nodes a and b stay untouched.
            ASSERT_EQ(temp.edgeList.size(), c.twoWay ? 2u : 1u);
            EXPECT_EQ(temp.edgeList[0]->endNode, b);
            if (c.twoWay) {
                EXPECT_EQ(temp.edgeList[1]->endNode, a);
            }
            EXPECT_EQ(a->edgeList, aBefore);
            EXPECT_EQ(b->edgeList, bBefore);
        } else {
            EXPECT_TRUE(temp.edgeList.empty());
            // A route end needs ways in: a gains an edge to temp after its existing two, and b
            // gains one only if the road runs both ways.
            ASSERT_EQ(a->edgeList.size(), aBefore.size() + 1);
            EXPECT_EQ(a->edgeList.back()->endNode, &temp);
            EXPECT_EQ(b->edgeList.size(), bBefore.size() + (c.twoWay ? 1 : 0));
            if (c.twoWay) {
                EXPECT_EQ(b->edgeList.back()->endNode, &temp);
            }
        }
        for (Edge* e : temp.edgeList)
            EXPECT_EQ(g.FindEdge(e->Id), nullptr) << "temporary edges are never found";
        EXPECT_EQ(g.GetEdges().size(), c.twoWay ? 3u : 2u);

        // Clearing must come before temp leaves the loop body, as a and b may still hold edges
        // that end at it.
        g.RemoveAndClearTempNodes();
        EXPECT_EQ(a->edgeList, aBefore);
        EXPECT_EQ(b->edgeList, bBefore);
        EXPECT_EQ(g.GetNodes().size(), 3u);
    }
}

}  // namespace
