/*
 * Checks how pushed touches, mouse moves and key changes turn into fingers, gestures and per-frame
 * key states. A test pushes events into the InputSystem, runs a frame with Step, then reads the
 * outcome from the system, from the static Input queries or from the Gesture helpers. Gestures
 * measure the change since the frame before, so a test of movement needs one Step for the press
 * and another for the move.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Input/Gesture.h"
#include "engine/Input/Input.h"
#include "engine/Input/InputSystem.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Screen.h"

using namespace Engine;

namespace {

class InputModel : public ::testing::Test {
  protected:
    // The mirrored positions, the world movement and the drag lengths below are worked out for
    // this size, whose centre is (540, 960).
    void SetUp() override { Screen::SetSize(1080, 1920); }
    void Step() { runtime.loop().Step(0.016f); }
    std::vector<const Finger*> Fingers() {
        std::vector<const Finger*> out;
        input.GetFingers(out);
        return out;
    }
    // Members are built in this order, and both scene and input need a finished runtime.
    Runtime runtime;
    Scene scene{runtime, "Test"};
    InputSystem& input = runtime.Get<InputSystem>();
};

TEST_F(InputModel, FingerLifecycleAcrossFrames) {
    input.PushTouch(7, {100, 100}, true);
    Step();
    const Finger* f = input.FindFinger(7);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->wentDown);
    EXPECT_EQ(f->lastScreenPosition, (Vector2{100, 100}));

    input.PushTouch(7, {130, 90}, true);
    Step();
    f = input.FindFinger(7);
    EXPECT_FALSE(f->wentDown);
    // Movement since the last frame: 130 - 100 and 90 - 100. The start position stays where the
    // touch began.
    EXPECT_EQ(f->screenDelta(), (Vector2{30, -10}));
    EXPECT_EQ(f->startScreenPosition, (Vector2{100, 100}));

    input.PushTouch(7, {140, 90}, false);
    Step();
    f = input.FindFinger(7);
    ASSERT_NE(f, nullptr) << "listed on the frame it lifts";
    EXPECT_TRUE(f->wentUp);
    EXPECT_TRUE(Fingers().empty()) << "but gestures leave it out";
    // A lifted finger stays listed for one frame so that its wentUp can be read; the next frame
    // drops it.
    Step();
    EXPECT_EQ(input.FindFinger(7), nullptr);

    // Down and up between two frames: one finger that did both this frame.
    input.PushTouch(8, {5, 5}, true);
    input.PushTouch(8, {5, 5}, false);
    Step();
    f = input.FindFinger(8);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->wentDown && f->wentUp);
}

TEST_F(InputModel, PinchScaleAndCentreOfTwoFingers) {
    input.PushTouch(1, {500, 1000}, true);
    input.PushTouch(2, {600, 1000}, true);
    Step();
    EXPECT_FLOAT_EQ(Gesture::PinchScale(Fingers()), 1.0f);
    EXPECT_EQ(Gesture::ScreenCenter(Fingers()), (Vector2{550, 1000}));

    input.PushTouch(1, {450, 1000}, true);
    input.PushTouch(2, {650, 1000}, true);
    Step();
    // The gap between the fingers grew from 100 to 200 pixels in this frame, hence 2. Going back
    // to 100 then gives 0.5, as the scale is per frame and not since the press.
    EXPECT_FLOAT_EQ(Gesture::PinchScale(Fingers()), 2.0f);
    EXPECT_EQ(Gesture::ScreenCenter(Fingers()), (Vector2{550, 1000}));

    input.PushTouch(1, {500, 1000}, true);
    input.PushTouch(2, {600, 1000}, true);
    Step();
    EXPECT_FLOAT_EQ(Gesture::PinchScale(Fingers()), 0.5f);

    input.PushTouch(2, {600, 1000}, false);
    Step();
    EXPECT_FLOAT_EQ(Gesture::PinchScale(Fingers()), 1.0f) << "one finger is no pinch";
}

TEST_F(InputModel, WorldMovementOfTheFingersCentre) {
    auto* cam = scene.CreateGameObject("Camera")->AddComponent<Camera>();
    cam->orthographicSize = 5.0f;  // 192 pixels per unit on a 1920-high screen
    input.PushTouch(1, {100, 100}, true);
    Step();
    input.PushTouch(1, {292, 484}, true);
    Step();
    // The finger moved by (192, 384) pixels, which is 1 and 2 units at 192 pixels per unit. Screen
    // y grows downwards and world y upwards, so the y part turns negative.
    Vector3 d = Gesture::WorldDelta(Fingers(), cam);
    EXPECT_NEAR(d.x, 1.0f, 1e-4f);
    EXPECT_NEAR(d.y, -2.0f, 1e-4f);
    EXPECT_EQ(Gesture::WorldDelta(Fingers(), nullptr), Vector3{});
}

TEST_F(InputModel, CtrlAddsAFingerMirroredAboutTheScreenCentre) {
    input.PushMouse({300, 500}, true);
    Step();
    EXPECT_EQ(Fingers().size(), 1u);
    EXPECT_TRUE(input.FindFinger(Finger::MouseId)->wentDown);

    input.PushKey(KeyCode::LeftControl, true);
    Step();
    const Finger* mirror = input.FindFinger(Finger::MirrorId);
    ASSERT_NE(mirror, nullptr);
    EXPECT_TRUE(mirror->wentDown);
    // The mouse point reflected through the centre: 1080 - 300 and 1920 - 500. The midpoint of the
    // two fingers is therefore the screen centre.
    EXPECT_EQ(mirror->screenPosition, (Vector2{780, 1420}));
    EXPECT_EQ(Gesture::ScreenCenter(Fingers()), (Vector2{540, 960}));

    // Dragging the mouse away from the centre spreads both fingers: a pinch out.
    input.PushMouse({240, 960 - (960 - 500) * 2}, true);
    // The y above comes to 40, so the mouse moves from (300, 500) to (240, 40).
    Step();
    EXPECT_GT(Gesture::PinchScale(Fingers()), 1.5f);

    input.PushKey(KeyCode::LeftControl, false);
    Step();
    EXPECT_TRUE(input.FindFinger(Finger::MirrorId)->wentUp);
    EXPECT_EQ(Fingers().size(), 1u);

    // Ctrl without the button makes no fingers.
    input.PushMouse({240, 40}, false);
    input.PushKey(KeyCode::RightControl, true);
    // The first frame still lists the fingers as lifted; only after the second can the list be
    // empty.
    Step();
    Step();
    EXPECT_TRUE(input.fingers().empty());
}

TEST_F(InputModel, ACtrlDragPinchesByHowFarItMovesNotByHowNearTheCentreItStarts) {
    // Half the short side of a 1080 x 1920 screen is 540 px. Press, drag in ten steps, and
    // multiply the frames' pinch scales, as the zoom sees them.
    struct Case {
        // The drag is the whole way from the press, in pixels; scale is the expected product over
        // its ten frames.
        Vector2 press, drag;
        float scale;
    };
    // Moving inwards by half the short side gives the reciprocal of moving outwards by it.
    const float third = 1.0f / InputSystem::DragPinchPerHalfScreen;
    const Case cases[] = {
        {{340, 960}, {-540, 0}, InputSystem::DragPinchPerHalfScreen},  // outwards, half the screen
        {{340, 960}, {540, 0}, third},                                 // inwards, across the centre
        {{340, 960}, {-270, 0}, std::sqrt(InputSystem::DragPinchPerHalfScreen)},
        {{340, 960}, {0, 300}, 1.0f},                                  // across the pinch: none
        {{540, 960}, {540, 0}, InputSystem::DragPinchPerHalfScreen},   // from the very centre
        {{540, 1410}, {0, 540}, InputSystem::DragPinchPerHalfScreen},  // downwards
        {{550, 960}, {100, 0}, std::pow(InputSystem::DragPinchPerHalfScreen, 100.0f / 540.0f)},
    };
    for (const Case& c : cases) {
        input.PushKey(KeyCode::LeftControl, true);
        input.PushMouse(c.press, true);
        Step();
        float scale = 1.0f;
        for (int i = 1; i <= 10; ++i) {
            // Each position is taken from the press point, so the last step lands exactly on press
            // + drag.
            input.PushMouse(c.press + c.drag * (static_cast<float>(i) / 10.0f), true);
            Step();
            // Scales multiply across frames: a 540 pixel outward drag moves 54 pixels a frame,
            // each giving the constant to the power 0.1, and ten of those make the constant
            // itself.
            scale *= Gesture::PinchScale(Fingers());
        }
        EXPECT_NEAR(scale, c.scale, c.scale * 1e-3f) << "press " << c.press.x << "," << c.press.y;
        input.PushMouse(c.press + c.drag, false);
        input.PushKey(KeyCode::LeftControl, false);
        // Two frames, so that the lifted fingers are gone before the next case presses again.
        Step();
        Step();
    }
}

TEST_F(InputModel, KeysAndPointerThisFrame) {
    input.PushKey(KeyCode::Space, true);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::P));
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space)) << "down only on the first frame";
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));

    // Pressed and released between frames still counts as pressed this frame.
    input.PushKey(KeyCode::F2, true);
    input.PushKey(KeyCode::F2, false);
    input.PushMouse({10, 20}, true);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F2));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::F2));
    // GetKey tells the state after all of the frame's events, while the down and up queries report
    // that a change happened at all.
    EXPECT_FALSE(Input::GetKey(KeyCode::F2));
    EXPECT_EQ(Input::mousePosition(), (Vector2{10, 20}));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(1));

    // Space and the mouse button are still held here; releasing them shows up as ordinary key and
    // finger ups in the next frame.
    input.ReleaseAll();
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(input.FindFinger(Finger::MouseId)->wentUp);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

}  // namespace
