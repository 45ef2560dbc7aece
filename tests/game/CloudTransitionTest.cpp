/*
 * Plays the cloud transition over two cameras and an interface layer in small fixed steps and
 * checks zoom, fading, the clouds' animator flag and the completion event over time. Closing dips
 * each camera to a share of its own zoom and back, fades the interface out and announces its end;
 * opening runs the slow part first, then fades the interface in and announces nothing. The checks
 * depend on elapsed time, so changing a duration or a step length means working out the Run times
 * again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/DI/Container.h"
#include "engine/Log/Log.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Screen.h"
#include "engine/UI/CanvasGroup.h"
#include "game/Core/Camera/CameraBoundaryController.h"
#include "game/Map/GlobalAnimations/CloudAnimatorController.h"
#include "game/Map/GlobalAnimations/CloudTransitionAnimation.h"

using namespace Olvan::Map::GlobalAnimations;
using Olvan::Core::CameraBoundaryController;

namespace {

// Two cameras at different zooms, one interface layer and the clouds with their animator.
class CloudTransitionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Screen::SetSize(1080, 1920);
        scene.SetContainer(&container);
        runtime.HoldWake();
        cameras[0] = MakeCamera("Map Camera", 1.0f);
        cameras[1] = MakeCamera("Other Camera", 1.4f);
        hud = scene.CreateGameObject("Hud")->AddComponent<Engine::CanvasGroup>();

        Engine::GameObject* cloudObject = scene.CreateGameObject("Clouds");
        auto controller = std::make_shared<Engine::AnimatorController>();
        // One flag and one state without a clip are enough, since the tests read just the flag.
        controller->AddBool(CloudAnimatorController::ARE_CLOUDS_ON).AddState("Idle", nullptr);
        animator = cloudObject->AddComponent<Engine::Animator>(controller);
        auto* cloudAnimator = cloudObject->AddComponent<CloudAnimatorController>();
        // The transition component is added after this binding, so the animator wrapper can be
        // resolved by the time it wakes.
        container.Bind<CloudAnimatorController>().FromInstance(cloudAnimator);
        clouds = cloudObject->AddComponent<CloudTransitionAnimation>();
        clouds->SetCameras({cameras[0], cameras[1]});
        clouds->SetOpacityList({hud});
        // The low point is relative to each camera: 1.0 goes down to 0.5 and 1.4 to 0.7.
        clouds->SetZoomMultiplier(0.5f);
        runtime.ReleaseWake();
        clouds->OnCloudTransitionComplete.AddListener([this] { ++announced; });
        Step();
    }

    CameraBoundaryController* MakeCamera(const char* name, float zoom) {
        Engine::GameObject* go = scene.CreateGameObject(name);
        go->AddComponent<Engine::Camera>()->orthographicSize = 5.0f;
        auto* boundary = go->AddComponent<CameraBoundaryController>();
        boundary->zoomRange = {0.5f, 1.5f};
        // The range is 1 wide, so the scale is the wanted zoom minus the lower end: 1.4 needs 0.9.
        boundary->zoomScale = (zoom - 0.5f);
        return boundary;
    }
    void Step(float dt = 0.01f) { runtime.loop().Step(dt); }
    void Run(float seconds) {
        // The small margin absorbs the rounding of the summed steps. Without it, a sum just short
        // of the target would add a step too many.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.01f)
            Step();
    }

    Engine::LogCapture log;
    Engine::Runtime runtime;
    // Declared before the scene: its services outlive the scene's objects, as in the game.
    DI::Container container{nullptr, &runtime};
    Engine::Scene scene{runtime, "Map", 1};
    CameraBoundaryController* cameras[2] = {};
    Engine::CanvasGroup* hud = nullptr;
    Engine::Animator* animator = nullptr;
    CloudTransitionAnimation* clouds = nullptr;
    int announced = 0;
};

TEST_F(CloudTransitionTest, ClosingZoomsQuicklyInAndSlowlyBackThenAnnouncesOnce) {
    clouds->Play(true);
    clouds->Play(true);   // running: dropped, not queued
    clouds->Play(false);  // likewise
    Step();               // the sequence starts: clouds in, interface fading out
    EXPECT_TRUE(animator->GetBool(CloudAnimatorController::AreCloudsOn));
    // 0.6 x (1 - 0.9) = 0.06 s down to half the zoom, then slowly back.
    float lowest[2] = {1.0f, 1.4f};
    // Ten steps of 0.01 s reach past the low point at 0.06 s, so the lowest value is caught and
    // the way back has begun.
    for (int i = 0; i < 10; ++i) {
        Step();
        for (int c = 0; c < 2; ++c)
            lowest[c] = std::min(lowest[c], cameras[c]->Zoom());
    }
    EXPECT_NEAR(lowest[0], 0.5f, 0.01f);
    EXPECT_NEAR(lowest[1], 0.7f, 0.01f);
    EXPECT_GT(cameras[0]->Zoom(), lowest[0]);
    // Brings the run to about 0.2 s: the interface is fully faded, but the zoom is still on its
    // way back, so nothing may be announced yet.
    Run(0.11f);
    EXPECT_FLOAT_EQ(hud->alpha, 0.0f);
    EXPECT_EQ(announced, 0);
    Run(0.45f);
    EXPECT_EQ(announced, 1);
    EXPECT_FALSE(clouds->isPlaying());
    EXPECT_FLOAT_EQ(cameras[0]->Zoom(), 1.0f);
    EXPECT_FLOAT_EQ(cameras[1]->Zoom(), 1.4f);
    // Had the two extra Play calls been queued, this second would bring another announcement or a
    // returning interface.
    Run(1.0f);
    EXPECT_EQ(announced, 1);
    EXPECT_FLOAT_EQ(hud->alpha, 0.0f);  // only an opening brings the interface back
}

TEST_F(CloudTransitionTest, OpeningZoomsSlowlyInThenFadesTheInterfaceBack) {
    // Sets up by hand the state a closing leaves behind: interface hidden, clouds on.
    hud->alpha = 0.0f;
    animator->SetBool(CloudAnimatorController::AreCloudsOn, true);
    clouds->Play(false);
    Step();
    EXPECT_FALSE(animator->GetBool(CloudAnimatorController::AreCloudsOn));
    Run(0.3f);  // halfway through the slow first half
    EXPECT_GT(cameras[0]->Zoom(), 0.5f + 0.05f);
    EXPECT_LT(cameras[0]->Zoom(), 1.0f);
    Run(0.32f);
    EXPECT_FALSE(clouds->isPlaying());
    EXPECT_FLOAT_EQ(cameras[0]->Zoom(), 1.0f);
    EXPECT_FLOAT_EQ(cameras[1]->Zoom(), 1.4f);
    // The zoom has just finished and the fade comes after it, so the interface cannot be fully
    // visible yet.
    EXPECT_LT(hud->alpha, 1.0f);
    Run(0.2f);
    EXPECT_FLOAT_EQ(hud->alpha, 1.0f);
    EXPECT_EQ(announced, 0);  // an opening announces nothing
}

TEST_F(CloudTransitionTest, DestroyedCameraIsLeftAlone) {
    clouds->Play(true);
    Step();
    // Goes in the middle of the sequence, which was given this camera beforehand. The rest must
    // carry on: the other camera returns to its zoom and the end is still announced.
    Engine::Object::DestroyImmediate(cameras[1]->gameObject());
    Run(0.7f);
    EXPECT_EQ(announced, 1);
    EXPECT_FLOAT_EQ(cameras[0]->Zoom(), 1.0f);
}

}  // namespace
