#pragma once

#include <map>

#include "engine/DI/IInitializable.h"
#include "game/Configs/SFX/SFXConfig.h"
#include "game/Configs/SFX/SFXData.h"
#include "game/Configs/SFX/SFXType.h"
#include "game/Core/SFX/PooledAudioComponent.h"

namespace DI {
class Container;
}

namespace Olvan::Core::SFX {

// Plays every sound of the map scene, music included, as a one-shot on a pooled player.
class SFXManager : public DI::IInitializable {
  public:
    SFXManager() = default;
    // For tests and tools that wire it by hand.
    SFXManager(PooledAudioComponent::Pool* audioPool, const Map::Configs::SFXConfig* sfxConfig)
        : _audioPool(audioPool), _sfxConfig(sfxConfig) {}

    void Inject(DI::Container& container);

    // Builds the table from the config (the first entry of a type wins), then starts the music.
    void Initialize() override;
    // Plays the sound of that type; quietly nothing when it is not configured or has no clip.
    void Play(Map::Configs::SFXType type);

  private:
    PooledAudioComponent::Pool* _audioPool = nullptr;
    const Map::Configs::SFXConfig* _sfxConfig = nullptr;
    std::map<Map::Configs::SFXType, Map::Configs::SFXData> _clips;
};

}  // namespace Olvan::Core::SFX
