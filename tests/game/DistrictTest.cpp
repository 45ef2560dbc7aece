/*
 * Follows a district from closed to open: money is taken, its button fades away, the area opens
 * and its roads become available in the waypoint graph. Most tests build a small scene and publish
 * the events directly, with a plain object in place of the popup. The last two boot the shipped
 * scene and go through taps, frame by frame, so they also cover the popup and the order in time.
 * One test checks the district config alone, both its lookup and the problems its parser reports.
 */
#include <gtest/gtest.h>

#include "MapGameTestScene.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Render/Rect.h"
#include "engine/Scenes/SceneManager.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "game/Configs/District/DistrictConfig.h"
#include "game/Core/Scene/SceneTypes.h"
#include "game/Core/Score/ScoreController.h"
#include "game/DI/GameBoot.h"
#include "game/DI/MapGameInstaller.h"
#include "game/Map/Districts/DistrictAreaController.h"
#include "game/Map/Districts/DistrictAreaManager.h"
#include "game/Map/Districts/DistrictButtonController.h"
#include "game/Map/Districts/DistrictButtonManager.h"
#include "game/Map/Districts/DistrictButtonView.h"
#include "game/Map/Districts/DistrictManager.h"
#include "game/Map/Districts/DistrictView.h"
#include "game/Map/Districts/IDistrictPrice.h"
#include "game/Map/Graphs/WPManager.h"
#include "game/Map/MapGameController.h"
#include "game/Map/Popup/DistrictPricePopup.h"
#include "game/Scenes/MapGameScene.h"
#include "nlohmann/json.hpp"

namespace {

using namespace MapGameTest;
using Olvan::Core::Events::CustomEventArgs;
using Olvan::Map::MapGameEvents;
using Olvan::Map::Districts::DistrictType;
namespace D = Olvan::Map::Districts;

// Takes the popup's place as the sender of a purchase event: the event is published with nothing
// but this object, which supplies the district and the price through the interface. It has to be
// an engine object as well, to be passed as a sender.
class Purchase : public Engine::Object, public D::IDistrictPrice {
  public:
    explicit Purchase(DistrictType type, int32_t price) : _type(type), _price(price) {}
    GoodsRewardVO Price() const override { return Coins(_price); }
    DistrictType Type() const override { return _type; }

  private:
    DistrictType _type;
    int32_t _price;
};

struct DistrictScene : MapGameTest::Scene {
    // Without buttons, the button manager's object is destroyed inside the build callback,
    // immediately, so it is already gone when the callback returns.
    void BuildDistricts(bool withButtons = true) {
        Build([&] {
            auto parts = Scenes::MapGameScene::Build(scene, nullptr, Roads().districts);
            manager = parts.districtManager;
            if (!withButtons)
                Engine::Object::DestroyImmediate(
                    manager->GetComponentInChildren<D::DistrictButtonManager>()->gameObject());
        });
    }
    D::IDistrict* Area(DistrictType type) { return manager->areaManager()->districts().at(type); }
    // Gives the opacity of the cover over a district: 1 while it is closed, 0 once it is open. The
    // interface is not a component, so it is cast across to one in order to reach the view on the
    // same object.
    float Cover(DistrictType type) {
        return dynamic_cast<Engine::Component*>(Area(type))->GetComponent<D::DistrictView>()->AlphaColor();
    }
    // Returns null when the district has no live button. A button already marked destroyed may
    // still be found in the hierarchy, so it is skipped.
    D::DistrictButtonController* Button(DistrictType type) {
        for (auto* b : manager->GetComponentsInChildren<D::DistrictButtonController>(true))
            if (b->Type() == type && !b->IsDestroyed())
                return b;
        return nullptr;
    }
    D::DistrictManager* manager = nullptr;
};

TEST(Districts, AtStartOnlyTheInitialDistrictIsOpenAndHasNoButton) {
    DistrictScene s;
    s.BuildDistricts();
    EXPECT_TRUE(s.Area(DistrictType::FIRST)->IsActive());
    EXPECT_EQ(s.Cover(DistrictType::FIRST), 0.0f);
    EXPECT_FALSE(s.Area(DistrictType::SECOND)->IsActive());
    EXPECT_EQ(s.Cover(DistrictType::SECOND), 1.0f);
    // Bounds are checked instead of an exact number: some roads are open, but not the whole graph.
    EXPECT_GT(s.OpenEdges(), 0u);
    EXPECT_LT(s.OpenEdges(), s.wp->graph().GetEdges().size());
    EXPECT_EQ(s.Button(DistrictType::FIRST), nullptr);
    ASSERT_NE(s.Button(DistrictType::SECOND), nullptr);
    EXPECT_EQ(s.Button(DistrictType::SECOND)->GetComponent<DistrictButtonView>()->priceLabel()->text(),
              "100");
}

TEST(Districts, EveryDistrictInitialOpensAllAtOnceWithoutButtons) {
    DistrictScene s;
    // The flags are changed before the scene is built, because the build is what opens the initial
    // districts.
    for (auto& entry : s.districts.config)
        entry.IsInitDistrict = true;
    s.BuildDistricts();
    for (DistrictType t :
         {DistrictType::FIRST, DistrictType::SECOND, DistrictType::THIRD, DistrictType::FOURTH}) {
        EXPECT_TRUE(s.Area(t)->IsActive());
        EXPECT_EQ(s.Cover(t), 0.0f);
        EXPECT_EQ(s.Button(t), nullptr);
    }
    EXPECT_EQ(s.OpenEdges(), s.wp->graph().GetEdges().size());
}

TEST(Districts, DirectOpeningIsFreeAndLeavesTheButton) {
    DistrictScene s;
    s.BuildDistricts();
    // Money is put in the wallet so that a wrong charge would show: the balance has to stay at
    // 500.
    s.score->AddGoods(Coins(500), false);
    const size_t initial = s.OpenEdges();
    s.bus->Publish(MapGameEvents::VIDEO_ADD_DISTRICT, CustomEventArgs<DistrictType>(DistrictType::SECOND),
                   nullptr);
    EXPECT_GT(s.OpenEdges(), initial) << "roads open at once, before the fade";
    const size_t open = s.OpenEdges();
    // The cover fades over time while the roads are already open, so the clock has to run before
    // it reads 0.
    s.StepSeconds(1.2f);
    EXPECT_EQ(s.Cover(DistrictType::SECOND), 0.0f);
    EXPECT_EQ(s.Balance(), 500);
    EXPECT_NE(s.Button(DistrictType::SECOND), nullptr);

    // A type no area carries changes nothing.
    s.bus->Publish(MapGameEvents::VIDEO_ADD_DISTRICT,
                   CustomEventArgs<DistrictType>(static_cast<DistrictType>(9)), nullptr);
    EXPECT_EQ(s.OpenEdges(), open);

    // Buying it afterwards still takes the price and removes the button, and opens no road twice.
    Engine::Ref<D::DistrictButtonController> button(s.Button(DistrictType::SECOND));
    // The district is open by now, so buying it takes 500 - 100 = 400 and removes the button,
    // while the number of open roads stays the same.
    Purchase popup(DistrictType::SECOND, 100);
    s.bus->Publish(MapGameEvents::ADD_DISTRICT, &popup);
    s.StepSeconds(1.5f);
    EXPECT_EQ(s.Balance(), 400);
    EXPECT_FALSE(button);
    EXPECT_TRUE(s.Area(DistrictType::SECOND)->IsActive());
    EXPECT_EQ(s.OpenEdges(), open);
}

TEST(Districts, PurchaseChargesThenFadesTheButtonThenOpens) {
    DistrictScene s;
    s.BuildDistricts();
    // 250 coins cover the price of 200 and leave 50, so the exact charge can be read from the
    // balance.
    s.score->AddGoods(Coins(250), false);
    D::DistrictButtonController* button = s.Button(DistrictType::THIRD);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->IsButtonAvailable());
    // Turns false once the button is destroyed, which the raw pointer could not show.
    Engine::Ref<D::DistrictButtonController> ref(button);

    const size_t initial = s.OpenEdges();
    Purchase popup(DistrictType::THIRD, 200);
    // The charge and the blocking of the button happen inside this call, before any frame runs.
    // Opening waits for the fade, so the area and the road count are still unchanged right after
    // it.
    s.bus->Publish(MapGameEvents::ADD_DISTRICT, &popup);
    EXPECT_EQ(s.Balance(), 50);
    EXPECT_FALSE(button->GetComponent<DistrictButtonView>()->Interactable())
        << "the fading button takes no taps";
    EXPECT_FALSE(s.Area(DistrictType::THIRD)->IsActive()) << "the district waits for the button's fade";
    EXPECT_EQ(s.OpenEdges(), initial);

    s.StepSeconds(0.4f);
    EXPECT_FALSE(ref) << "the button is gone";
    EXPECT_TRUE(s.Area(DistrictType::THIRD)->IsActive());
    EXPECT_GT(s.OpenEdges(), initial);
}

TEST(Districts, ButtonsFollowAffordabilityAtTheExactPrice) {
    DistrictScene s;
    s.BuildDistricts();
    // The label test above shows a price of 100, so 99 coins are not enough and one more is. No
    // frame is stepped in between: the button has to follow the score as soon as it changes. THIRD
    // costs more and stays unavailable.
    D::DistrictButtonController* second = s.Button(DistrictType::SECOND);
    EXPECT_FALSE(second->IsButtonAvailable());
    s.score->AddGoods(Coins(99), false);
    EXPECT_FALSE(second->IsButtonAvailable());
    s.score->AddGoods(Coins(1), false);
    EXPECT_TRUE(second->IsButtonAvailable());
    EXPECT_FALSE(s.Button(DistrictType::THIRD)->IsButtonAvailable());
}

TEST(Districts, WithoutButtonManagerAreasStillOpen) {
    DistrictScene s;
    s.BuildDistricts(false);
    EXPECT_TRUE(s.Area(DistrictType::FIRST)->IsActive());
    EXPECT_GT(s.OpenEdges(), 0u);
    s.score->AddGoods(Coins(10), false);  // ScoreUpdated with nobody to refresh
}

TEST(DistrictConfig, LookupDefaultsAndLoaderProblems) {
    Olvan::Map::Configs::DistrictConfig config;
    // SECOND appears twice to show that the lookup returns the first match, priced at 1. A type
    // without an entry gives null.
    config.config = {{DistrictType::SECOND, true, Coins(1)}, {DistrictType::SECOND, false, Coins(2)}};
    EXPECT_EQ(config.GetConfig(DistrictType::SECOND)->price, Coins(1));
    EXPECT_EQ(config.GetConfig(DistrictType::THIRD), nullptr);
    // Replaces the two entries above instead of adding to them, leaving one per district, in
    // order, closed and without a price.
    config.CreateDefaultData();
    ASSERT_EQ(config.config.size(), 4u);
    EXPECT_EQ(config.config[3].type, DistrictType::FOURTH);
    EXPECT_FALSE(config.config[0].IsInitDistrict);
    EXPECT_FALSE(config.config[0].price.has_value());

    // FIRST needs no price because it is open at start. SECOND is kept although its missing price
    // is reported, while FIFTH names no known district and is dropped, so three entries give two.
    // The second argument is the name that the messages begin with.
    auto result = Olvan::Map::Configs::DistrictConfig::Parse(nlohmann::json::parse(R"({"config": [
        {"type": "FIRST", "IsInitDistrict": true},
        {"type": "SECOND"},
        {"type": "FIFTH", "price": {"type": "STANDART_CURRENCY", "value": 5}}]})"),
                                                             "D.json");
    EXPECT_EQ(result.config.config.size(), 2u);
    EXPECT_EQ(result.errors,
              (std::vector<std::string>{
                  "D.json: config[1].price: a district that is not open at start needs a price",
                  "D.json: config[2].type: must be one of FIRST, SECOND, THIRD, FOURTH"}));
}

// The shipped map scene, loaded the way the game loads it, with a player's way in: taps on
// objects by path or on screen points.
struct ShippedMap {
    // The random seed is fixed before booting so that runs repeat. The scene and its container are
    // read after a few frames, once the requested scene is the active one.
    ShippedMap() {
        Engine::Random::InitState(5);
        DI::BootGame(runtime);
        auto& scenes = runtime.Get<Engine::SceneManager>();
        scenes.LoadScene(static_cast<int>(Olvan::Core::SceneTypes::MAIN));
        Step(3);
        scene = scenes.activeScene();
        container = scenes.activeContainer();
    }
    // Runs whole frames of 1/60 second, so 60 of them make one second of game time.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            runtime.loop().Step(1.0f / 60.0f);
    }
    // Climbs from the object to its root and puts each parent's name in front, which gives the
    // "Root/Child/Button" form that a tap by path expects.
    static std::string PathOf(Engine::GameObject* go) {
        std::string out = go->name;
        for (Engine::GameObject* p = go->parentObject(); p; p = p->parentObject())
            out = p->name + "/" + out;
        return out;
    }
    // Goes to the object by its path and not by what lies on top at a point, so it also reaches a
    // button that the world map covers.
    bool TapObject(const std::string& path) { return runtime.Get<Engine::EventSystem>().TapObject(path); }
    // The world map covers the city at start; its play button takes it away behind the clouds.
    void CloseWorldMap() {
        // The button is found by name among the active objects, and the 180 frames afterwards give
        // the clouds three seconds to clear.
        for (Engine::GameObject* go : scene->AllObjects())
            if (go->name == "PlayButton" && go->activeInHierarchy())
                TapObject(PathOf(go));
        Step(180);
    }
    // A finger down and up at the middle of the object as it is on screen now.
    bool TapOnScreen(Engine::GameObject* go) {
        // The tap goes to a screen point, so whatever is on top there may take it; the world map
        // has to be closed first. The rectangle is read at the moment of the tap because a popup
        // moves while it plays.
        const Engine::Rect r = go->GetComponent<Engine::RectTransform>()->GetScreenRect();
        return runtime.Get<Engine::EventSystem>().Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    }
    // Counts popups that are active together with their parents, so a hidden one does not count as
    // open.
    std::vector<DistrictPricePopup*> Popups() const {
        std::vector<DistrictPricePopup*> out;
        for (Engine::GameObject* go : scene->AllObjects())
            if (auto* p = go->GetComponent<DistrictPricePopup>(); p && go->activeInHierarchy())
                out.push_back(p);
        return out;
    }
    D::DistrictButtonController* Button(DistrictType type) const {
        for (Engine::GameObject* go : scene->AllObjects())
            if (auto* b = go->GetComponent<D::DistrictButtonController>(); b && b->Type() == type)
                return b;
        return nullptr;
    }
    Olvan::Core::Score::ScoreController& Score() const {
        return container->Resolve<Olvan::Core::Score::ScoreController>();
    }
    int32_t Balance() const { return Score().GetGoods(GoodsType::STANDART_CURRENCY); }
    // Counts the roads the manager reports as available; each yes adds one to the sum.
    size_t OpenEdges() const {
        auto& wp = container->Resolve<Olvan::Map::WPManager>();
        size_t n = 0;
        for (Olvan::Map::Edge* e : wp.graph().GetEdges())
            n += wp.HasAvailableEdge(e->Id);
        return n;
    }

    // The runtime belongs to this object. The scene and container are borrowed from its scene
    // manager and must not be used after it is gone.
    Engine::Runtime runtime;
    Engine::Scene* scene = nullptr;
    DI::Container* container = nullptr;
};

// Played through its taps: a district button opens its price popup, the popup's buy button
// pays, the button fades (taking no taps meanwhile), and then the roads open.
TEST(Districts, BuyingThroughTheButtonAndItsPopupInTheShippedScene) {
    ShippedMap map;
    ASSERT_NE(map.scene, nullptr);
    D::DistrictButtonController* button = map.Button(DistrictType::SECOND);
    ASSERT_NE(button, nullptr);
    Engine::Ref<D::DistrictButtonController> alive(button);
    // Kept as a string, so the later tap can be sent without touching the button, which is going
    // away by then.
    const std::string buttonPath = ShippedMap::PathOf(button->gameObject());
    const int32_t price = button->Price().value;
    // Brings the wallet to exactly the price: with a price of 100 and 30 in hand it adds 70. The
    // purchase then has to leave 0.
    map.Score().AddGoods(Coins(price - map.Balance()), false);

    ASSERT_TRUE(map.TapObject(buttonPath));
    map.Step();
    ASSERT_EQ(map.Popups().size(), 1u);
    DistrictPricePopup* popup = map.Popups()[0];
    EXPECT_EQ(popup->Type(), DistrictType::SECOND);
    const size_t before = map.OpenEdges();
    ASSERT_TRUE(map.TapObject(ShippedMap::PathOf(popup->gameObject()) + "/BuyButton"));
    EXPECT_EQ(map.Balance(), 0) << "paid the price exactly";
    EXPECT_EQ(map.OpenEdges(), before) << "the roads wait for the button's fade";

    map.Step(6);  // 0.1 s into the fade, and the popup is closing
    // The result is not checked, since what counts is that no second popup opens. The 60 frames
    // that follow finish both the fade and the closing popup.
    map.TapObject(buttonPath);
    map.Step(60);
    EXPECT_TRUE(map.Popups().empty()) << "a fading button opens no popup";
    EXPECT_FALSE(alive) << "the button is gone";
    EXPECT_GT(map.OpenEdges(), before) << "the district's roads are open";
}

// A closing popup takes no more taps: with the price twice over in the wallet, a second tap on
// buy while the popup plays its exit neither pays again nor reaches the map below.
TEST(Districts, QuickSecondTapOnBuyPaysOnce) {
    ShippedMap map;
    ASSERT_NE(map.scene, nullptr);
    D::DistrictButtonController* button = map.Button(DistrictType::SECOND);
    ASSERT_NE(button, nullptr);
    const int32_t price = button->Price().value;
    map.CloseWorldMap();
    // Fills the wallet to exactly twice the price. A second charge would then be affordable and
    // show up as a balance of 0, instead of being hidden by a lack of money.
    map.Score().AddGoods(Coins(2 * price - map.Balance()), false);
    ASSERT_TRUE(map.TapObject(ShippedMap::PathOf(button->gameObject())));
    map.Step(30);  // fully shown
    ASSERT_EQ(map.Popups().size(), 1u);
    Engine::GameObject* buy = map.Popups()[0]->transform()->Find("BuyButton")->gameObject();

    EXPECT_TRUE(map.TapOnScreen(buy));
    EXPECT_EQ(map.Balance(), price);
    // Four frames are about 0.07 seconds, so the popup is still on its way out when the second tap
    // comes.
    map.Step(4);
    map.TapOnScreen(buy);
    // True means that the tap found the object, not that it bought anything; the balance below
    // decides that.
    EXPECT_TRUE(map.TapObject(ShippedMap::PathOf(buy))) << "even a tap delivered to the button itself";
    EXPECT_EQ(map.Balance(), price) << "charged once";
    // One more second lets the exit finish, and the balance is read again in case a late charge
    // arrives with it.
    map.Step(60);
    EXPECT_TRUE(map.Popups().empty());
    EXPECT_EQ(map.Balance(), price);
}

}  // namespace
