#pragma once

#include <memory>

#include "engine/Audio/AudioClip.h"
#include "game/Configs/SFX/SFXType.h"

namespace Olvan::Map::Configs {

// One sound of the game: which clip, how loud.
struct SFXData {
    SFXType type = SFXType::GAME_MUSIC;
    std::shared_ptr<Engine::AudioClip> clip;  // may be empty: then the sound plays nothing
    float volume = 0.0f;                      // 0..1
};

}  // namespace Olvan::Map::Configs
