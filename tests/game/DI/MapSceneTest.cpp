/*
 * Loads the shipped map scene in a fully booted game and checks that it starts, reloads and plays
 * without trouble. LoadMap requests the scene, runs three frames and returns the active scene;
 * services are then looked up in the active container. Errors are found through LogCapture, which
 * has to be created before the steps it is to watch. All tests use the fixture's own Runtime and a
 * fixed random seed.
 */
#include <gtest/gtest.h>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/DI/Container.h"
#include "engine/Log/Log.h"
#include "engine/Random/Random.h"
#include "engine/Scenes/SceneManager.h"
#include "engine/UI/EventSystem.h"
#include "game/Core/Scene/SceneTypes.h"
#include "game/Core/Score/ScoreController.h"
#include "game/DI/GameBoot.h"
#include "game/Map/Graphs/WPManager.h"

using namespace Engine;

namespace {

// The real map scene from the shipped content, loaded the way the game loads it.
class MapSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Random::InitState(7);
        DI::BootGame(runtime);
    }
    Scene* LoadMap() {
        auto& scenes = runtime.Get<SceneManager>();
        scenes.LoadScene(static_cast<int>(Olvan::Core::SceneTypes::MAIN));
        for (int i = 0; i < 3; ++i)
            runtime.loop().Step(1.0f / 60.0f);
        return scenes.activeScene();
    }
    Runtime runtime;
};

TEST_F(MapSceneTest, LoadsWithRoadsAndBothCountersAndNoErrors) {
    // Created before the load, so that errors logged while the scene is being built are counted
    // too.
    LogCapture log;
    Scene* scene = LoadMap();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->buildIndex(), static_cast<int>(Olvan::Core::SceneTypes::MAIN));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << (log.entries().empty() ? "" : log.entries().front().text);

    DI::Container* container = runtime.Get<SceneManager>().activeContainer();
    ASSERT_NE(container, nullptr);
    // TryResolve gives a pointer, so a missing binding ends in the assertion below.
    auto* roads = container->TryResolve<Olvan::Map::WPManager>();
    ASSERT_NE(roads, nullptr);
    EXPECT_TRUE(roads->GetSpawnPoint().has_value());
    EXPECT_TRUE(roads->GetBasePoint().has_value());

    auto* score = container->TryResolve<Olvan::Core::Score::ScoreController>();
    ASSERT_NE(score, nullptr);
    EXPECT_GT(score->GetGoods(Olvan::Core::Score::GoodsType::STANDART_CURRENCY), 0);
}

TEST_F(MapSceneTest, ReloadingGivesFreshServicesAndLeavesNothingOfTheFirstLoad) {
    Scene* first = LoadMap();
    ASSERT_NE(first, nullptr);
    auto* firstScore =
        runtime.Get<SceneManager>().activeContainer()->TryResolve<Olvan::Core::Score::ScoreController>();
    // Taken before the second load, which replaces the map directly with no other scene in
    // between; it must test false once the first controller is destroyed.
    Ref<Olvan::Core::Score::ScoreController> oldScore(firstScore);
    Scene* second = LoadMap();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(oldScore) << "the first load's objects are gone";
    auto* secondScore =
        runtime.Get<SceneManager>().activeContainer()->TryResolve<Olvan::Core::Score::ScoreController>();
    ASSERT_NE(secondScore, nullptr);
}

std::string MapPathOf(GameObject* go) {
    std::string path = go->name;
    for (GameObject* p = go->parentObject(); p; p = p->parentObject())
        path = p->name + "/" + path;
    return path;
}

// The whole order loop on the shipped content: close the world map as a player would, then let
// the city run for two minutes of game time.
TEST_F(MapSceneTest, PlayingForTwoMinutesDeliversOrdersWithoutErrors) {
    Scene* scene = LoadMap();
    ASSERT_NE(scene, nullptr);
    GameObject* play = nullptr;
    for (GameObject* go : scene->AllObjects())
        if (go->name == "PlayButton" && go->activeInHierarchy())
            play = go;
    ASSERT_NE(play, nullptr);
    // Starts after the load, so only the tap and the play time are watched.
    LogCapture log;
    EXPECT_TRUE(runtime.Get<EventSystem>().TapObject(MapPathOf(play)));
    // 120 seconds at 30 steps each make 3600 frames.
    for (int frame = 0; frame < 120 * 30; ++frame)
        runtime.loop().Step(1.0f / 30.0f);
    size_t delivered = 0;
    for (const auto& e : log.entries())
        if (e.text.rfind("Completed task: ", 0) == 0)
            ++delivered;
    EXPECT_GE(delivered, 3u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u)
        << (log.Lines(LogLevel::Error).empty() ? "" : log.Lines(LogLevel::Error).front());
}

}  // namespace
