#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Core/Time.h"
#include "engine/Render/TrailRenderer.h"

using namespace Engine;

namespace {

// A long drive: points age out at the front every frame while new ones join at the back.
// Whenever it is read, the trail holds exactly the young points, oldest first, one apart, and
// a trail given room up front never moves to a bigger buffer.
TEST(TrailRendererRing, LongDrivesKeepTheYoungPointsInOrderWithoutGrowing) {
    Runtime runtime;
    Scene scene{runtime, "Test"};
    auto* trail = scene.CreateGameObject("Van")->AddComponent<TrailRenderer>();
    trail->time = 0.35f;
    trail->minVertexDistance = 0.5f;
    trail->ReservePoints(8);
    const TrailRenderer::Point* buffer = trail->points().data();
    for (int frame = 1; frame <= 300; ++frame) {
        trail->transform()->SetPosition({static_cast<float>(frame), 0.0f, 0.0f});
        runtime.loop().Step(0.1f);
        if (frame % 7 != 0)
            continue;  // read now and then: reading must not change what is kept
        const int count = trail->positionCount();
        const auto& points = trail->points();
        ASSERT_EQ(static_cast<int>(points.size()), count);
        ASSERT_EQ(count, 4) << "frame " << frame;  // 0.35 s of 0.1 s frames, and the head
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(points[i].position.x, static_cast<float>(frame - 3 + static_cast<int>(i)));
            EXPECT_LE(Time::time() - points[i].birthTime, trail->time + 1e-6);
        }
    }
    EXPECT_EQ(trail->points().data(), buffer);

    trail->emitting = false;
    runtime.loop().Step(1.0f);
    EXPECT_EQ(trail->positionCount(), 0) << "old points still go while not emitting";
    EXPECT_TRUE(trail->points().empty());
}

// Closer than minVertexDistance to the point before it, the head follows the object; farther,
// a new head starts. The same after the trail starts over (switched off and on).
TEST(TrailRendererRing, TheHeadFollowsUntilFarEnoughFromThePointBeforeIt) {
    Runtime runtime;
    Scene scene{runtime, "Test"};
    auto* trail = scene.CreateGameObject("Van")->AddComponent<TrailRenderer>();
    trail->time = 100.0f;
    trail->minVertexDistance = 0.1f;
    auto drive = [&](std::initializer_list<float> xs) {
        for (float x : xs) {
            trail->transform()->SetPosition({x, 0.0f, 0.0f});
            runtime.loop().Step(0.1f);
        }
        std::vector<float> kept;
        for (const auto& p : trail->points())
            kept.push_back(p.position.x);
        return kept;
    };
    EXPECT_EQ(drive({0.0f, 0.04f, 0.08f, 0.12f, 0.16f, 0.5f}),
              (std::vector<float>{0.0f, 0.08f, 0.16f, 0.5f}));
    trail->SetEnabled(false);
    trail->SetEnabled(true);
    EXPECT_EQ(drive({5.0f, 5.04f, 5.08f}), (std::vector<float>{5.0f, 5.08f}));
}

}  // namespace
