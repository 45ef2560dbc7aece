/*
 * Builds a map scene from the shipped content, wires it through the container and lets it run for
 * 30 simulated seconds, then checks that orders came, stayed within the limit and logged no error.
 * Building, binding and injecting all take place between HoldWake and ReleaseWake, and the
 * container is started after that.
 */
#include <gtest/gtest.h>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/DI/Container.h"
#include "engine/Log/Log.h"
#include "engine/Random/Random.h"
#include "game/Core/Events/EventManager.h"
#include "game/DI/TaskInstaller.h"
#include "game/Map/Player/Config/PlayerConfig.h"
#include "game/Map/Player/Config/PlayerSharedState.h"
#include "game/Map/Storages/TaskStorage.h"
#include "game/Map/TaskFXs/TaskProgressFXPool.h"
#include "game/Map/Tasks/TaskGenerator.h"
#include "game/Map/Tasks/TaskGlobalManager.h"
#include "game/TaskFixtures.h"

using namespace Olvan::Map;
using namespace Olvan::Map::Task;

namespace {

// The orders of a map scene wired from the shipped content: orders appear on their own.
TEST(TaskInstallerTest, ShippedContentBringsOrdersOntoTheMap) {
    // A fixed seed, so that the random draws are the same on each run.
    Engine::Random::InitState(8);
    // Locals are destroyed in reverse order: the scene goes first, then the container, and the
    // runtime they both use goes last.
    Engine::Runtime runtime;
    DI::Container container(nullptr, &runtime);
    Engine::Scene scene(runtime, "Map");
    // Container and scene are told of each other before anything is built or bound.
    container.SetScene(&scene);
    scene.SetContainer(&container);
    Engine::LogCapture log;

    WPManager* wp = TaskFixtures::BuildSquareCity(scene);
    runtime.HoldWake();
    const DI::TaskInstaller::Parts parts = Scenes::TaskScene::Build(scene);
    container.Bind<Olvan::Core::Events::EventManager>().AsSingle();
    container.Bind<WPManager>().FromInstance(wp);
    container.Bind<Player::PlayerConfig>().AsSingle();
    container.Bind<Player::PlayerSharedState>().AsSingle();
    DI::TaskInstaller::Install(container, parts);
    container.InjectScene(scene);
    runtime.ReleaseWake();
    container.Start();

    ASSERT_NE(parts.generator, nullptr);
    EXPECT_TRUE(parts.generator->IsRunning());
    auto& storage = container.Resolve<TaskStorage>();
    for (int i = 0; i < 300; ++i)  // 30 seconds
        runtime.loop().Step(0.1f);
    EXPECT_GT(storage.AvailableTaskCount(), 0);
    EXPECT_LE(storage.AvailableTaskCount(), parts.generator->maxTaskAmount());
    EXPECT_EQ(container.Resolve<TaskProgressFXPool>().NumTotal() >= 2, true);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u) << (log.entries().empty() ? "" : log.entries()[0].text);

    // The raise is asked of the manager and read from the generator, which shows that the two were
    // wired together.
    parts.globalManager->IncreaseTaskLimit();
    EXPECT_EQ(parts.generator->maxTaskAmount(), 4);
}

}  // namespace
