#pragma once

#include "engine/Math/Vector3.h"
#include "engine/Pools/ObjectPool.h"
#include "game/Map/Tips/TipsController.h"
#include "game/Map/Tips/VO/TipsViewVO.h"

namespace Engine {
class Transform;
}

namespace Olvan::Map::Tips {

// The tips waiting to be shown; each spawn re-arms one with its new reward and place.
class TipsControllerPool : public Engine::ObjectPool<TipsController> {
  public:
    // Null only when no tip can be made.
    TipsController* Spawn(const Engine::Vector3& position, Engine::Transform* parent,
                          const VO::TipsViewVO& data);
    void Reinitialize(const Engine::Vector3& position, Engine::Transform* parent, const VO::TipsViewVO& data,
                      TipsController& tip);
};

}  // namespace Olvan::Map::Tips
