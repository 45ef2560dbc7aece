#pragma once

#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "game/Windows/GlobalMapWindow/RegionIcon.h"
#include "game/Windows/GlobalMapWindow/RegionState.h"

namespace Olvan::Windows {

// The icons of one region, collected when it is created. A region's state reaches it on every
// view update; the icons look the same in every state for now.
class RegionIconsManager : public Engine::Component {
  public:
    void Awake() override;
    void SetIcon(RegionState state);

    const std::vector<Engine::Ref<RegionIcon>>& icons() const { return _iconsControllers; }

  private:
    std::vector<Engine::Ref<RegionIcon>> _iconsControllers;
};

}  // namespace Olvan::Windows
