/*
 * Checks the upgrade bar from the text on its buttons to the purchase a press sets off. A press
 * publishes an event with the kind and price the button holds; the game controller's side decides
 * whether to pay, and the wallet change and new level come back to the labels and the grey look.
 * The label formatting is also tested on its own and against the sentence in the README, which
 * needs no scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "MapGameTestScene.h"
#include "engine/UI/Text.h"
#include "game/Core/Utils/GrayButtonComponent.h"
#include "game/Map/MapGameController.h"
#include "game/Map/Player/Config/PlayerConfig.h"
#include "game/Map/UI/MapBottomUI.h"
#include "game/Map/UI/MapBottomUIButton.h"

namespace {

using namespace MapGameTest;
using Olvan::Map::UI::MapBottomUI;
using Olvan::Map::UI::MapBottomUIButton;
using Olvan::Map::UI::PlayerUpgradesType;
using Olvan::Map::UI::PlayerUpgradeVO;

// Vehicle steps lose their fraction (2.5 gives +2, 0.5 gives +0), while the other kinds show the
// step times 100 as a percentage (0.125 gives +12.5%). The long number is the exact value of the
// float nearest to 1e30, hence its uneven digits.
TEST(UpgradeBar, StepLabels) {
    struct Case {
        PlayerUpgradesType type;
        float step;
        const char* text;
    };
    const Case cases[] = {
        {PlayerUpgradesType::VEHICLE, 1.0f, "+1"},
        {PlayerUpgradesType::VEHICLE, 2.5f, "+2"},
        {PlayerUpgradesType::VEHICLE, 0.5f, "+0"},
        {PlayerUpgradesType::SPEED, 0.5f, "+50%"},
        {PlayerUpgradesType::INCOME, 0.125f, "+12.5%"},
        {PlayerUpgradesType::INCOME, 0.1f, "+10%"},
        // Huge or broken steps must print, not overflow a conversion to int.
        {PlayerUpgradesType::VEHICLE, 1e30f, "+1000000015047466219876688855040"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapBottomUIButton::StepLabel(c.type, c.step), c.text) << c.step;
}

// The README tells players what each button buys; the figures are those the shipped bar shows, so
// a designer's change to the steps fails here until the README says the same.
TEST(UpgradeBar, ReadmeNamesTheStepsTheShippedBarShows) {
    // The README is looked for beside the content directory. The path must not end in a slash, or
    // parent_path would strip only that slash and stay inside the directory.
    const auto readme = std::filesystem::path(PARCEL_CONTENT_DIR).parent_path() / "README.md";
    std::ifstream in(readme);
    ASSERT_TRUE(in) << readme;
    std::stringstream text;
    text << in.rdbuf();
    // With line breaks turned into spaces, the sentence is found even when the README wraps in the
    // middle of it. Indented continuation lines would still break the match, as they leave more
    // than one space.
    std::string flat = text.str();
    for (char& c : flat)
        if (c == '\n')
            c = ' ';

    const auto& config = Olvan::Map::Player::PlayerConfig::Shipped();
    const auto label = [&](PlayerUpgradesType type) {
        const auto* upgrade = config.FindUpgrade(type);
        // A missing upgrade is recorded as a failure and yields an empty label, so the null
        // pointer is not followed and the test still reaches its final check.
        EXPECT_NE(upgrade, nullptr);
        return upgrade ? MapBottomUIButton::StepLabel(type, upgrade->upgradeStep) : std::string();
    };
    // Labels of +1, +50% and +10% would give "buys more vans (+1 van), +50% driving speed and +10%
    // pay at a time".
    const std::string sentence = "buys more vans (" + label(PlayerUpgradesType::VEHICLE) + " van), " +
                                 label(PlayerUpgradesType::SPEED) + " driving speed and " +
                                 label(PlayerUpgradesType::INCOME) + " pay at a time";
    EXPECT_NE(flat.find(sentence), std::string::npos) << "README.md should say: " << sentence;
}

// The bar with its three buttons, and the referee that carries out the purchases.
struct BarScene : MapGameTest::Scene {
    // Plain pointers to components that belong to the scene's objects; they are null until
    // BuildBar has run.
    struct Labels {
        Engine::Text* price;
        Engine::Text* level;
        Engine::Text* step;
        Olvan::Core::Utils::GrayButtonComponent* gray;
    };
    MapBottomUIButton* AddButton(Engine::GameObject* bar, PlayerUpgradesType type, Labels& out) {
        Engine::GameObject* go = scene.CreateGameObject("Button", bar->transform());
        out.price = scene.CreateGameObject("Price", go->transform())->AddComponent<Engine::Text>();
        out.level = scene.CreateGameObject("Level", go->transform())->AddComponent<Engine::Text>();
        out.step = scene.CreateGameObject("Step", go->transform())->AddComponent<Engine::Text>();
        out.gray = go->AddComponent<Olvan::Core::Utils::GrayButtonComponent>();
        auto* button = go->AddComponent<MapBottomUIButton>();
        button->SetKind(type, GoodsType::STANDART_CURRENCY);
        button->SetLabels(out.price, out.level, out.step, out.gray);
        return button;
    }
    void BuildBar() {
        Build([this] {
            Engine::GameObject* go = scene.CreateGameObject("BottomUI");
            bar = go->AddComponent<MapBottomUI>();
            bar->vehicleButton = AddButton(go, PlayerUpgradesType::VEHICLE, vehicle);
            bar->speedUpButton = AddButton(go, PlayerUpgradesType::SPEED, speed);
            bar->incomeButton = AddButton(go, PlayerUpgradesType::INCOME, income);
            scene.CreateGameObject("MapGame")->AddComponent<Olvan::Map::MapGameController>();
        });
    }
    MapBottomUI* bar = nullptr;
    Labels vehicle{}, speed{}, income{};
};

TEST(UpgradeBar, ShowsLevelPriceAndStepAndGreysWhileUnaffordable) {
    BarScene s;
    s.BuildBar();
    EXPECT_EQ(s.speed.price->text(), "55");
    EXPECT_EQ(s.speed.step->text(), "+50%");
    EXPECT_EQ(s.speed.level->text(), "LVL 1");
    EXPECT_EQ(s.vehicle.step->text(), "+0");
    EXPECT_FALSE(s.speed.gray->Interactable());  // the wallet starts empty

    // One coin short of 55 keeps the button grey and the 55th lights it, so having exactly the
    // price is enough.
    s.score->AddGoods(Coins(54), false);
    EXPECT_FALSE(s.speed.gray->Interactable());
    s.score->AddGoods(Coins(1), false);
    EXPECT_TRUE(s.speed.gray->Interactable());
    EXPECT_TRUE(s.vehicle.gray->Interactable());
}

TEST(UpgradeBar, PressPublishesTheStoredPriceAndKind) {
    BarScene s;
    s.BuildBar();
    struct Listener {
        void On(Engine::Object* sender, Olvan::Core::Events::CustomEventArgs<PlayerUpgradeVO>* e) {
            // The data is copied during the call and seen is later only compared with null, so the
            // test does not depend on the event arguments outliving the callback.
            seen = e ? &e->Data : nullptr;
            if (e)
                data = e->Data;
            from = sender;
        }
        const PlayerUpgradeVO* seen = nullptr;
        PlayerUpgradeVO data;
        Engine::Object* from = nullptr;
    } listener;
    s.bus->Subscribe(Olvan::Map::MapGameEvents::BOTTOM_UI_BUTTON_CLICKED, &listener, &Listener::On);
    // The wallet is empty, yet the press is published: the button itself does not check whether
    // the player can pay.
    s.bar->OnIncreaseIncomeClicked();
    ASSERT_NE(listener.seen, nullptr);
    EXPECT_EQ(listener.data.type, PlayerUpgradesType::INCOME);
    EXPECT_EQ(listener.data.price, Coins(55));
    EXPECT_EQ(listener.from, s.bar);
}

TEST(UpgradeBar, AfterAPurchaseTheGreyLookFollowsTheNewPriceOnlyFromTheNextChange) {
    BarScene s;
    s.BuildBar();
    s.score->AddGoods(Coins(115), false);  // pays 55, leaves 60: short of the next price 61
    // Paying 55 changes the wallet to 60 while the button still holds the old price, and 60 covers
    // 55, so it stays lit. The price then becomes 61 without a new test of the grey look.
    s.bar->OnIncreaseSpeedClicked();
    EXPECT_EQ(s.Balance(), 60);
    EXPECT_EQ(s.shared->PlayerSpeedLevel, 2);
    EXPECT_EQ(s.speed.level->text(), "LVL 2");
    EXPECT_EQ(s.speed.price->text(), "61");
    EXPECT_TRUE(s.speed.gray->Interactable()) << "tested against the price it showed";

    // A press in that state is refused by the referee: nothing changes.
    s.bar->OnIncreaseSpeedClicked();
    EXPECT_EQ(s.Balance(), 60);
    EXPECT_EQ(s.shared->PlayerSpeedLevel, 2);
    EXPECT_TRUE(s.speed.gray->Interactable());
    s.score->AddGoods(GoodsRewardVO(GoodsType::PREMIUM_CURRENCY, 1), false);  // any change re-tests
    // The goods just added are of another currency, so the balance is still 60; only the
    // comparison with 61 is new.
    EXPECT_FALSE(s.speed.gray->Interactable()) << "60 is short of 61";
}

}  // namespace
