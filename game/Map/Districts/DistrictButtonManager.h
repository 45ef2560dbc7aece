/*
 * Declares the owner of the button list, which Init fills and the two event handlers then walk.
 * DistrictManager calls Init once its children are found and forwards score changes and purchases
 * afterwards.
 */
#pragma once

#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "game/Map/Districts/DistrictButtonController.h"
#include "game/Map/Districts/DistrictManager.h"

namespace DI {
class Container;
}
namespace Olvan::Core::Score {
class ScoreController;
}
namespace Olvan::Map::Configs {
class DistrictConfig;
}

namespace Olvan::Map::Districts {

// Every district purchase button under it: their prices, affordability and removal.
class DistrictButtonManager : public Engine::Component {
  public:
    float _disappearDuration = 0.3f;  // seconds of a bought district's button fade

    void Inject(DI::Container& container) override;

    void Init(const Configs::DistrictConfig* config, DistrictManager::OnButtonDisappear e);
    // Appends to the list without clearing it, so it belongs to a single Init call, after _config
    // is set.
    void CreateList(DistrictManager::OnButtonDisappear e);
    void OnScoreUpdated();
    void OnAddDistrict(DistrictType type);
    void UpdateButton(DistrictButtonController& button);

    const std::vector<Engine::Ref<DistrictButtonController>>& buttons() const { return _buttonControllers; }

  private:
    Core::Score::ScoreController* _scoreController = nullptr;
    // Held as Refs because a button destroys its own object after the fade while its entry stays
    // here; check Get() before use.
    std::vector<Engine::Ref<DistrictButtonController>> _buttonControllers;
    const Configs::DistrictConfig* _config = nullptr;
};

}  // namespace Olvan::Map::Districts
