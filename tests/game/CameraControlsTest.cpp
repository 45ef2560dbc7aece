/*
 * Feeds touches and keys into a real input system, steps the engine loop and checks what the map
 * camera does: pinch zoom, one-finger pan, limits at the boundary and the debug keys for
 * districts. Input pushed by a test takes effect in the next Step, so a gesture is a series of
 * push and step, with the first frame setting the reference. The boundary component holds the zoom
 * and the permitted rectangle for the camera centre; the tests reach it through gestures or call
 * it directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/DI/Container.h"
#include "engine/Input/InputSystem.h"
#include "engine/Log/Log.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Screen.h"
#include "engine/UI/RectTransform.h"
#include "game/Core/Camera/Camera2DZoomController.h"
#include "game/Core/Camera/CameraBoundaryController.h"
#include "game/Core/Camera/CameraDragController.h"
#include "game/Core/Camera/CameraZoomInputController.h"
#include "game/Core/Events/EventManager.h"
#include "game/Map/Districts/DistrictType.h"
#include "game/Map/MapGameEvents.h"

using namespace Olvan::Core;
using Engine::Vector2;
using Engine::Vector3;
using Olvan::Map::Districts::DistrictType;

namespace {

// Bus listener that notes each request. On fills both vectors together, so seen[i] and senders[i]
// belong to the same event.
struct DistrictRequests {
    std::vector<DistrictType> seen;
    std::vector<Engine::Object*> senders;
    void On(Engine::Object* sender, Events::CustomEventArgs<DistrictType>* args) {
        // An event without arguments is noted as FIRST, a value the test does not expect, so a
        // lost payload shows up as a failure instead of a null access.
        seen.push_back(args ? args->Data : DistrictType::FIRST);
        senders.push_back(sender);
    }
};

// The map camera (orthographic size 5 on a 1080x1920 screen) with the four components, inside
// a boundary rectangle from (-20, -30) of 40 x 60.
class CameraControlsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Screen::SetSize(1080, 1920);
        scene.SetContainer(&container);
        container.Bind<Events::EventManager>().AsSingle();
        // From here to ReleaseWake the objects are put together. The boundary binding and the
        // public fields have to be in place before the release, since the components start out
        // from them.
        runtime.HoldWake();
        Engine::GameObject* area = scene.CreateGameObject<Engine::RectTransform>("CameraBoundaries");
        boundaryRect = static_cast<Engine::RectTransform*>(area->transform());
        boundaryRect->SetSizeDelta({40.0f, 60.0f});
        // The pivot in the middle spreads the size evenly around the position: half of 40 x 60
        // puts the lower corner at (-20, -30).
        boundaryRect->SetPivot({0.5f, 0.5f});
        container.Bind<Engine::RectTransform>("CameraBoundaries").FromInstance(boundaryRect);

        cameraObject = scene.CreateGameObject("Main Camera");
        cameraObject->transform()->SetPosition({0.0f, 0.0f, -10.0f});
        camera = cameraObject->AddComponent<Engine::Camera>();
        camera->orthographicSize = 5.0f;
        boundary = cameraObject->AddComponent<CameraBoundaryController>();
        // With a range from 0.5 to 1.5, a scale of 0.5 starts the camera at zoom 1, which leaves
        // the orthographic size at its designed 5.
        boundary->zoomRange = {0.5f, 1.5f};
        boundary->zoomScale = 0.5f;
        zoom = cameraObject->AddComponent<Camera2DZoomController>();
        drag = cameraObject->AddComponent<CameraDragController>();
        drag->sensitivity = 0.5f;
        cameraObject->AddComponent<CameraZoomInputController>();

        // A child camera with half the main camera's size and a boundary component of its own. It
        // is marked as not the main camera, so it does not compete for that role.
        Engine::GameObject* nestedObject = scene.CreateGameObject("Nested", cameraObject->transform());
        nestedCamera = nestedObject->AddComponent<Engine::Camera>();
        nestedCamera->orthographicSize = 2.5f;
        nestedCamera->isMainCamera = false;
        nestedObject->AddComponent<CameraBoundaryController>()->zoomRange = {0.5f, 1.5f};
        runtime.ReleaseWake();
        Step();
    }

    void Step() { runtime.loop().Step(1.0f / 60.0f); }
    Engine::InputSystem& input() { return runtime.Get<Engine::InputSystem>(); }
    // Two fingers about the screen point `center`, each `spread` pixels from it.
    void PushPinch(Vector2 center, float spread) {
        input().PushTouch(1, {center.x - spread, center.y}, true);
        input().PushTouch(2, {center.x + spread, center.y}, true);
    }
    // The second step lets a whole frame pass after the one that takes in the releases, so the
    // next pinch starts with a fresh reference.
    void Lift() {
        input().PushTouch(1, {0, 0}, false);
        input().PushTouch(2, {0, 0}, false);
        Step();
        Step();
    }
    Vector3 CameraPosition() const { return cameraObject->transform()->position(); }

    Engine::LogCapture log;  // "ReinitBoundary called" on every zoom change
    // Members are destroyed in reverse order. The container and the scene both refer to the
    // runtime, so it has to be declared before them.
    Engine::Runtime runtime;
    // Declared before the scene: its services outlive the scene's objects, as in the game.
    DI::Container container{nullptr, &runtime};
    Engine::Scene scene{runtime, "Map", 1};
    Engine::RectTransform* boundaryRect = nullptr;
    Engine::GameObject* cameraObject = nullptr;
    Engine::Camera* camera = nullptr;
    Engine::Camera* nestedCamera = nullptr;
    CameraBoundaryController* boundary = nullptr;
    Camera2DZoomController* zoom = nullptr;
    CameraDragController* drag = nullptr;
};

TEST_F(CameraControlsTest, StartsAtTheDesignedSizeInsideTheBoundary) {
    EXPECT_FLOAT_EQ(boundary->Zoom(), 1.0f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5.0f);
    EXPECT_TRUE(log.Contains("ReinitBoundary called"));
    // Visible 5.625 x 10 world units: the centre may move 17.1875 sideways and 25 up or down.
    const Engine::Rect b = boundary->calculatedBoundaries();
    // The rectangle holds positions of the camera centre, so half a view is taken off at each
    // side. The view is 10 * 1080 / 1920 = 5.625 wide, which gives x = -20 + 2.8125 = -17.1875 and
    // a width of 34.375.
    EXPECT_FLOAT_EQ(b.x, -20.0f + 5.625f * 0.5f);
    EXPECT_FLOAT_EQ(b.y, -25.0f);
    EXPECT_FLOAT_EQ(b.width, 40.0f - 5.625f);
    EXPECT_FLOAT_EQ(b.height, 50.0f);
}

TEST_F(CameraControlsTest, PinchZoomsInverselyToTheSpreadWithinTheRange) {
    struct Case {
        float startZoom, spreadRatio, expectedZoom;
    };
    // From zoom 1 the change is one minus the spread ratio: 1.1 gives 0.9, not 1 / 1.1 = 0.909.
    // The last two cases start close to a limit and have to stop at 0.5 and 1.5.
    for (const Case c :
         {Case{1.0f, 1.1f, 0.9f}, Case{1.0f, 0.9f, 1.1f}, Case{0.55f, 1.2f, 0.5f}, Case{1.45f, 0.8f, 1.5f}}) {
        SCOPED_TRACE(c.spreadRatio);
        boundary->ApplyZoom(c.startZoom, false);
        // The first frame with two fingers just records their spread, so no zoom is under way yet.
        // The next one compares against it.
        PushPinch({540.0f, 960.0f}, 100.0f);
        Step();
        EXPECT_FALSE(boundary->ZoomInProgress());
        PushPinch({540.0f, 960.0f}, 100.0f * c.spreadRatio);
        Step();
        EXPECT_TRUE(boundary->ZoomInProgress());
        EXPECT_NEAR(boundary->Zoom(), c.expectedZoom, 1e-4f);
        EXPECT_NEAR(camera->orthographicSize, 5.0f * c.expectedZoom, 1e-4f);
        // A nested camera keeps its own share of the size at every zoom.
        EXPECT_NEAR(nestedCamera->orthographicSize, 2.5f * c.expectedZoom, 1e-4f);
        Lift();
        EXPECT_FALSE(boundary->ZoomInProgress());
    }
}

TEST_F(CameraControlsTest, PinchShiftsTowardsTheFixedPinchPointThenClamps) {
    zoom->ratio = 0.1f;
    const Vector2 centre{840.0f, 460.0f};
    PushPinch(centre, 100.0f);
    Step();
    const Vector3 p = CameraPosition();
    PushPinch(centre, 120.0f);  // s = 1.2: 12% of the way
    Step();
    ASSERT_NEAR(boundary->Zoom(), 0.8f, 1e-4f);
    const Vector3 moved = CameraPosition();
    // Puts the camera back but keeps the new zoom, because the expected shift is measured from the
    // old position with the view already at zoom 0.8.
    cameraObject->transform()->SetPosition(p);
    const Vector3 w = camera->ScreenToWorldPoint({centre.x, centre.y, 0.0f});
    // The share is ratio times spread ratio, 0.1 * 1.2 = 0.12. At size 4 the view is 8 units high,
    // so 300 pixels right of the centre are 300 * 8 / 1920 = 1.25 units and the camera moves 0.15;
    // 500 pixels up are about 2.083 units, a move of 0.25.
    EXPECT_NEAR(moved.x, p.x + 0.12f * (w.x - p.x), 1e-4f);
    EXPECT_NEAR(moved.y, p.y + 0.12f * (w.y - p.y), 1e-4f);
    EXPECT_FLOAT_EQ(moved.z, -10.0f);
    EXPECT_GT(moved.x, p.x);
    EXPECT_GT(moved.y, p.y);  // the point is above the screen centre

    // Near the edge a full-strength shift stops at the boundary.
    Lift();
    zoom->ratio = 1.0f;
    // Far outside on purpose: ApplyPosition clamps, so the camera starts the second pinch in the
    // corner.
    boundary->ApplyPosition({100.0f, 100.0f, -10.0f});
    const Engine::Rect b = boundary->calculatedBoundaries();
    EXPECT_FLOAT_EQ(CameraPosition().x, b.xMax());
    PushPinch(centre, 100.0f);
    Step();
    PushPinch(centre, 130.0f);
    Step();
    // Read again, because zooming in shrinks the view and so widens the rectangle; the one taken
    // before the pinch is no longer the limit.
    const Engine::Rect after = boundary->calculatedBoundaries();
    EXPECT_FLOAT_EQ(CameraPosition().x, after.xMax());
    EXPECT_FLOAT_EQ(CameraPosition().y, after.yMax());
}

TEST_F(CameraControlsTest, NestedCameraFollowsEveryZoomChange) {
    for (float z : {0.5f, 1.5f, 3.0f}) {  // the last one unclamped, as the cloud transition does
        boundary->ApplyZoom(z, false);
        EXPECT_FLOAT_EQ(nestedCamera->orthographicSize, camera->orthographicSize * 0.5f);
    }
    // The flag turns clamping on, so 3 ends at 1.5. MultiplyZoom clamps as well: 1.5 * 0.1 = 0.15
    // is raised to 0.5, and the nested size becomes 2.5 * 0.5 = 1.25.
    boundary->ApplyZoom(3.0f, true);
    EXPECT_FLOAT_EQ(boundary->Zoom(), 1.5f);
    boundary->MultiplyZoom(0.1f);
    EXPECT_FLOAT_EQ(boundary->Zoom(), 0.5f);
    EXPECT_FLOAT_EQ(nestedCamera->orthographicSize, 1.25f);
}

TEST_F(CameraControlsTest, OneFingerDragPansTheMapUnderTheFingerAndStopsAtTheEdge) {
    input().PushTouch(1, {540.0f, 960.0f}, true);
    Step();
    input().PushTouch(1, {640.0f, 960.0f}, true);  // 100 px to the right
    Step();
    // The map follows the finger: the camera moves the other way by the same world distance.
    const float unitsPerPixel = 10.0f / 1920.0f;
    // The view is 10 units high on 1920 pixels, so 100 pixels are about 0.52 units. At the
    // fixture's sensitivity of 0.5 the map keeps exactly up with the finger.
    EXPECT_NEAR(CameraPosition().x, -100.0f * unitsPerPixel, 1e-4f);
    EXPECT_NEAR(CameraPosition().y, 0.0f, 1e-4f);

    // Sixty more moves ask for about 31 units, well past the 17.1875 there are to the left edge.
    for (int i = 0; i < 60; ++i) {
        input().PushTouch(1, {640.0f + 100.0f * static_cast<float>(i + 1), 960.0f}, true);
        Step();
    }
    EXPECT_FLOAT_EQ(CameraPosition().x, boundary->calculatedBoundaries().x);
}

TEST_F(CameraControlsTest, TwoFingersNeverPan) {
    // Two fingers moving together: no spread change, so no zoom either, and no pan.
    PushPinch({540.0f, 960.0f}, 100.0f);
    Step();
    PushPinch({740.0f, 1160.0f}, 100.0f);
    Step();
    EXPECT_FLOAT_EQ(CameraPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(CameraPosition().y, 0.0f);
}

TEST_F(CameraControlsTest, ViewLargerThanTheBoundaryIsPinnedToAnEdge) {
    boundaryRect->SetSizeDelta({4.0f, 60.0f});
    boundary->ApplyZoom(1.0f, false);
    const Engine::Rect b = boundary->calculatedBoundaries();
    // A view 5.625 wide in a boundary 4 wide leaves a width of -1.625: the left limit is 0.8125
    // and the right one -0.8125. A position below the left limit goes to the left limit and stays
    // there; one that is not below it but above the right limit goes to the right one.
    ASSERT_LT(b.width, 0.0f);
    EXPECT_FLOAT_EQ(boundary->ClampPosition({-5.0f, 0.0f, 0.0f}).x, b.x);
    EXPECT_FLOAT_EQ(boundary->ClampPosition({b.x, 0.0f, 0.0f}).x, b.x + b.width);
}

TEST_F(CameraControlsTest, ZoomOfZeroKeepsAUsableCamera) {
    // Without clamping the zero gets past the zoom range, yet the size must stay above zero, as a
    // view of no height cannot be projected.
    boundary->ApplyZoom(0.0f, false);
    EXPECT_GT(camera->orthographicSize, 0.0f);
}

TEST_F(CameraControlsTest, DebugKeysAskForTheSecondToFourthDistrictInKeyOrder) {
    DistrictRequests requests;
    auto& bus = container.Resolve<Events::EventManager>();
    bus.Subscribe(Olvan::Map::MapGameEvents::VIDEO_ADD_DISTRICT, &requests, &DistrictRequests::On);
    // F3 is pushed before F1 in the same frame, yet the SECOND district is requested first: the
    // keys are looked at in a fixed order, not in order of arrival.
    input().PushKey(Engine::KeyCode::F3, true);
    input().PushKey(Engine::KeyCode::F1, true);
    Step();
    input().PushKey(Engine::KeyCode::F2, true);
    Step();  // F1 and F3 are still held: only F2 went down
    EXPECT_EQ(requests.seen,
              (std::vector<DistrictType>{DistrictType::SECOND, DistrictType::FOURTH, DistrictType::THIRD}));
    EXPECT_EQ(requests.senders[0], cameraObject->GetComponent<CameraZoomInputController>());
}

}  // namespace
