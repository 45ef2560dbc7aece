/*
 * Checks which points 2D colliders contain and which collider wins when several overlap. The shape
 * tests ask a collider directly through OverlapPoint, while the last test goes through the
 * runtime's Physics2D, which gathers the hits and orders them. The fixture's scene makes the
 * objects, so the tests hold plain pointers and free nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Render/CircleCollider2D.h"
#include "engine/Render/Physics2D.h"
#include "engine/Render/PolygonCollider2D.h"
#include "engine/Render/SpriteRenderer.h"

using namespace Engine;

namespace {

class RenderCollider : public ::testing::Test {
  protected:
    PolygonCollider2D* MakeU(const char* name) {
        // A "U": the notch between the arms is outside, so a convex test would get it wrong.
        const std::vector<Vector2> u = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
        auto* c = scene.CreateGameObject(name)->AddComponent<PolygonCollider2D>();
        c->SetPoints(u);
        return c;
    }
    Runtime runtime;
    Scene scene{runtime, "Test"};
};

TEST_F(RenderCollider, PointInConcaveOutline) {
    PolygonCollider2D* u = MakeU("U");
    struct Case {
        Vector2 p;
        bool inside;
    };
    const Case cases[] = {
        {{0.5f, 2.5f}, true},   {{2.5f, 2.5f}, true},  {{1.5f, 0.5f}, true},  // arms and base
        {{1.5f, 2.0f}, false},  {{1.5f, 3.5f}, false},                        // the notch, above it
        {{-0.1f, 1.0f}, false}, {{3.1f, 1.0f}, false}, {{1.5f, -0.1f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(u->OverlapPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST_F(RenderCollider, TransformAndOffsetAreApplied) {
    PolygonCollider2D* u = MakeU("U");
    GameObject* parent = scene.CreateGameObject("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    // The expected points below rely on the parent's shift of 10 being added to the child, whose
    // local position stays zero.
    u->transform()->SetParent(parent->transform(), false);
    u->transform()->SetLocalScale({2, 2, 1});
    // Scale applies first, then the turn, then the parent's shift: (0.5, 2.5) becomes (1, 5), then
    // (-5, 1), then (5, 1).
    u->transform()->SetLocalEulerAngles({0, 0, 90});
    // Local (x, y) lands at (10 - 2y, 2x): the left arm's tip (0.5, 2.5) is at (5, 1).
    EXPECT_TRUE(u->OverlapPoint({5, 1}));
    // The notch (1.5, 2) is at (6, 3).
    EXPECT_FALSE(u->OverlapPoint({6, 3}));
    u->offset = {100, 0};
    EXPECT_FALSE(u->OverlapPoint({5, 1}));
}

TEST_F(RenderCollider, SecondOutlineInsideMakesAHoleAndShortOutlinesHoldNothing) {
    auto* c = scene.CreateGameObject("Ring")->AddComponent<PolygonCollider2D>();
    c->SetPathCount(2);
    const std::vector<Vector2> outer = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    const std::vector<Vector2> inner = {{1, 1}, {3, 1}, {3, 3}, {1, 3}};
    c->SetPath(0, outer);
    c->SetPath(1, inner);
    EXPECT_TRUE(c->OverlapPoint({0.5f, 2}));
    // Both outlines run the same way round, so the hole comes from counting crossings: a ray going
    // right from (2, 2) crosses x = 3 and x = 4, an even number, which means outside.
    EXPECT_FALSE(c->OverlapPoint({2, 2}));
    c->SetPath(5, inner);  // out of range: ignored
    EXPECT_EQ(c->pathCount(), 2);
    const std::vector<Vector2> line = {{0, 0}, {4, 4}};
    c->SetPathCount(1);
    c->SetPath(0, line);
    // The point lies exactly on the line, yet two points enclose no area.
    EXPECT_FALSE(c->OverlapPoint({2, 2}));
}

TEST_F(RenderCollider, CircleGrowsWithTheLargerScale) {
    auto* c = scene.CreateGameObject("Tip")->AddComponent<CircleCollider2D>();
    c->transform()->SetPosition({1, 1, 0});
    c->transform()->SetLocalScale({3, -1, 1});
    // The default radius of 0.5 is multiplied by the larger scale by size, 3, with the sign
    // ignored. The circle about x = 1 therefore ends at x = 2.5, between the two points tested
    // below.
    EXPECT_FLOAT_EQ(c->worldRadius(), 1.5f);
    EXPECT_TRUE(c->OverlapPoint({2.4f, 1}));
    EXPECT_FALSE(c->OverlapPoint({2.6f, 1}));
}

TEST_F(RenderCollider, TopmostIsHighestSortingThenNearestThenNewest) {
    // Each circle covers the origin, so only sorting order, depth and age can decide between them.
    auto make = [&](const char* name, int order, float z) {
        GameObject* go = scene.CreateGameObject(name);
        go->transform()->SetPosition({0, 0, z});
        go->AddComponent<SpriteRenderer>()->SetSortingOrder(order);
        auto* c = go->AddComponent<CircleCollider2D>();
        c->radius = 1;
        return c;
    };
    Physics2D& physics = runtime.Get<Physics2D>();
    Collider2D* low = make("Low", 0, 0);
    Collider2D* high = make("High", 5, 0);
    EXPECT_EQ(physics.OverlapPoint({0, 0}), high);
    // Equal in order to High, but the smaller z is nearer and wins.
    Collider2D* nearer = make("Nearer", 5, -1);
    EXPECT_EQ(physics.OverlapPoint({0, 0}), nearer);
    Collider2D* newest = make("Newest", 5, -1);
    std::vector<Collider2D*> all;
    physics.OverlapPointAll({0, 0}, all);
    EXPECT_EQ(all, (std::vector<Collider2D*>{newest, nearer, high, low}));
    // A disabled collider and an inactive object both drop out of the query, which leaves High on
    // top again.
    newest->SetEnabled(false);
    nearer->gameObject()->SetActive(false);
    EXPECT_EQ(physics.OverlapPoint({0, 0}), high);
    EXPECT_EQ(physics.OverlapPoint({5, 5}), nullptr);
}

}  // namespace
