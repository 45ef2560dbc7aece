/*
 * Exercises the waypoint link tools from a node's own neighbour list through to the saved road
 * list. Waypoints hold one-sided lists of neighbours; the links component turns those lists into
 * two-ended link records, copies them into the manager, and can write them back into the nodes.
 * What gets drawn is checked through the line list that DebugUtils records. That list and the
 * selection query are static, so they outlive a test's scene and have to be reset around the
 * tests. The last two tests check the circle and arrow geometry without any scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Log/Log.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "game/Core/Utils/DebugUtils.h"
#include "game/Map/Graphs/DebugLinks.h"
#include "game/Map/Graphs/DebugNode.h"
#include "game/Map/Graphs/WPManager.h"

using namespace Olvan::Map;
using Engine::Color;
using Engine::Vector3;
using Olvan::Core::Utils::DebugUtils;
using Dir = Link::Direction;

namespace {

// Compares the four channels exactly, without a tolerance. That works here because the expected
// colours are made of plain 0 and 1 values.
bool SameColor(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// A parent "Roads" with DebugLinks and a few waypoints under it, plus a manager to save into.
class DebugToolsTest : public ::testing::Test {
  protected:
    // Lines are cleared before anything is built, so the counts in a test start from zero. The
    // manager is wired in by hand because saving and restoring go through this field.
    DebugToolsTest() {
        DebugUtils::ClearLines();
        manager = scene.CreateGameObject("Manager")->AddComponent<WPManager>();
        roads = scene.CreateGameObject("Roads");
        links = roads->AddComponent<DebugLinks>();
        links->wpManager = manager;
    }
    // The body runs before the members are destroyed, so the static query, which holds a reference
    // to an object of this scene, is dropped while the scene still exists.
    ~DebugToolsTest() override {
        DebugNode::SetSelectionQuery(nullptr);
        DebugUtils::ClearLines();
    }

    // Builds a waypoint with the marker image and label that its state changes write to. Without a
    // parent it goes under "Roads", where the links component finds it. The position is local, so
    // a node placed at (10, 10) under a parent at (-60, 0) ends up at (-50, 10).
    DebugNode* Add(const std::string& name, float x, float y, bool spawn = false,
                   Engine::Transform* parent = nullptr) {
        Engine::GameObject* go = scene.CreateGameObject(name, parent ? parent : roads->transform());
        go->transform()->SetLocalPosition({x, y, 0});
        auto* node = go->AddComponent<DebugNode>();
        node->isSpawn = spawn;
        Engine::GameObject* marker = scene.CreateGameObject<Engine::RectTransform>("Marker", go->transform());
        node->image = marker->AddComponent<Engine::Image>();
        node->text = scene.CreateGameObject<Engine::RectTransform>("Label", go->transform())
                         ->AddComponent<Engine::Text>();
        return node;
    }
    // Makes the given node the first selected one. Passing null still installs a query, one that
    // answers null, while the destructor removes the query itself.
    void Select(DebugNode* first) {
        Engine::Ref<Engine::GameObject> go = first ? first->gameObject() : nullptr;
        DebugNode::SetSelectionQuery([go] { return go.Get(); });
    }
    // Keeps list order, so comparisons also check the order in which neighbours were added. An
    // entry whose node was destroyed shows up as "(gone)" and fails the comparison instead of
    // being dereferenced.
    static std::vector<std::string> NamesOf(const std::vector<Engine::Ref<DebugNode>>& nodes) {
        std::vector<std::string> out;
        for (const auto& n : nodes)
            out.push_back(n ? n->gameObject()->name : "(gone)");
        return out;
    }
    // Renders the road list as short strings in list order: "a<>b*" is a two-way road from a to b
    // with the spawn flag, "b>a" a one-way road from b to a. Both ends must still exist, since
    // their names are read without a check.
    std::vector<std::string> LinkTexts() const {
        std::vector<std::string> out;
        for (const Link& l : links->links)
            out.push_back(l.node1->name + (l.dir == Dir::BI ? "<>" : ">") + l.node2->name +
                          (l.isSpawn ? "*" : ""));
        return out;
    }

    // The runtime is declared before the scene because the scene is built from it, and members are
    // destroyed in reverse order. The raw pointers below refer to objects created in that scene.
    Engine::Runtime runtime;
    Engine::Scene scene{runtime, "Map"};
    WPManager* manager = nullptr;
    Engine::GameObject* roads = nullptr;
    DebugLinks* links = nullptr;
};

using Names = std::vector<std::string>;

// Children are taken in the order they were created. The a-b pair is met from a, so b's matching
// entry adds no second road. The spawn mark needs both ends to be spawns, so b-c lacks it. For the
// last pair c comes before d but does not list it, so the road is first met from d and reads
// "d<>c", two-way although one node alone lists the other.
TEST_F(DebugToolsTest, LinkedPairsGiveOneTwoWayRoadFromTheNodeMetFirst) {
    DebugNode* a = Add("a", 0, 0, true);
    DebugNode* b = Add("b", 10, 0, true);
    DebugNode* c = Add("c", 20, 0, false);
    DebugNode* d = Add("d", 30, 0, false);
    // Mutual a-b (both spawn), mutual b-c (one spawn end), and d listing c one-sidedly.
    a->AddLink(b);
    b->AddLink(a);
    b->AddLink(c);
    c->AddLink(b);
    d->AddLink(c);
    links->UpdateLinksFromChildren();
    EXPECT_EQ(LinkTexts(), (Names{"a<>b*", "b<>c", "d<>c"}));

    // Running it again starts from an empty list rather than appending.
    links->UpdateLinksFromChildren();
    EXPECT_EQ(links->links.size(), 3u);
}

// The duplicate, the node itself and null are turned away before anything is drawn, so four calls
// leave one neighbour and one line. Linking is one-sided: b does not learn about a.
TEST_F(DebugToolsTest, AddLinkKeepsEachNodeOnceNeverItselfAndDrawsRedLines) {
    DebugNode* a = Add("a", 0, 0);
    DebugNode* b = Add("b", 3, 4);
    a->AddLink(b);
    a->AddLink(b);
    a->AddLink(a);
    a->AddLink(nullptr);
    EXPECT_EQ(NamesOf(a->nodes), (Names{"b"}));
    EXPECT_TRUE(a->HasLink(b));
    EXPECT_FALSE(b->HasLink(a));
    // Only the one real addition drew the node's links.
    ASSERT_EQ(DebugUtils::Lines().size(), 1u);
    EXPECT_EQ(DebugUtils::Lines()[0].from, Vector3(0, 0, 0));
    EXPECT_EQ(DebugUtils::Lines()[0].to, Vector3(3, 4, 0));
    EXPECT_TRUE(SameColor(DebugUtils::Lines()[0].color, Color{1, 0, 0, 1}));

    // The second removal finds nothing to remove and must leave the list as it is.
    a->RemoveLink(b);
    a->RemoveLink(b);
    EXPECT_TRUE(a->nodes.empty());
}

// Runs with the default radius: 99.9 is inside, exactly 100 is not. The node "deep" lies at (-50,
// 10), about 51 away, and is found although it sits under another waypoint, while "hidden" is
// close but inactive and is left out. The existing neighbour stays first and is not added twice;
// the others follow in hierarchy order.
TEST_F(DebugToolsTest, NearestLinksAreStrictlyInsideTheRadiusOverTheWholeActiveSubtree) {
    DebugNode* a = Add("a", 0, 0);
    DebugNode* near = Add("near", 99.9f, 0);
    Add("edge", 0, 100);
    DebugNode* group = Add("group", -60, 0);
    DebugNode* deep = Add("deep", 10, 10, false, group->transform());  // local offset: (-50, 10)
    DebugNode* hidden = Add("hidden", 1, 1);
    hidden->gameObject()->SetActive(false);
    DebugNode* already = Add("already", 5, 0);
    a->AddLink(already);

    a->AddNearestLinks();
    EXPECT_EQ(NamesOf(a->nodes), (Names{"already", "near", "group", "deep"}));
    EXPECT_FALSE(near->HasLink(a));  // one-sided until UpdateLinks
    (void)deep;
}

TEST_F(DebugToolsTest, UpdateLinksActsOnlyForTheFirstSelectedNodeUnlessForced) {
    DebugNode* a = Add("a", 0, 0);
    DebugNode* b = Add("b", 10, 0);
    DebugNode* c = Add("c", 20, 0);
    a->editMode = true;
    a->AddLink(b);
    c->AddLink(a);  // one-sided: a does not list c

    // Nothing is selected yet, so this call must leave edit mode, the neighbours and the parent's
    // road list untouched.
    a->UpdateLinks();
    EXPECT_TRUE(a->editMode);
    EXPECT_FALSE(b->HasLink(a));
    EXPECT_TRUE(links->links.empty());

    // Once a is the first selected node, the same call ends edit mode, gives b the link back and
    // rebuilds the parent's list. The one-sided entry in c is dropped rather than completed,
    // because a does not list c.
    Select(a);
    a->UpdateLinks();
    EXPECT_FALSE(a->editMode);
    EXPECT_TRUE(b->HasLink(a));
    EXPECT_FALSE(c->HasLink(a));
    EXPECT_EQ(LinkTexts(), (Names{"a<>b"}));

    // Forced without the parent: links become mutual, nothing else is touched.
    Select(nullptr);
    // The first argument lets c act although nothing is selected; the second keeps the parent out
    // of it. The road list is emptied beforehand so that a rebuild would show.
    c->AddLink(b);
    links->links.clear();
    c->UpdateLinks(true, false);
    EXPECT_TRUE(b->HasLink(c));
    EXPECT_TRUE(links->links.empty());
}

// The two kinds of broken link end differently: an entry that is not returned is removed quietly,
// while an entry for a destroyed node also logs an error. The error names c, the node that held
// the entry. The road list is rebuilt in the same call, so no separate update is needed.
TEST_F(DebugToolsTest, RemoveBrokenLinksKeepsMutualLinksAndReportsDeletedNodes) {
    DebugNode* a = Add("a", 0, 0);
    DebugNode* b = Add("b", 10, 0);
    DebugNode* c = Add("c", 20, 0);
    DebugNode* gone = Add("gone", 30, 0);
    a->AddLink(b);
    b->AddLink(a);  // mutual: kept
    a->AddLink(c);  // c does not list a: removed
    c->AddLink(gone);
    gone->AddLink(c);
    Engine::Object::DestroyImmediate(gone->gameObject());

    // Capturing starts after the node is destroyed, so the log holds what the clean-up itself
    // reports.
    Engine::LogCapture log;
    links->RemoveBrokenLinksFromChildren();
    EXPECT_EQ(NamesOf(a->nodes), (Names{"b"}));
    EXPECT_TRUE(c->nodes.empty());
    EXPECT_EQ(log.Lines(Engine::LogLevel::Error), (Names{"Broken link in node: c"}));
    EXPECT_EQ(LinkTexts(), (Names{"a<>b"}));
}

TEST_F(DebugToolsTest, SavedLinksRestoreAndBecomeEachNodesLinks) {
    DebugNode* a = Add("a", 0, 0);
    DebugNode* b = Add("b", 10, 0);
    DebugNode* c = Add("c", 20, 0);
    // The links are written by hand, one of each direction, so that direction and spawn flag can
    // both be seen to survive saving and restoring.
    links->links = {Link{b->gameObject(), a->gameObject(), Dir::UNI, false},
                    Link{a->gameObject(), c->gameObject(), Dir::BI, true}};
    links->SaveLinks();
    links->links.clear();
    links->RestoreSavedLinks();
    EXPECT_EQ(LinkTexts(), (Names{"b>a", "a<>c*"}));
    ASSERT_EQ(manager->links.size(), 2u);

    // The manager keeps its own copy.
    links->links.pop_back();
    EXPECT_EQ(manager->links.size(), 2u);
    links->RestoreSavedLinks();

    a->AddLink(b);  // stale, replaced below
    // Neighbour lists are rebuilt from the roads, and direction plays no part: the one-way road
    // from b to a still makes a list b. Roads are taken in order, which puts b before c in a's
    // list.
    links->UpdateChildrenNodeLinks();
    EXPECT_EQ(NamesOf(a->nodes), (Names{"b", "c"}));
    EXPECT_EQ(NamesOf(b->nodes), (Names{"a"}));
    EXPECT_EQ(NamesOf(c->nodes), (Names{"a"}));
    // Here c is the second end of its road, so the search has to look at both ends. Null matches
    // nothing, not even as a missing end.
    EXPECT_EQ(links->GetAllConnectedLinks(c->gameObject()).size(), 1u);
    EXPECT_TRUE(links->GetAllConnectedLinks(nullptr).empty());
}

TEST_F(DebugToolsTest, InitEmptyLinksOnlyLinksNodesWithoutLinks) {
    DebugNode* a = Add("a", 0, 0);
    DebugNode* b = Add("b", 5, 0);
    DebugNode* far = Add("far", 50, 0);
    DebugNode* c = Add("c", 52, 0);
    // With a radius of 10 the nodes form two groups: a and b are 5 apart, far and c are 2 apart,
    // and the groups are at least 45 apart.
    for (DebugNode* n : {a, b, far, c})
        n->autoSelectionRadius = 10;
    far->AddLink(a);  // not empty: left to the designer
    // Nodes a and c start empty and pick up b and far, which link back. The entry far already had
    // for a is kept although a does not return it, so this path does not clear one-sided links,
    // and it still gives the road "far<>a".
    links->InitEmptyLinks();
    EXPECT_EQ(NamesOf(a->nodes), (Names{"b"}));
    EXPECT_EQ(NamesOf(b->nodes), (Names{"a"}));
    EXPECT_EQ(NamesOf(far->nodes), (Names{"a", "c"}));  // c linked back to it
    EXPECT_EQ(LinkTexts(), (Names{"a<>b", "far<>a", "far<>c"}));

    // Nothing empty: the list is left as it is.
    links->links.clear();
    links->InitEmptyLinks();
    EXPECT_TRUE(links->links.empty());
}

TEST_F(DebugToolsTest, MarkersShowStatesAndHideWithTheToggle) {
    // Normal is white with zero alpha, so the marker is there but cannot be seen. The value 7
    // matches none of the listed states and must fall back to opaque white.
    const struct {
        DebugNodeState state;
        Color color;
    } cases[] = {{DebugNodeState::Normal, {1, 1, 1, 0}},
                 {DebugNodeState::Selected, {0, 1, 0, 1}},
                 {DebugNodeState::Linked, {0, 0, 1, 1}},
                 {static_cast<DebugNodeState>(7), {1, 1, 1, 1}}};
    DebugNode* a = Add("a", 0, 0);
    DebugNode* b = Add("b", 10, 0);
    DebugNode* c = Add("c", 20, 0);
    for (const auto& k : cases) {
        a->SetState(k.state);
        EXPECT_TRUE(SameColor(a->image->color, k.color)) << static_cast<int>(k.state);
    }

    a->AddLink(b);
    // The node itself becomes Selected and its neighbours Linked; c is not a neighbour and keeps
    // its state. Resetting through a also clears b.
    a->HighlightLinks();
    EXPECT_EQ(a->state(), DebugNodeState::Selected);
    EXPECT_EQ(b->state(), DebugNodeState::Linked);
    EXPECT_EQ(c->state(), DebugNodeState::Normal);
    a->ResetHighlight();
    EXPECT_EQ(b->state(), DebugNodeState::Normal);
    EXPECT_TRUE(SameColor(b->image->color, Color{1, 1, 1, 0}));

    // Highlighted again so that the toggle has something to clear. Switching on resets the states
    // and shows the markers; switching off hides them, including c's, which has no links.
    a->HighlightLinks();
    links->ToggleDebug();
    EXPECT_TRUE(links->debugToggle());
    EXPECT_EQ(a->state(), DebugNodeState::Normal);
    EXPECT_TRUE(a->image->gameObject()->activeSelf());
    links->ToggleDebug();
    EXPECT_FALSE(a->image->gameObject()->activeSelf());
    EXPECT_FALSE(c->image->gameObject()->activeSelf());

    // Editing a value names the label after the object and clears the highlight.
    b->SetState(DebugNodeState::Linked);
    b->OnValidate();
    EXPECT_EQ(b->text->text(), "b");
    EXPECT_EQ(b->state(), DebugNodeState::Normal);
}

TEST_F(DebugToolsTest, SelectedNodesLinkToTheFirstSelectedInEditMode) {
    DebugNode* a = Add("a", 0, 0);
    DebugNode* b = Add("b", 10, 0);
    // The call is made on b, but the link goes into the list of a, the first selected node, and
    // that happens once a is in edit mode.
    Select(a);
    b->OnDrawGizmosSelected();
    EXPECT_TRUE(a->nodes.empty());
    a->editMode = true;
    b->OnDrawGizmosSelected();
    EXPECT_EQ(NamesOf(a->nodes), (Names{"b"}));

    // The first selected node draws its links and its radius: 1 line + 20 pieces.
    DebugUtils::ClearLines();
    // The lines are cleared just before because adding the link drew one too. After the radius is
    // toggled off, the link line alone is left.
    a->OnDrawGizmosSelected();
    EXPECT_EQ(DebugUtils::Lines().size(), 21u);
    a->ToggleSelectionRadius();
    DebugUtils::ClearLines();
    a->DrawGizmos();
    EXPECT_EQ(DebugUtils::Lines().size(), 1u);
}

TEST_F(DebugToolsTest, DrawLinesColoursByDirectionAndSkipsMissingEnds) {
    DebugNode* a = Add("a", 0, 0);
    DebugNode* b = Add("b", 10, 0);
    DebugNode* gone = Add("gone", 20, 0);
    links->links = {Link{a->gameObject(), b->gameObject(), Dir::UNI, false},
                    Link{b->gameObject(), a->gameObject(), Dir::BI, false},
                    Link{a->gameObject(), gone->gameObject(), Dir::BI, false}};
    // Destroying the node after the links are made leaves the third link with a missing end. Three
    // links therefore give two lines, in list order: green for the one-way road, blue for the
    // two-way one.
    Engine::Object::DestroyImmediate(gone->gameObject());
    links->DrawLines();
    ASSERT_EQ(DebugUtils::Lines().size(), 2u);
    EXPECT_TRUE(SameColor(DebugUtils::Lines()[0].color, Color{0, 1, 0, 1}));
    EXPECT_TRUE(SameColor(DebugUtils::Lines()[1].color, Color{0, 0, 1, 1}));
}

TEST(DebugUtilsTest, CircleIsTwentyPiecesAroundTheCentreInItsPlane) {
    DebugUtils::ClearLines();
    // The centre is off the origin on all three axes, so a circle that ignored any part of it
    // would fail. The first piece starts on the +x side, at 5 + 100 = 105.
    const Vector3 centre{5, -3, 2};
    DebugUtils::DrawCircle(centre, 100, Color{1, 0, 1, 1});
    const auto& lines = DebugUtils::Lines();
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines.front().from, Vector3(105, -3, 2));
    // Distances get a tolerance because the points are computed in floats. The z values are
    // compared exactly, as the circle must stay in the plane of its centre.
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_NEAR(Vector3::Distance(lines[i].from, centre), 100.0f, 1e-3f);
        EXPECT_EQ(lines[i].from.z, 2.0f);
        EXPECT_EQ(lines[i].to.z, 2.0f);
        if (i > 0) {
            EXPECT_NEAR(Vector3::Distance(lines[i].from, lines[i - 1].to), 0.0f, 1e-3f);
        }
    }
    EXPECT_NEAR(Vector3::Distance(lines.back().to, lines.front().from), 0.0f, 1e-3f);
    DebugUtils::ClearLines();
    // The last argument is the number of pieces, and zero must draw nothing at all.
    DebugUtils::DrawCircle(centre, 1, Color{}, 0);
    EXPECT_TRUE(DebugUtils::Lines().empty());
}

TEST(DebugUtilsTest, ArrowHeadPointsBackAtTheGivenAngle) {
    // The up vector is the axis the head opens around. For a line along x, world up puts the rays
    // at z of about ±17 (50 × sin 20°), out of the map, while the view axis keeps them at z = 0.
    // In the last case the line runs along up itself, and the head must still open.
    const struct {
        Vector3 from, to, up;
        bool inMapPlane;
    } cases[] = {
        {{0, 0, 0}, {100, 0, 0}, Vector3::up(), false},  // flat line, world up: head stands out of the map
        {{0, 0, 0}, {100, 0, 0}, Vector3::forward(), true},  // view axis as up: head in the map
        {{3, 4, 0}, {-20, 9, 0}, Vector3::forward(), true},
        {{0, 0, 0}, {0, 50, 0}, Vector3::up(), false},  // along the world up itself
    };
    for (const auto& k : cases) {
        DebugUtils::ClearLines();
        DebugUtils::DrawGizmoArrow(k.from, k.to, Color::green(), 50, 20, k.up);
        const auto& lines = DebugUtils::Lines();
        ASSERT_EQ(lines.size(), 3u);
        const Vector3 back = (k.from - k.to).normalized();
        for (size_t i = 1; i < 3; ++i) {
            EXPECT_EQ(lines[i].from, k.to);
            EXPECT_EQ(lines[i].kind, DebugUtils::LineKind::Gizmo);
            const Vector3 ray = lines[i].to - lines[i].from;
            EXPECT_NEAR(ray.magnitude(), 50.0f, 1e-3f);
            EXPECT_NEAR(Vector3::Dot(ray.normalized(), back), std::cos(20.0f * 3.14159265f / 180.0f), 1e-4f);
            if (k.inMapPlane) {
                EXPECT_NEAR(ray.z, 0.0f, 1e-3f);
            } else {
                EXPECT_GT(std::fabs(ray.z), 1.0f);
            }
        }
        // The two rays sit on either side of the line.
        EXPECT_GT(Vector3::Distance(lines[1].to, lines[2].to), 1.0f);
    }
    DebugUtils::ClearLines();
    DebugUtils::DrawArrow({1, 1, 0}, {1, 1, 0}, Color::green());
    EXPECT_EQ(DebugUtils::Lines().size(), 1u);  // nowhere to point: the line only
    // These two tests use no fixture, so they empty the static line list themselves.
    DebugUtils::ClearLines();
}

}  // namespace
