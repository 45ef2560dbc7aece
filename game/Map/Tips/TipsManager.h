#pragma once

#include "engine/Core/Component.h"
#include "engine/Math/Vector3.h"
#include "engine/Routines/Routine.h"
#include "game/Configs/Tips/TipsRandomItemConfig.h"
#include "game/Map/Tips/VO/TipsViewVO.h"

namespace DI {
class Container;
}
namespace Olvan::Map::Configs {
class TipsConfig;
}

namespace Olvan::Map::Tips {

class TipsControllerPool;

// Springs tips up near finished deliveries, by chance and after a short delay. Every tip on
// the map hangs under this object.
class TipsManager : public Engine::Component {
  public:
    void Inject(DI::Container& container) override;

    void TryGenerateTip(const Engine::Vector3& center);
    Engine::Routine GenerateTips(Engine::Vector3 center);
    static VO::TipsViewVO CreateTipsData(const Configs::TipsRandomItemConfig& item);

    void OnDestroy() override;

  private:
    const Configs::TipsConfig* _config = nullptr;
    TipsControllerPool* _controllerPool = nullptr;
};

}  // namespace Olvan::Map::Tips
