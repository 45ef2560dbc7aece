#pragma once

#include <map>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "game/Configs/District/DistrictConfig.h"
#include "game/Map/Districts/IDistrict.h"

namespace DI {
class Container;
}
namespace Olvan::Map {
class WPManager;
}

namespace Olvan::Map::Districts {

// Knows every district area under it and opens them: an open area's roads may carry orders.
class DistrictAreaManager : public Engine::Component {
  public:
    void Inject(DI::Container& container) override;
    void SetWPManager(WPManager* wpManager);

    void Init(const Configs::DistrictConfig* config);
    // Collects the areas (hierarchy order), shows their starting state and opens the roads of
    // the initial ones.
    void CreateDistrictDictionary();
    // Opens the roads of that district at once and fades its cover; a type no area carries
    // does nothing.
    void OnAddDistrict(DistrictType type);

    const std::map<DistrictType, IDistrict*>& districts() const { return _districtsDictionary; }

  private:
    void OpenZone(IDistrict& district);

    Engine::Ref<WPManager> _wpManager;
    const Configs::DistrictConfig* _config = nullptr;
    std::map<DistrictType, IDistrict*> _districtsDictionary;
    // The areas' components, so a destroyed area is never reached through the table.
    std::map<DistrictType, Engine::Ref<Engine::Component>> _alive;
};

}  // namespace Olvan::Map::Districts
