/*
 * Plays the map by tapping its objects through the simulation, without a person at the controls.
 * It counts frames and makes one pass per think interval: visible tips are tapped first, then a
 * price popup that is still awaited is dealt with, and a new purchase is looked for only when none
 * is. Buying a district therefore spans at least two passes, linked by _awaitingPopup and
 * _popupSince, while an upgrade takes a single tap. The press counters rise only when Tap reports
 * success.
 */
#include "app/sim/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/sim/MapProbe.h"
#include "app/sim/Simulation.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Scene.h"
#include "engine/UI/Selectable.h"
#include "game/Core/Score/ScoreController.h"
#include "game/Map/Districts/DistrictButtonController.h"
#include "game/Map/Districts/DistrictButtonManager.h"
#include "game/Map/Districts/DistrictManager.h"
#include "game/Map/Popup/DistrictPricePopup.h"
#include "game/Map/Tips/TipsController.h"
#include "game/Map/Tips/TipsManager.h"
#include "game/Map/UI/MapBottomUI.h"
#include "game/Map/UI/MapBottomUIButton.h"

namespace Sim {

namespace {

// The tappable part of a purchase button: the object itself carries the Button.
bool Pressable(const Engine::GameObject* go) {
    if (!go || !go->activeInHierarchy())
        return false;
    const auto* button = go->GetComponent<Engine::Selectable>();
    return !button || button->IsInteractable();
}

}  // namespace

AutoPlayer::AutoPlayer(Simulation& sim, const MapProbe& map, Options options)
    : _sim(sim), _map(map), _options(options) {
    // Turns the interval into whole frames: 0.5 s at a step of 1/60 s gives 30. The floor of 1
    // covers intervals that round to 0, which then think on every frame.
    _thinkEvery = std::max<int64_t>(1, std::llround(_options.thinkInterval / sim.frameStep()));
    _framesToThink = _thinkEvery;
}

void AutoPlayer::AfterFrame() {
    if (--_framesToThink > 0)
        return;
    _framesToThink = _thinkEvery;
    Think();
}

void AutoPlayer::Think() {
    TapTips();
    if (HandlePopup())
        return;
    BuyCheapest();
}

void AutoPlayer::TapTips() {
    auto* tips = _map.tips();
    if (!tips)
        return;
    // A tap can send a tip back to its pool and so change the list: taps go to handles.
    std::vector<Engine::Ref<Olvan::Map::Tips::TipsController>> visible;
    for (auto* tip : tips->GetComponentsInChildren<Olvan::Map::Tips::TipsController>(false))
        if (!tip->locked())
            visible.emplace_back(tip);
    // Each tip is checked again right before its tap, because an earlier tap in this loop may have
    // hidden or locked it.
    for (auto& tip : visible)
        if (tip && tip->gameObject()->activeInHierarchy() && !tip->locked() && _sim.Tap(tip->gameObject()))
            ++_tipTaps;
}

// Returns true while a popup is awaited, even if nothing was pressed, which keeps Think from
// starting another purchase in that pass.
bool AutoPlayer::HandlePopup() {
    if (!_awaitingPopup)
        return false;
    Engine::Scene* scene = _sim.scene();
    DistrictPricePopup* popup = nullptr;
    if (scene)
        for (Engine::GameObject* root : scene->GetRootGameObjects())
            if ((popup = root->GetComponentInChildren<DistrictPricePopup>(false)))
                break;
    if (popup) {
        Engine::GameObject* buy = nullptr;
        for (const auto& child : popup->gameObject()->children())
            if (child->name == "BuyButton")
                buy = child.get();
        if (popup->IsActionAvailable() && Pressable(buy) && _sim.Tap(buy)) {
            ++_buyPresses;
            _awaitingPopup = false;
            return true;
        }
    }
    // A failed or impossible press leaves the wait running until patience runs out; buying then
    // resumes on the next pass, as this one still returns true.
    if (_sim.gameSeconds() - _popupSince > _options.popupPatience)
        _awaitingPopup = false;  // it never came up, or can no longer be paid: look again
    return true;
}

void AutoPlayer::BuyCheapest() {
    auto* wallet = _map.score();
    if (!wallet)
        return;
    Engine::GameObject* best = nullptr;
    int64_t bestPrice = 0;
    bool bestIsDistrict = false;
    auto consider = [&](Engine::GameObject* go, const Olvan::Core::Score::GoodsRewardVO& price,
                        bool district) {
        if (!Pressable(go) || !wallet->HasEnoughGoods(price))
            return;
        // The strict comparison keeps the first of equal prices, so at 30 each an upgrade wins
        // over a district, since upgrades are offered first.
        if (!best || price.value < bestPrice) {
            best = go;
            bestPrice = price.value;
            bestIsDistrict = district;
        }
    };

    if (auto* bar = _map.upgradeBar())
        for (const auto* ref : {&bar->vehicleButton, &bar->incomeButton, &bar->speedUpButton})
            if (auto* button = ref->Get(); button && button->Interactable())
                consider(button->gameObject(), button->PlayerUpgradeData().price, false);

    if (auto* districts = _map.districts())
        if (auto* buttons = districts->buttonManager())
            for (const auto& ref : buttons->buttons())
                if (auto* button = ref.Get(); button && !button->removed() && button->IsButtonAvailable())
                    consider(button->gameObject(), button->Price(), true);

    if (!best || !_sim.Tap(best))
        return;
    // A district tap only asks for the popup; the purchase itself is pressed and counted in
    // HandlePopup.
    if (bestIsDistrict) {
        ++_districtPresses;
        _awaitingPopup = true;
        _popupSince = _sim.gameSeconds();
    } else {
        ++_upgradePresses;
    }
}

}  // namespace Sim
