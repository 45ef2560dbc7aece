#pragma once

#include <string>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/Math/Vector3.h"
#include "engine/UI/RectTransform.h"
#include "game/Core/Fx/FloatingMessageFXPool.h"
#include "game/Core/Fx/LevelUpFXPool.h"
#include "game/Core/Fx/MoneyExplosionFXPool.h"
#include "game/Core/Fx/MoneySpreadFXPool.h"

namespace DI {
class Container;
}

namespace Olvan::Core::Fx {

// The one entry point for one-shot effects: each play spawns the effect from its pool at a
// point, under the map's effect layer or the bottom interface's, and starts it.
class OneShotFXManager : public Engine::Component {
  public:
    static constexpr const char* kMapFXContent = "MapFXContent";
    static constexpr const char* kBottomUIFXContent = "BottomUIFXContent";

    void Inject(DI::Container& container) override;

    void PlayFloatingMessage(const Engine::Vector3& position, const std::string& value);
    void PlayMoneySpread(const Engine::Vector3& position);
    void PlayMoneyExplosion(const Engine::Vector3& position);
    void PlayLevelUp(const Engine::Vector3& position);

  private:
    template <class TPool>
    void PlayFrom(TPool* pool, Engine::RectTransform* parent, const Engine::Vector3& position,
                  const std::string& value);

    FloatingMessageFXPool* _floatingMessageFXPool = nullptr;
    MoneySpreadFXPool* _moneySpreadFXPool = nullptr;
    MoneyExplosionFXPool* _moneyExplosionFXPool = nullptr;
    LevelUpFXPool* _levelUpFXPool = nullptr;
    Engine::Ref<Engine::RectTransform> _mapFXContent;
    Engine::Ref<Engine::RectTransform> _uiFXContent;
};

}  // namespace Olvan::Core::Fx
