/*
 * Turns each play request into a spawn from the matching pool, placed under the map layer or the
 * bottom interface layer, and then starts the effect. Inject has to run first: until then the pool
 * pointers are null and requests are dropped without a message.
 */
#include "game/Core/Fx/OneShotFXManager.h"

#include "engine/DI/Container.h"

namespace Olvan::Core::Fx {

void OneShotFXManager::Inject(DI::Container& container) {
    _floatingMessageFXPool = &container.Resolve<FloatingMessageFXPool>();
    _moneySpreadFXPool = &container.Resolve<MoneySpreadFXPool>();
    _moneyExplosionFXPool = &container.Resolve<MoneyExplosionFXPool>();
    _levelUpFXPool = &container.Resolve<LevelUpFXPool>();
    // Both layers have the same type, so the id is what tells them apart.
    _mapFXContent = &container.Resolve<Engine::RectTransform>(kMapFXContent);
    _uiFXContent = &container.Resolve<Engine::RectTransform>(kBottomUIFXContent);
}

template <class TPool>
void OneShotFXManager::PlayFrom(TPool* pool, Engine::RectTransform* parent, const Engine::Vector3& position,
                                const std::string& value) {
    if (!pool)
        return;
    // The pool is set before Play, so the effect knows where to return however soon it ends.
    if (auto* fx = pool->Spawn(position, parent))
        fx->Pool(pool)->Play(value);
}

void OneShotFXManager::PlayFloatingMessage(const Engine::Vector3& position, const std::string& value) {
    PlayFrom(_floatingMessageFXPool, _mapFXContent.Get(), position, value);
}

void OneShotFXManager::PlayMoneySpread(const Engine::Vector3& position) {
    PlayFrom(_moneySpreadFXPool, _mapFXContent.Get(), position, {});
}

void OneShotFXManager::PlayMoneyExplosion(const Engine::Vector3& position) {
    PlayFrom(_moneyExplosionFXPool, _uiFXContent.Get(), position, {});
}

void OneShotFXManager::PlayLevelUp(const Engine::Vector3& position) {
    PlayFrom(_levelUpFXPool, _mapFXContent.Get(), position, {});
}

}  // namespace Olvan::Core::Fx
