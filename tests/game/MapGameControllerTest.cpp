#include <gtest/gtest.h>

#include "MapGameTestScene.h"
#include "engine/Log/Log.h"
#include "game/Map/Districts/IDistrictPrice.h"
#include "game/Map/MapGameController.h"

namespace {

using namespace MapGameTest;
using Olvan::Core::Events::CustomEventArgs;
using Olvan::Map::MapGameEvents;
using Olvan::Map::UI::PlayerUpgradesType;
using Olvan::Map::UI::PlayerUpgradeVO;

struct ControllerScene : Scene {
    ControllerScene() {
        Build([this] {
            controller = scene.CreateGameObject("MapGame")->AddComponent<Olvan::Map::MapGameController>();
        });
        upgraded.Listen(*bus, MapGameEvents::PLAYER_UPGRADED);
    }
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
    s.score->AddGoods(Coins(54), false);
    for (PlayerUpgradesType type :
         {PlayerUpgradesType::VEHICLE, PlayerUpgradesType::SPEED, PlayerUpgradesType::INCOME})
        s.Buy(type, 55);
    EXPECT_EQ(s.Balance(), 54);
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
    s.Buy(static_cast<PlayerUpgradesType>(9), 55);
    EXPECT_EQ(s.Balance(), 100);
    EXPECT_EQ(s.upgraded.count, 0);
}

TEST(MapGameController, CompletedOrderTheStorageNoLongerHoldsPaysNothing) {
    ControllerScene s;
    Engine::LogCapture log;
    s.bus->Publish(MapGameEvents::TASK_COMPLETED, CustomEventArgs<std::string>("-42"), nullptr);
    EXPECT_EQ(s.Balance(), 0);
    EXPECT_TRUE(log.Contains("Completed task: -42"));
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1u);
}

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
    s.bus->Publish(MapGameEvents::ADD_DISTRICT, nullptr);
    EXPECT_EQ(s.Balance(), 100);
    FakeDistrictPrice popup;
    s.bus->Publish(MapGameEvents::ADD_DISTRICT, &popup);
    EXPECT_EQ(s.Balance(), 70);
}

TEST(MapGameController, LeavesTheBusWhenDestroyed) {
    ControllerScene s;
    Engine::Object::DestroyImmediate(s.controller->gameObject());
    for (auto name : {MapGameEvents::TASK_COMPLETED, MapGameEvents::TASK_EXPIRED, MapGameEvents::TASK_CREATED,
                      MapGameEvents::AGENT_REFRESHED, MapGameEvents::TIPS_CLICKED,
                      MapGameEvents::BOTTOM_UI_BUTTON_CLICKED})
        EXPECT_FALSE(s.bus->HasEvent(name)) << name;
}

}  // namespace
