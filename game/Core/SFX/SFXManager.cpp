/*
 * Looks sounds up by type in a table copied from the config and plays them on pooled players. The
 * pool and config must be wired before Initialize.
 */
#include "game/Core/SFX/SFXManager.h"

#include "engine/DI/Container.h"

namespace Olvan::Core::SFX {

using Map::Configs::SFXType;

void SFXManager::Inject(DI::Container& container) {
    _audioPool = &container.Resolve<PooledAudioComponent::Pool>();
    _sfxConfig = &container.Resolve<Map::Configs::SFXConfig>();
}

void SFXManager::Initialize() {
    if (_sfxConfig)
        for (const auto& entry : _sfxConfig->config)
            _clips.try_emplace(entry.type, entry);
    // Comes after the table is filled, since Play looks the music up there.
    Play(SFXType::GAME_MUSIC);
}

void SFXManager::Play(SFXType type) {
    auto it = _clips.find(type);
    if (it == _clips.end() || !it->second.clip || !_audioPool)
        return;
    _audioPool->Spawn(it->second.clip, it->second.volume);
}

}  // namespace Olvan::Core::SFX
