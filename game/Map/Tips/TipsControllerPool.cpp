/*
 * Takes a tip from the base pool and prepares it for its new place. Init hands the tip this pool,
 * which is where it returns after its tap.
 */
#include "game/Map/Tips/TipsControllerPool.h"

#include "engine/Core/Transform.h"

namespace Olvan::Map::Tips {

TipsController* TipsControllerPool::Spawn(const Engine::Vector3& position, Engine::Transform* parent,
                                          const VO::TipsViewVO& data) {
    TipsController* tip = ObjectPool<TipsController>::Spawn();
    if (tip)
        Reinitialize(position, parent, data, *tip);
    return tip;
}

void TipsControllerPool::Reinitialize(const Engine::Vector3& position, Engine::Transform* parent,
                                      const VO::TipsViewVO& data, TipsController& tip) {
    tip.Init(this, data);
    Engine::Transform* t = tip.transform();
    // The parent is set first, because the depth kept below is read from the transform after this
    // call.
    t->SetParent(parent, false);
    // The tip keeps its own depth so it stays in its drawing layer.
    t->SetPosition({position.x, position.y, t->position().z});
}

}  // namespace Olvan::Map::Tips
