#pragma once

#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "game/Windows/GlobalMapWindow/Region.h"

namespace Olvan::Map::Configs {
class RegionConfig;
}

namespace Olvan::Windows {

// The regions of the global map, collected when it is created, and their states from the
// designers' configuration.
class RegionManager : public Engine::Component {
  public:
    void Awake() override;
    void Init(const Map::Configs::RegionConfig* config);

    const std::vector<Engine::Ref<Region>>& regions() const { return _regions; }

  private:
    std::vector<Engine::Ref<Region>> _regions;
    const Map::Configs::RegionConfig* _config = nullptr;
};

}  // namespace Olvan::Windows
