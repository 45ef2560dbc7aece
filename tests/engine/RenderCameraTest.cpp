/*
 * Checks how an orthographic camera converts between screen pixels and world points, and how the
 * main camera is chosen. The fixture sets the screen size first, then places a camera at (2, 3,
 * -10); most expected values follow from 1920 pixels showing 10 world units. Screen y runs down
 * while world y runs up, and the z of a screen point is the distance in front of the camera.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Screen.h"

using namespace Engine;

namespace {

class RenderCamera : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        camera = scene.CreateGameObject("Main Camera")->AddComponent<Camera>();
        camera->orthographicSize = 5.0f;
        camera->transform()->SetPosition({2.0f, 3.0f, -10.0f});
    }
    // The scene is built from the runtime, so the runtime must be declared first and is destroyed
    // last.
    Runtime runtime;
    Scene scene{runtime, "Test"};
    Camera* camera = nullptr;
};

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(RenderCamera, ScreenToWorldUsesTopLeftPixelsAndHalfHeightSize) {
    EXPECT_FLOAT_EQ(camera->aspect(), 1080.0f / 1920.0f);
    // Centre of the screen, 10 in front of the camera, is the camera's spot on the map plane.
    ExpectNear(camera->ScreenToWorldPoint({540, 960, 10}), {2, 3, 0});
    // Top-left corner: half a height up, half a width left.
    ExpectNear(camera->ScreenToWorldPoint({0, 0, 10}), {2 - 5 * 0.5625f, 8, 0});
    // Depth 0 lands on the camera's own plane, z = -10.
    ExpectNear(camera->ScreenToWorldPoint({1080, 1920, 0}), {2 + 5 * 0.5625f, -2, -10});
    ExpectNear(camera->WorldToScreenPoint({2, 8, 0}), {540, 0, 10});
}

TEST_F(RenderCamera, ConversionsRoundTripEvenWhenTurnedAndZoomed) {
    const Vector3 screens[] = {{0, 0, 10}, {1080, 1920, 10}, {123.5f, 1700, 10}, {-50, 2500, 3}};
    for (float angle : {0.0f, 90.0f, 33.0f}) {
        for (float size : {5.0f, 0.75f, 40.0f}) {
            camera->transform()->SetEulerAngles({0, 0, angle});
            camera->orthographicSize = size;
            for (const Vector3& s : screens) {
                Vector3 world = camera->ScreenToWorldPoint(s);
                // The tolerance is in pixels: at size 0.75 one unit is 1280 pixels, which
                // magnifies small rounding errors in the world point.
                ExpectNear(camera->WorldToScreenPoint(world), s, 2e-2f);
            }
        }
    }
}

TEST_F(RenderCamera, ScreenMovementMapsToWorldWithYFlipped) {
    // 192 pixels * 10 units / 1920 pixels = 1 unit; a movement ignores the camera's position.
    Vector2 d = camera->ScreenToWorldVector({192, 192});
    EXPECT_NEAR(d.x, 1.0f, 1e-4f);
    EXPECT_NEAR(d.y, -1.0f, 1e-4f);
}

TEST_F(RenderCamera, ZeroSizeNeverGivesInfinities) {
    camera->orthographicSize = 0.0f;
    Vector3 s = camera->WorldToScreenPoint({5, 5, 0});
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
}

TEST_F(RenderCamera, MainIsTheFirstActiveMarkedCamera) {
    EXPECT_EQ(Camera::main(), camera);
    Camera* other = scene.CreateGameObject("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera);
    camera->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), other);
    other->isMainCamera = false;
    EXPECT_EQ(Camera::main(), other) << "with none marked, any active camera will do";
    Object::DestroyImmediate(other->gameObject());
    // The first camera still exists, but its object is inactive, so it does not count.
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
