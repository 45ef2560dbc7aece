/*
 * Binds the map scene's object pools, two items per effect and ten audio players, where a template
 * that is not valid costs only its own pool and an error in the log.
 */
#include "game/DI/PoolInstallers.h"

#include "game/Core/Fx/FloatingMessageFXPool.h"
#include "game/Core/Fx/LevelUpFXPool.h"
#include "game/Core/Fx/MoneyExplosionFXPool.h"
#include "game/Core/Fx/MoneySpreadFXPool.h"
#include "game/Core/SFX/PooledAudioComponent.h"
#include "game/Scenes/CoreMapScene.h"
#include "game/Scenes/CoreTemplates.h"

namespace DI {

void PoolInstallers::Install(Container& container, const Templates& t) {
    using namespace Olvan::Core::Fx;
    BindPool<FloatingMessageFXPool>(container, t.floatingMessageFX, kEffectPoolSize);
    BindPool<MoneySpreadFXPool>(container, t.moneySpreadFX, kEffectPoolSize);
    BindPool<MoneyExplosionFXPool>(container, t.moneyExplosionFX, kEffectPoolSize);
    BindPool<LevelUpFXPool>(container, t.levelUpFX, kEffectPoolSize);
    // Handled apart from BindPool because this binding also needs Under, and BindPool returns a
    // bool, not the binding.
    if (t.pooledAudioComponent.valid())
        container
            .BindPool<Olvan::Core::SFX::PooledAudioComponent::Pool>(t.pooledAudioComponent, kAudioPoolSize)
            .Under(Scenes::CoreMapScene::kAudioPoolParent);
    else
        Engine::Log::Error("PoolInstallers: no template for the audio player");
}

// The values fill Templates by position and share one type, so swapping two still compiles and
// feeds a pool the wrong item; keep them in field order.
PoolInstallers::Templates PoolInstallers::ContentTemplates() {
    return Templates{Scenes::CoreTemplates::FloatingMessageFX(), Scenes::CoreTemplates::MoneySpreadFX(),
                     Scenes::CoreTemplates::MoneyExplosionFX(), Scenes::CoreTemplates::LevelUpFX(),
                     Scenes::CoreTemplates::AudioPlayer()};
}

}  // namespace DI
