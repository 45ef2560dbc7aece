#include <gtest/gtest.h>

#include <string>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Core/Time.h"
#include "engine/DI/Container.h"
#include "engine/Log/Log.h"
#include "engine/Scenes/SceneManager.h"
#include "game/Core/Scene/SceneLoader.h"

using Olvan::Core::SceneLoader;
using Olvan::Core::SceneTypes;

namespace {

// A project-wide scene loader ticked by its container, as in the game, over two small scenes.
struct LoaderRun {
    static constexpr float kDt = 0.25f;  // exact in binary, so times compare exactly

    LoaderRun() {
        scenes.RegisterScene(0, "Loading", [](Engine::Scene& s) { s.CreateGameObject("Loading"); });
        scenes.RegisterScene(1, "Map", [](Engine::Scene& s) { s.CreateGameObject("Map"); });
        scenes.projectContainer().Bind<SceneLoader>().AsSingle().WithInterfaces();
        scenes.projectContainer().Start();
        loader = &scenes.projectContainer().Resolve<SceneLoader>();
        loader->SceneLoaded.AddListener([this] {
            ++announced;
            announcedAt = loader->elapsedTime();
        });
        scenes.LoadScene(0);
        Step();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            runtime.loop().Step(kDt);
    }
    void StepUntil(float seconds) {
        while (loader->elapsedTime() < seconds)
            Step();
    }
    std::string ActiveScene() const { return scenes.activeScene() ? scenes.activeScene()->name() : ""; }

    Engine::Runtime runtime;
    Engine::SceneManager& scenes = runtime.Get<Engine::SceneManager>();
    SceneLoader* loader = nullptr;
    int announced = 0;
    float announcedAt = -1.0f;
};

// The load is built over three frames; its announcement then waits for the five seconds
// counted from the start of the run, or comes in the first frame after it is ready.
TEST(SceneLoaderTest, AnnouncesReadyLoadNoEarlierThanFiveSecondsAfterStart) {
    struct Case {
        float requestAt, readyAt, announcedAt;
    };
    for (const Case c : {Case{1.25f, 2.0f, 5.25f}, Case{6.25f, 7.0f, 7.25f}}) {
        SCOPED_TRACE(c.requestAt);
        LoaderRun run;
        run.StepUntil(c.requestAt);
        run.loader->LoadSceneAsync(SceneTypes::MAIN);
        EXPECT_TRUE(run.loader->isLoading());
        run.StepUntil(c.readyAt);
        EXPECT_EQ(run.announced, 0);
        run.StepUntil(c.announcedAt - LoaderRun::kDt);
        EXPECT_EQ(run.announced, 0);
        run.Step();
        EXPECT_EQ(run.announced, 1);
        EXPECT_EQ(run.announcedAt, c.announcedAt);
        EXPECT_FALSE(run.loader->isLoading());
        // Held back: the loading scene stays on screen until asked to switch.
        run.Step(8);
        EXPECT_EQ(run.announced, 1);
        EXPECT_EQ(run.ActiveScene(), "Loading");
    }
}

TEST(SceneLoaderTest, SwitchesOnceToTheLoadedSceneAndIgnoresRepeats) {
    LoaderRun run;
    run.loader->SwitchScene(SceneTypes::MAIN, false);  // nothing loaded: nothing happens
    run.loader->LoadSceneAsync(SceneTypes::MAIN);
    run.loader->LoadSceneAsync(SceneTypes::LOADING);  // a load is held: ignored
    EXPECT_EQ(run.loader->nextScene(), SceneTypes::MAIN);
    run.StepUntil(5.5f);
    ASSERT_EQ(run.announced, 1);

    // The argument is not consulted: the scene switched to is the one loaded.
    run.loader->SwitchScene(SceneTypes::LOADING, false);
    EXPECT_FALSE(run.loader->holdsLoad());
    run.loader->SwitchScene(SceneTypes::MAIN, false);
    run.Step();
    EXPECT_EQ(run.ActiveScene(), "Map");
    EXPECT_EQ(run.scenes.sceneCount(), 1);

    // Idle again: a later load is announced in the first frame after it is ready.
    run.loader->LoadSceneAsync(SceneTypes::LOADING);
    run.Step(4);
    EXPECT_EQ(run.announced, 2);
}

TEST(SceneLoaderTest, UnknownSceneLeavesTheLoaderIdle) {
    Engine::LogCapture log;
    LoaderRun run;
    run.loader->LoadSceneAsync(static_cast<SceneTypes>(7));
    EXPECT_FALSE(run.loader->holdsLoad());
    EXPECT_FALSE(run.loader->isLoading());
    // The loader can still load a real scene afterwards.
    run.loader->LoadSceneAsync(SceneTypes::MAIN);
    run.StepUntil(6.0f);
    EXPECT_EQ(run.announced, 1);
}

TEST(SceneLoaderTest, WaitCountsScaledTime) {
    LoaderRun run;
    run.loader->LoadSceneAsync(SceneTypes::MAIN);
    Engine::Time::SetTimeScale(0.0f);
    run.Step(40);  // ten seconds of real time with the game paused
    EXPECT_EQ(run.announced, 0);
    Engine::Time::SetTimeScale(1.0f);
    run.StepUntil(5.5f);
    EXPECT_EQ(run.announced, 1);
}

}  // namespace
