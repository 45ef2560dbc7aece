/*
 * Checks which renderers the runtime's render list holds and in what order, and the geometry that
 * sprites, lines and trails work out from their settings and transform. Renderers enter the list
 * by being created in the scene and are never added by hand; the tests change order, enabled state
 * or active state and read the list again. The trail tests depend on stepping the loop, since
 * points are recorded and dropped as time passes, while sprite corners and line points are read
 * without a step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Core/Time.h"
#include "engine/Render/LineRenderer.h"
#include "engine/Render/RenderList.h"
#include "engine/Render/SpriteRenderer.h"
#include "engine/Render/TrailRenderer.h"

using namespace Engine;

namespace {

class RenderRenderers : public ::testing::Test {
  protected:
    SpriteRenderer* Sprite(const char* name, int order) {
        auto* r = scene.CreateGameObject(name)->AddComponent<SpriteRenderer>();
        r->SetSortingOrder(order);
        return r;
    }
    // Returned by value, so a result stays as it was when renderers change afterwards.
    std::vector<Renderer*> Listed() { return runtime.Get<RenderList>().renderers(); }
    Runtime runtime;
    Scene scene{runtime, "Test"};
};

TEST_F(RenderRenderers, ListIsSortedByOrderThenCreationAndHoldsOnlyVisibleOnes) {
    SpriteRenderer* a = Sprite("A", 2);
    SpriteRenderer* b = Sprite("B", 0);
    SpriteRenderer* c = Sprite("C", 2);
    SpriteRenderer* d = Sprite("D", -1);
    // A and C share order 2, so the earlier created A comes first.
    EXPECT_EQ(Listed(), (std::vector<Renderer*>{d, b, a, c}));

    a->SetSortingOrder(-5);
    EXPECT_EQ(Listed(), (std::vector<Renderer*>{a, d, b, c}));

    // The two ways of hiding: B through its object, C through the component itself. Either one
    // takes the renderer off the list.
    b->gameObject()->SetActive(false);
    c->SetEnabled(false);
    EXPECT_EQ(Listed(), (std::vector<Renderer*>{a, d}));
    EXPECT_FALSE(b->isVisible());

    b->gameObject()->SetActive(true);
    Object::Destroy(d->gameObject());
    // Destroy is followed by a step before the list is read; DestroyImmediate, used further down,
    // needs none.
    runtime.loop().Step(0.016f);
    EXPECT_EQ(Listed(), (std::vector<Renderer*>{a, b}));
}

// Renderers coming and going and changing order in every mix, between and across reads of
// the list: it must always be the visible ones sorted by order, then creation. Read every
// round, or seldom, as a headless run never reads it: then most renderers wait to be merged
// and leave from the middle of the waiting ones.
TEST_F(RenderRenderers, ListStaysSortedThroughChurn) {
    // With 40 the list is read at rounds 39, 79 and so on up to 279, and the changes of the last
    // 20 rounds are still unread when the destruction starts.
    for (const int readEvery : {1, 40}) {
        SCOPED_TRACE(readEvery);
        std::vector<SpriteRenderer*> all;
        for (int i = 0; i < 60; ++i)
            all.push_back(Sprite("R", i % 5));
        // Seeded anew for each pass, so both make the same changes and differ only in how often
        // they read.
        std::mt19937 random(7);
        auto expected = [&] {
            std::vector<Renderer*> out;
            for (SpriteRenderer* r : all)
                if (r->isVisible())
                    out.push_back(r);
            // The input is in creation order and a stable sort keeps it among equal orders, which
            // gives the tie rule without a second key.
            std::stable_sort(out.begin(), out.end(), [](const Renderer* a, const Renderer* b) {
                return a->sortingOrder() < b->sortingOrder();
            });
            return out;
        };
        for (int round = 0; round < 300; ++round) {
            const int changes = static_cast<int>(random() % 6);
            for (int c = 0; c < changes; ++c) {
                SpriteRenderer* r = all[random() % all.size()];
                switch (random() % 4) {
                    case 0:
                        r->SetEnabled(!r->enabled());
                        break;
                    case 1:
                        r->gameObject()->SetActive(!r->gameObject()->activeSelf());
                        break;
                    default:
                        // The cast comes before the subtraction because the generator's result is
                        // unsigned: 0 - 1 would wrap instead of giving -1. Orders run from -1 to
                        // 5.
                        r->SetSortingOrder(static_cast<int>(random() % 7) - 1);
                        break;
                }
            }
            if (round % readEvery == readEvery - 1) {
                ASSERT_EQ(Listed(), expected()) << "round " << round;
            }
        }
        // Both passes share the fixture's scene, so the second must start from an empty list.
        for (SpriteRenderer* r : all)
            Object::DestroyImmediate(r->gameObject());
        EXPECT_TRUE(Listed().empty());
    }
}

TEST_F(RenderRenderers, SpriteCornersFollowPivotSizeAndTransform) {
    SpriteRenderer* r = Sprite("Van", 0);
    EXPECT_FALSE(r->GetWorldCorners(nullptr)) << "no sprite and no size draws nothing";
    r->SetSprite(Sprite::Create("Van", "van.png", 200, 100, 100.0f, {0.0f, 0.0f}));
    r->transform()->SetPosition({1, 1, 0});
    r->transform()->SetLocalScale({2, 2, 1});
    Vector3 corners[4];
    ASSERT_TRUE(r->GetWorldCorners(corners));
    EXPECT_EQ(corners[0], (Vector3{1, 1, 0}));
    // 200x100 px at 100 px a unit is 2x1 units, doubled by the scale to 4x2. With the pivot at the
    // lower corner that reaches (1 + 4, 1 + 2).
    EXPECT_EQ(corners[2], (Vector3{5, 3, 0}));
    r->SetSize({1, 1});
    ASSERT_TRUE(r->GetWorldCorners(corners));
    // The set size replaces the sprite's own but is still scaled: 1 * 2 = 2 units from (1, 1).
    EXPECT_EQ(corners[2], (Vector3{3, 3, 0}));
}

TEST_F(RenderRenderers, LinePointsInLocalSpaceFollowTheObject) {
    auto* line = scene.CreateGameObject("Route")->AddComponent<LineRenderer>();
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}};
    line->SetPositions(points);
    line->SetUseWorldSpace(false);
    line->transform()->SetPosition({10, 0, 0});
    EXPECT_EQ(line->GetWorldPosition(2), (Vector3{11, 2, 0}));
    line->SetPosition(7, {9, 9, 9});  // ignored
    EXPECT_EQ(line->GetPosition(7), Vector3{});
    line->SetPositionCount(5);
    // Growing from 3 points to 5 repeats the last one rather than filling with zeros.
    EXPECT_EQ(line->GetPosition(4), (Vector3{1, 2, 0}));
    line->SetPositionCount(-3);
    EXPECT_EQ(line->positionCount(), 0);
    line->SetWidths(1.0f, 0.0f);
    line->SetWidthMultiplier(0.5f);
    // Halfway from 1 to 0 is 0.5, times the multiplier 0.5.
    EXPECT_FLOAT_EQ(line->WidthAt(0.5f), 0.25f);
}

TEST_F(RenderRenderers, TrailRecordsMovementAndForgetsOldPoints) {
    auto* trail = scene.CreateGameObject("Scooter")->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.1f;
    for (int i = 0; i < 10; ++i) {
        trail->transform()->SetPosition({i * 1.0f, 0, 0});
        runtime.loop().Step(0.1f);
    }
    // Points live half a second: the last five steps (and the head) are left.
    ASSERT_GE(trail->positionCount(), 5);
    // The point at x = 4 is just 0.5 s old by now, so rounding decides whether it is still there;
    // hence 5 or 6 points and a front of at least 4.
    ASSERT_LE(trail->positionCount(), 6);
    EXPECT_EQ(trail->points().back().position, (Vector3{9, 0, 0}));
    EXPECT_GE(trail->points().front().position.x, 4.0f);

    // Standing still, the trail shrinks to the object itself.
    for (int i = 0; i < 10; ++i)
        runtime.loop().Step(0.1f);
    EXPECT_EQ(trail->positionCount(), 1);

    trail->time = 0.0f;
    trail->transform()->SetPosition({20, 0, 0});
    runtime.loop().Step(0.1f);
    EXPECT_EQ(trail->positionCount(), 0) << "a lifetime of 0 draws nothing";
}

TEST_F(RenderRenderers, TrailStopsAgingWhenTheGameIsPaused) {
    auto* trail = scene.CreateGameObject("Scooter")->AddComponent<TrailRenderer>();
    trail->time = 0.3f;
    trail->transform()->SetPosition({0, 0, 0});
    runtime.loop().Step(0.1f);
    trail->transform()->SetPosition({1, 0, 0});
    runtime.loop().Step(0.1f);
    Time::SetTimeScale(0.0f);
    // Two seconds of steps against a lifetime of 0.3 s: unless the age follows the scaled time,
    // the first point would be gone.
    for (int i = 0; i < 20; ++i)
        runtime.loop().Step(0.1f);
    EXPECT_EQ(trail->positionCount(), 2);
    Time::SetTimeScale(1.0f);
}

}  // namespace
