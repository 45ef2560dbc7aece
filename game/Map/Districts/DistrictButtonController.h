#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "game/Configs/District/DistrictDataConfig.h"
#include "game/Core/Score/GoodsRewardVO.h"
#include "game/Map/Districts/DistrictManager.h"

class DistrictButtonView;

namespace DI {
class Container;
}
namespace Olvan::Core::Popup {
class PopupManager;
}

namespace Olvan::Map::Districts {

// A closed district's purchase button: shows the price, follows affordability, and opens the
// price popup when tapped.
class DistrictButtonController : public Engine::Component {
  public:
    void SetType(DistrictType type) { _type = type; }
    void Inject(DI::Container& container) override;

    // `config` null (a district missing from the table) removes the button at once: there is
    // no price to show.
    void Init(const Configs::DistrictDataConfig* config, float disappearDuration,
              DistrictManager::OnButtonDisappear e);
    void InitView();

    bool IsButtonAvailable() const { return _isButtonAvailable; }
    void SetIsButtonAvailable(bool value);
    DistrictType Type() const { return _type; }
    Core::Score::GoodsRewardVO Price() const;
    const Configs::DistrictDataConfig* Config() const { return _config; }
    // True once the button was taken away at set-up (its district is open from the start).
    bool removed() const { return _removed; }

    void OnButtonClick();
    void DeleteButton();

  private:
    DistrictType _type = DistrictType::SECOND;
    Core::Popup::PopupManager* _popupManager = nullptr;
    Engine::Ref<DistrictButtonView> _viewController;
    bool _isButtonAvailable = false;
    const Configs::DistrictDataConfig* _config = nullptr;
    bool _removed = false;
};

}  // namespace Olvan::Map::Districts
