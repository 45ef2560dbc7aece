#pragma once

#include <string>

#include "engine/Log/Log.h"
#include "engine/Pools/Template.h"

namespace DI {

class Container;

// The object pools of the map scene's effects and sounds.
class PoolInstallers {
  public:
    static constexpr int kEffectPoolSize = 2;
    static constexpr int kAudioPoolSize = 10;

    struct Templates {
        Engine::Template floatingMessageFX;
        Engine::Template moneySpreadFX;
        Engine::Template moneyExplosionFX;
        Engine::Template levelUpFX;
        Engine::Template pooledAudioComponent;
    };

    // Pools of 2 for each effect, and 10 audio players under the root object "AudioPool"
    // (Scenes::CoreMapScene::kAudioPoolParent).
    static void Install(Container& container, const Templates& templates);
    // The four effect templates and the audio player read from content.
    static Templates ContentTemplates();

    // One pool of `size` items from `itemTemplate`; a missing template is reported and the pool
    // left out, so what does not need it still runs. The order progress effects and the tips
    // bind their pools through this.
    template <class TPool>
    static bool BindPool(Container& container, const Engine::Template& itemTemplate, int size);
};

}  // namespace DI

#include "engine/DI/Container.h"
#include "engine/DI/TypeName.h"

namespace DI {

template <class TPool>
bool PoolInstallers::BindPool(Container& container, const Engine::Template& itemTemplate, int size) {
    if (!itemTemplate.valid()) {
        Engine::Log::Error("PoolInstallers: no template for " + TypeName<TPool>());
        return false;
    }
    container.BindPool<TPool>(itemTemplate, size);
    return true;
}

}  // namespace DI
