/*
 * Builds the core map scene for a test and advances it by fixed time steps. BuildScene must run
 * before canvas or parts are used, and Steps then drives the loop, so 25 steps of 0.02 pass half a
 * second.
 */
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Core/Time.h"
#include "engine/DI/Container.h"
#include "engine/Random/Random.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/RectTransform.h"
#include "game/DI/CoreMapScene.h"

// The core share of the map scene, built and started the way the scene manager does it:
// built asleep, installed, injected, container started, then woken.
class CoreSceneFixture : public ::testing::Test {
  protected:
    void SetUp() override { Engine::Random::InitState(7); }
    // The time scale is shared by the whole process, so a changed one would carry over into the
    // next test.
    void TearDown() override { Engine::Time::SetTimeScale(1.0f); }

    void BuildScene(const std::vector<DI::PopupsInstaller::PopupContent>& popups = {}) {
        // Held until injection and container start are done, so that no component wakes without
        // its dependencies.
        scene.HoldWake();
        container.SetScene(&scene);
        scene.SetContainer(&container);
        canvas = scene.CreateGameObject<Engine::RectTransform>("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        parts = Scenes::CoreMapScene::Build(scene, canvas);
        DI::CoreMapScene::Install(container, scene, popups);
        container.InjectScene(scene);
        container.Start();
        scene.ReleaseWake();
    }
    void Steps(int n, float dt) {
        for (int i = 0; i < n; ++i)
            runtime.loop().Step(dt);
    }

    // The order matters: scene is constructed from runtime, and reverse destruction lets runtime
    // outlive it.
    Engine::Runtime runtime;
    Engine::Scene scene{runtime, "Map"};
    DI::Container container;
    Engine::GameObject* canvas = nullptr;
    DI::CoreMapScene::Parts parts;
};
