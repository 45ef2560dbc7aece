/*
 * Tests the map's referee by publishing the events it listens to and looking at the balance, the
 * levels, the storage and the events that follow. The first tests need only the controller and
 * cover purchases, unknown orders and leaving the bus. LoopScene adds the fleet and the order
 * generator, so that orders are really driven and time has to be stepped. Publishing runs its
 * listeners at once, which lets a watcher record the state at the moment of an announcement.
 */
#include <gtest/gtest.h>

#include "MapGameTestScene.h"
#include "TaskFixtures.h"
#include "engine/Core/GameObject.h"
#include "engine/Log/Log.h"
#include "engine/Render/PolygonCollider2D.h"
#include "game/Configs/Task/TaskListConfig.h"
#include "game/DI/AgentInstaller.h"
#include "game/DI/TaskInstaller.h"
#include "game/Map/Agent/AgentController.h"
#include "game/Map/Agent/AgentsManager.h"
#include "game/Map/AgentContainer/AgentContainerFX.h"
#include "game/Map/Districts/IDistrictPrice.h"
#include "game/Map/MapGameController.h"
#include "game/Map/Tasks/TaskGenerator.h"
#include "game/Scenes/AgentScene.h"

namespace {

using namespace MapGameTest;
using Olvan::Core::Events::CustomEventArgs;
using Olvan::Map::MapGameEvents;
using Olvan::Map::UI::PlayerUpgradesType;
using Olvan::Map::UI::PlayerUpgradeVO;

// The controller alone on the base scene. The counter listens from the end of Build, so only
// events of the test itself are counted.
struct ControllerScene : MapGameTest::Scene {
    ControllerScene() {
        Build([this] {
            controller = scene.CreateGameObject("MapGame")->AddComponent<Olvan::Map::MapGameController>();
        });
        upgraded.Listen(*bus, MapGameEvents::PLAYER_UPGRADED);
    }
    // Sends what a click on an upgrade button would send. The price travels in the message, so
    // each test sets it against the balance it has given.
    void Buy(PlayerUpgradesType type, int32_t price) {
        PlayerUpgradeVO data;
        data.type = type;
        data.price = Coins(price);
        bus->Publish(MapGameEvents::BOTTOM_UI_BUTTON_CLICKED, CustomEventArgs<PlayerUpgradeVO>(data),
                     nullptr);
    }
    Olvan::Map::MapGameController* controller = nullptr;
    EventCounter upgraded;
};

TEST(MapGameController, UnaffordableUpgradeChangesNothing) {
    ControllerScene s;
    // One coin short of the price of 55.
    s.score->AddGoods(Coins(54), false);
    for (PlayerUpgradesType type :
         {PlayerUpgradesType::VEHICLE, PlayerUpgradesType::SPEED, PlayerUpgradesType::INCOME})
        s.Buy(type, 55);
    EXPECT_EQ(s.Balance(), 54);
    // The three levels begin at 1, so a sum of 3 means that none went up.
    EXPECT_EQ(s.shared->PlayerVehicleLevel + s.shared->PlayerSpeedLevel + s.shared->PlayerIncomeLevel, 3);
    EXPECT_EQ(s.upgraded.count, 0);
}

TEST(MapGameController, AffordableUpgradeChargesRaisesTheLevelAndAnnouncesIt) {
    ControllerScene s;
    s.score->AddGoods(Coins(55), false);  // exactly the price
    s.Buy(PlayerUpgradesType::INCOME, 55);
    EXPECT_EQ(s.Balance(), 0);
    EXPECT_EQ(s.shared->PlayerIncomeLevel, 2);
    EXPECT_EQ(s.upgraded.count, 1);
}

TEST(MapGameController, UpgradeOfAnUnknownKindTakesNoMoney) {
    ControllerScene s;
    s.score->AddGoods(Coins(100), false);
    // The 100 coins would cover the price, so only the unknown kind can stop the purchase.
    s.Buy(static_cast<PlayerUpgradesType>(9), 55);
    EXPECT_EQ(s.Balance(), 100);
    EXPECT_EQ(s.upgraded.count, 0);
}

TEST(MapGameController, CompletedOrderTheStorageNoLongerHoldsPaysNothing) {
    ControllerScene s;
    Engine::LogCapture log;
    // No order was ever made here, so the id finds nothing in the storage; the message is still
    // logged, with one warning.
    s.bus->Publish(MapGameEvents::TASK_COMPLETED, CustomEventArgs<std::string>("-42"), nullptr);
    EXPECT_EQ(s.Balance(), 0);
    EXPECT_TRUE(log.Contains("Completed task: -42"));
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1u);
}

// An event's sender arrives as an Engine::Object, and the price is reached through the
// IDistrictPrice side of the same object, so the fake has to be both.
class FakeDistrictPrice : public Engine::Object, public Olvan::Map::Districts::IDistrictPrice {
  public:
    GoodsRewardVO Price() const override { return Coins(30); }
    Olvan::Map::Districts::DistrictType Type() const override {
        return Olvan::Map::Districts::DistrictType::SECOND;
    }
};

TEST(MapGameController, AddDistrictChargesItsSenderPriceAndNothingWithoutASender) {
    ControllerScene s;
    s.score->AddGoods(Coins(100), false);
    // Without a sender there is no price to ask for, so the balance stays at 100; with the fake it
    // falls by 30 to 70.
    s.bus->Publish(MapGameEvents::ADD_DISTRICT, nullptr);
    EXPECT_EQ(s.Balance(), 100);
    FakeDistrictPrice popup;
    s.bus->Publish(MapGameEvents::ADD_DISTRICT, &popup);
    EXPECT_EQ(s.Balance(), 70);
}

TEST(MapGameController, LeavesTheBusWhenDestroyed) {
    ControllerScene s;
    // Destroyed on the spot, without a step, so the subscriptions listed below must be dropped
    // during the destruction itself. PLAYER_UPGRADED is not in that list; the scene's own counter
    // still listens to it.
    Engine::Object::DestroyImmediate(s.controller->gameObject());
    for (auto name : {MapGameEvents::TASK_COMPLETED, MapGameEvents::TASK_EXPIRED, MapGameEvents::TASK_CREATED,
                      MapGameEvents::AGENT_REFRESHED, MapGameEvents::TIPS_CLICKED,
                      MapGameEvents::BOTTOM_UI_BUTTON_CLICKED})
        EXPECT_FALSE(s.bus->HasEvent(name)) << name;
}

// The order loop in small: the referee, the fleet and the order generator on the quarter grid
// with every road open, one order kind of the test's choosing and no orders of their own.
struct LoopScene : MapGameTest::Scene {
    // Settings come in a fixed order: the upgrade step before Build, the vehicle count and
    // AutoStart before their installers run, and the single order kind afterwards, in the list the
    // container provides. The lambda moves kind out, so it can run only once.
    LoopScene(Olvan::Map::Configs::TaskConfig kind, int vehicles) {
        playerConfig.upgradeConfig[0].upgradeStep = 1.0f;  // one vehicle per purchase
        Build([&] {
            controller = scene.CreateGameObject("MapGame")->AddComponent<Olvan::Map::MapGameController>();
            Scenes::AgentScene::Parts fleet = Scenes::AgentScene::Build(scene);
            fleet.agentsManager->initialAgentCount = vehicles;
            agents = fleet.agentsManager;
            DI::AgentInstaller::Install(container, fleet,
                                        {Scenes::AgentScene::Vehicle({{"speed", 40.0}}, "test vehicle"),
                                         Scenes::AgentScene::ArrivalContainer({}, "test container"),
                                         Scenes::AgentScene::RouteLine({}, "test line")});
            tasks = Scenes::TaskScene::Build(scene);
            tasks.generator->AutoStart = false;
            DI::TaskInstaller::Install(container, tasks);
            container.Resolve<Olvan::Map::Configs::TaskListConfig>().taskList = {std::move(kind)};
        });
        auto* zone = scene.CreateGameObject("Zone")->AddComponent<Engine::PolygonCollider2D>();
        const std::vector<Engine::Vector2> outline = {{-11, -11}, {11, -11}, {11, 11}, {-11, 11}};
        zone->SetPoints(outline);
        wp->AddAvailableZone(zone);
        StepSeconds(5.0f);  // the first vehicles come out of their containers
    }
    size_t Containers() {
        size_t n = 0;
        for (Engine::GameObject* go : scene.AllObjects())
            n += go->GetComponent<Olvan::Map::AgentContainer::AgentContainerFX>() != nullptr;
        return n;
    }
    // at() throws if the fleet has no such vehicle, so the tests check the size first.
    Olvan::Map::Agent::AgentController* Vehicle(size_t i) { return agents->agents().at(i).Get(); }

    Olvan::Map::MapGameController* controller = nullptr;
    Olvan::Map::Agent::AgentsManager* agents = nullptr;
    DI::TaskInstaller::Parts tasks;
};

using Olvan::Map::Task::TaskActionType;

TEST(MapGameController, VehicleUpgradeRaisesLevelAndLimitAndMakesAnOrderBeforeTheVehiclesCome) {
    LoopScene s(TaskFixtures::Kind({{TaskActionType::DELIVER, 0}}), 0);
    s.score->AddGoods(Coins(55), false);
    const int32_t limit = s.tasks.generator->maxTaskAmount();
    const size_t containers = s.Containers();

    // What a listener of each announcement sees at that moment.
    struct Seen {
        int32_t level;
        int32_t limit;
        size_t containers;
    };
    // Runs inside Publish, between the controller's own steps, so the two records show the order
    // in which it works. At TASK_CREATED the level is already 2 and the limit one higher, but no
    // container has been added; at PLAYER_UPGRADED it has.
    struct Watcher {
        void Look(Engine::Object*, Olvan::Core::Events::EventArgs*) {
            seen.push_back({scene->shared->PlayerVehicleLevel, scene->tasks.generator->maxTaskAmount(),
                            scene->Containers()});
        }
        LoopScene* scene;
        std::vector<Seen> seen;
    } onOrder{&s, {}}, onUpgraded{&s, {}};
    s.bus->Subscribe(MapGameEvents::TASK_CREATED, &onOrder, &Watcher::Look);
    s.bus->Subscribe(MapGameEvents::PLAYER_UPGRADED, &onUpgraded, &Watcher::Look);

    PlayerUpgradeVO data;
    data.type = PlayerUpgradesType::VEHICLE;
    data.price = Coins(55);
    s.bus->Publish(MapGameEvents::BOTTOM_UI_BUTTON_CLICKED, CustomEventArgs<PlayerUpgradeVO>(data), nullptr);

    ASSERT_EQ(onOrder.seen.size(), 1u) << "one order made at once";
    EXPECT_EQ(onOrder.seen[0].level, 2);
    EXPECT_EQ(onOrder.seen[0].limit, limit + 1);
    EXPECT_EQ(onOrder.seen[0].containers, containers) << "the new vehicle comes after the order";
    ASSERT_EQ(onUpgraded.seen.size(), 1u);
    EXPECT_EQ(onUpgraded.seen[0].containers, containers + 1);
    // No step has run since the click, so no vehicle is there to take the order yet.
    EXPECT_EQ(s.storage->AvailableTaskCount(), 1);

    s.StepSeconds(5.0f);
    ASSERT_EQ(s.agents->agents().size(), 1u);
    EXPECT_FALSE(s.Vehicle(0)->IsAgentFree()) << "the new vehicle takes the waiting order";
}

// An order whose time runs out while a vehicle serves it: its wait step outlasts its lifespan.
// Without a pick-up it expires mid-service; once picked up its time no longer counts.
TEST(MapGameController, TimeRunningOutOnAServedOrder) {
    struct Case {
        const char* name;
        std::vector<Olvan::Map::Configs::TaskActionConfig> actions;
        bool expires;
    };
    const Case cases[] = {
        {"wait then deliver", {{TaskActionType::AWAIT, 5}, {TaskActionType::DELIVER, 0}}, true},
        {"pick up, wait, deliver",
         {{TaskActionType::PICK_UP, 0}, {TaskActionType::AWAIT, 5}, {TaskActionType::DELIVER, 0}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A lifespan of 2 against a wait of 5, so the time runs out while the vehicle is still
        // waiting, unless a pick-up has stopped it.
        LoopScene s(TaskFixtures::Kind(c.actions, {2, 2}), 1);
        ASSERT_EQ(s.agents->agents().size(), 1u);
        Olvan::Map::Agent::AgentController* vehicle = s.Vehicle(0);
        EventCounter completed, refreshed;
        completed.Listen(*s.bus, MapGameEvents::TASK_COMPLETED);
        refreshed.Listen(*s.bus, MapGameEvents::AGENT_REFRESHED);

        // What a listener after the referee sees when the time is up.
        struct Watcher {
            // Asks both lists, active and available, as an expired order must be in neither. The
            // free flag is read during the event, before the vehicle has had a step to drive home.
            void Look(Engine::Object*, CustomEventArgs<std::string>* e) {
                ++expiries;
                const auto& storage = *scene->storage;
                stored = storage.GetActiveTask(e->Data) != nullptr;
                for (const auto& t : storage.availableTasks())
                    stored = stored || t->id == e->Data;
                waiting = storage.availableTasks().size();
                vehicleFree = scene->Vehicle(0)->IsAgentFree();
            }
            LoopScene* scene;
            int expiries = 0;
            // Both start with the value the test does not expect, so a watcher that was never
            // called cannot pass.
            bool stored = true, vehicleFree = true;
            size_t waiting = 0;
        } watcher{&s};
        s.bus->Subscribe(MapGameEvents::TASK_EXPIRED, &watcher, &Watcher::Look);

        s.tasks.generator->Create();
        ASSERT_FALSE(vehicle->IsAgentFree()) << "the vehicle takes it at once";
        const std::string first(*vehicle->TaskId());
        // A second order, in no hurry, waits for the vehicle.
        s.container.Resolve<Olvan::Map::Configs::TaskListConfig>().taskList = {
            TaskFixtures::Kind({{TaskActionType::DELIVER, 0}}, {60, 60})};
        s.tasks.generator->Create();
        ASSERT_EQ(s.storage->availableTasks().size(), 1u);

        // Beyond the lifespan of 2 but well within the wait of 5, so the first order is caught in
        // the middle of service.
        s.StepSeconds(2.5f);
        if (c.expires) {
            ASSERT_EQ(watcher.expiries, 1);
            EXPECT_FALSE(watcher.stored) << "the expired order is gone from the storage";
            EXPECT_FALSE(watcher.vehicleFree) << "the vehicle drives home first";
            EXPECT_EQ(watcher.waiting, 1u);
            // Coming home from the expired order raises AGENT_REFRESHED. The stepping stops right
            // there, before the second order can be delivered and paid, so the two zeros below
            // speak for the first order alone.
            ASSERT_TRUE(s.StepUntil([&] { return refreshed.count == 1; }));
            EXPECT_EQ(completed.count, 0) << "nothing delivered";
            EXPECT_EQ(s.Balance(), 0) << "nothing paid";
        } else {
            EXPECT_EQ(watcher.expiries, 0) << "picked up: its time has stopped";
        }
        // Either way the vehicle goes on to the waiting order and is paid for what it delivers.
        ASSERT_TRUE(s.StepUntil([&] { return completed.count == (c.expires ? 1 : 2); }));
        // One delivery if the first order expired, two if it was picked up in time, counted from
        // the start; in both cases money has come in.
        EXPECT_GT(s.Balance(), 0);
        EXPECT_EQ(watcher.expiries, c.expires ? 1 : 0);
        // Every order still called active is one the vehicle is actually serving.
        for (const auto& t : s.storage->activeTasks())
            EXPECT_EQ(vehicle->TaskId().value_or(""), t->id);
    }
}

}  // namespace
