/*
 * Drives one purchase button: Init hands the fade settings to the view, then InitView either shows
 * the price or takes the button away. A tap only asks for the district popup; the purchase itself
 * reaches the button later as a DeleteButton call.
 */
#include "game/Map/Districts/DistrictButtonController.h"

#include "engine/DI/Container.h"
#include "engine/Log/Log.h"
#include "game/Core/Popup/PopupManager.h"
#include "game/Map/Districts/DistrictButtonView.h"
#include "game/Map/Graphs/RoadNetworkContent.h"

namespace Olvan::Map::Districts {

void DistrictButtonController::Inject(DI::Container& container) {
    _popupManager = container.TryResolve<Core::Popup::PopupManager>();
}

void DistrictButtonController::Init(const Configs::DistrictDataConfig* config, float disappearDuration,
                                    DistrictManager::OnButtonDisappear e) {
    _config = config;
    _viewController = GetComponent<DistrictButtonView>();
    if (DistrictButtonView* view = _viewController.Get())
        view->Init(disappearDuration, std::move(e));
    // Runs after the view has its settings, since InitView may already remove the button through
    // it.
    InitView();
}

void DistrictButtonController::InitView() {
    DistrictButtonView* view = _viewController.Get();
    // Three cases lose the button: no config, a district open from the start, and a closed one
    // without a price. Only the first and last are logged, as an initial district needs no button.
    if (!_config || _config->IsInitDistrict || !_config->price) {
        if (!_config || (!_config->IsInitDistrict && !_config->price))
            Engine::Log::Error(
                "Districts: the button of district " + std::string(RoadNetworkContent::DistrictName(_type)) +
                (_config ? " has no price" : " has no entry in the district table") + "; it is taken away");
        _removed = true;
        if (view)
            view->DeleteButton(false, _type);
        else
            gameObject()->SetActive(false);
        return;
    }
    if (view) {
        // Painted explicitly, because SetIsButtonAvailable skips unchanged values and the flag
        // starts as false.
        view->UpdateButtonSprite(_isButtonAvailable);
        view->SetPrice(_config->price->value);
    }
}

void DistrictButtonController::SetIsButtonAvailable(bool value) {
    if (value == _isButtonAvailable)
        return;
    _isButtonAvailable = value;
    if (DistrictButtonView* view = _viewController.Get())
        view->UpdateButtonSprite(value);
}

Core::Score::GoodsRewardVO DistrictButtonController::Price() const {
    return _config && _config->price ? *_config->price : Core::Score::GoodsRewardVO{};
}

void DistrictButtonController::OnButtonClick() {
    DistrictButtonView* view = _viewController.Get();
    // The view stops being interactable when its fade starts, so a tap during the fade opens no
    // popup.
    if (_removed || !view || !view->Interactable() || !_popupManager)
        return;
    _popupManager->ShowPopup(Core::Popup::PopupType::District, _type);
}

void DistrictButtonController::DeleteButton() {
    // Leaves _removed unset: that flag marks only removal during set-up, and the view handles the
    // rest of this one.
    if (DistrictButtonView* view = _viewController.Get())
        view->DeleteButton(true, _type);
}

}  // namespace Olvan::Map::Districts
