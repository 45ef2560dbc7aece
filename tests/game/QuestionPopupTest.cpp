/*
 * Drives the question and district price popups through a fake popup root that counts how often
 * they ask to be closed. Each case builds the map test scene, makes a popup from its template,
 * then presses its buttons and lets scene time pass.
 */
#include <gtest/gtest.h>

#include "MapGameTestScene.h"
#include "engine/Core/GameObject.h"
#include "game/Core/Popup/AbstractPopupContent.h"
#include "game/DI/MapGameInstaller.h"
#include "game/Map/Districts/DistrictType.h"
#include "game/Map/Popup/DistrictPricePopup.h"
#include "game/Map/Popup/QuestionPopup.h"
#include "game/Scenes/PopupTemplates.h"

namespace {

using namespace MapGameTest;

// Initialize comes before the first step because Start runs in that step and may need the root and
// payload. The payload travels in a std::any, which keeps the exact type passed, here a
// DistrictType.
template <class T>
T* Make(Scene& s, const Engine::Template& t, FakePopupRoot& root, std::any payload = {}) {
    Engine::GameObject* go = t.Instantiate(s.scene);
    T* content = go->GetComponentInChildren<T>();
    content->Initialize(&root, payload);
    s.Step();  // Start
    return content;
}

TEST(QuestionPopup, BackdropClosesOnlyOnceTheResultHasPlayed) {
    Scene s;
    s.Build();
    FakePopupRoot root;
    root.backdrop = true;
    auto* popup = Make<Olvan::Map::Popup::QuestionPopup>(s, Scenes::PopupTemplates::Question(), root);
    root.TapBackdrop();
    EXPECT_EQ(root.closes, 0);
    popup->OnGiftButton();
    s.StepSeconds(0.3f);
    // Only 0.3 s into the result the tap is ignored; the next one comes at 1.3 s and closes the
    // popup.
    root.TapBackdrop();
    EXPECT_EQ(root.closes, 0) << "still playing the result";
    s.StepSeconds(1.0f);
    root.TapBackdrop();
    EXPECT_EQ(root.closes, 1);
}

TEST(QuestionPopup, IgnoreClosesAtOnce) {
    Scene s;
    s.Build();
    FakePopupRoot root;
    auto* popup = Make<Olvan::Map::Popup::QuestionPopup>(s, Scenes::PopupTemplates::Question(), root);
    popup->OnIgnoreButton();
    EXPECT_EQ(root.closes, 1);
}

TEST(DistrictPricePopup, BuyRefusedWhileShortAndAvailableOnceEarned) {
    Scene s;
    s.Build();
    EventCounter bought;
    bought.Listen(*s.bus, Olvan::Map::MapGameEvents::ADD_DISTRICT);
    FakePopupRoot root;
    auto* popup = Make<DistrictPricePopup>(s, Scenes::PopupTemplates::DistrictPrice(), root,
                                           Olvan::Map::Districts::DistrictType::SECOND);
    EXPECT_TRUE(root.backdrop) << "a backdrop tap closes it";
    EXPECT_EQ(popup->Price(), Coins(100));
    auto* button =
        popup->gameObject()->transform()->Find("BuyButton")->gameObject()->GetComponent<Engine::Image>();
    // Taken while the player cannot pay, so a different sprite later shows that the button has
    // changed state.
    const auto grey = button->sprite;
    popup->OnBuyClicked();
    // A refused purchase must neither raise ADD_DISTRICT nor close the popup; the accepted one
    // below does both, once.
    EXPECT_EQ(bought.count, 0);
    EXPECT_EQ(root.closes, 0);

    s.score->AddGoods(Coins(100), false);  // exactly the price: "ScoreUpdated" re-tests it
    EXPECT_NE(button->sprite, grey);
    popup->OnBuyClicked();
    EXPECT_EQ(bought.count, 1);
    EXPECT_EQ(root.closes, 1);
}

}  // namespace
