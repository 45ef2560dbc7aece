/*
 * Sets up the purchase buttons found below this component, then refreshes them when the score
 * changes and starts the fade of a bought one. Buttons removed during set-up stay in the list but
 * are passed over, and references to destroyed ones are skipped.
 */
#include "game/Map/Districts/DistrictButtonManager.h"

#include "engine/DI/Container.h"
#include "game/Configs/District/DistrictConfig.h"
#include "game/Core/Score/ScoreController.h"

namespace Olvan::Map::Districts {

void DistrictButtonManager::Inject(DI::Container& container) {
    _scoreController = container.TryResolve<Core::Score::ScoreController>();
}

void DistrictButtonManager::Init(const Configs::DistrictConfig* config,
                                 DistrictManager::OnButtonDisappear e) {
    _config = config;
    CreateList(std::move(e));
}

void DistrictButtonManager::CreateList(DistrictManager::OnButtonDisappear e) {
    for (DistrictButtonController* button : GetComponentsInChildren<DistrictButtonController>()) {
        _buttonControllers.emplace_back(button);
        // The callback is passed on as a copy, because each button in the loop needs its own. A
        // null entry makes the button remove itself.
        button->Init(_config ? _config->GetConfig(button->Type()) : nullptr, _disappearDuration, e);
        if (!button->removed())
            UpdateButton(*button);
    }
}

void DistrictButtonManager::OnScoreUpdated() {
    for (const auto& ref : _buttonControllers)
        if (DistrictButtonController* button = ref.Get(); button && !button->removed())
            UpdateButton(*button);
}

void DistrictButtonManager::OnAddDistrict(DistrictType type) {
    for (const auto& ref : _buttonControllers) {
        DistrictButtonController* button = ref.Get();
        if (!button || button->removed() || button->Type() != type)
            continue;
        // Only the first live button of the type is faded, so the end of the fade is reported
        // once.
        button->DeleteButton();
        return;
    }
}

void DistrictButtonManager::UpdateButton(DistrictButtonController& button) {
    // Without a score controller, an entry or a price the button counts as unaffordable.
    button.SetIsButtonAvailable(_scoreController && button.Config() && button.Config()->price &&
                                _scoreController->HasEnoughGoods(*button.Config()->price));
}

}  // namespace Olvan::Map::Districts
