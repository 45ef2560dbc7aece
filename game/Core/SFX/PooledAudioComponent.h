#pragma once

#include <memory>

#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/Pools/ObjectPool.h"
#include "engine/Routines/Routine.h"

namespace Olvan::Core::SFX {

// One audio player of the sound pool: plays a clip once and goes back to its pool when the
// clip's length of game time has passed.
class PooledAudioComponent : public Engine::Component {
  public:
    // The pool of players; Spawn(clip, volume) starts a sound.
    class Pool : public Engine::ObjectPool<PooledAudioComponent> {
      public:
        PooledAudioComponent* Spawn(std::shared_ptr<Engine::AudioClip> clip, float volume) {
            return ObjectPool<PooledAudioComponent>::Spawn(this, std::move(clip), volume);
        }
    };

    // The player's source, set by the template.
    void SetAudioSource(Engine::AudioSource* source) { _audio = source; }
    Engine::AudioSource* audioSource() const { return _audio.Get(); }
    Pool* pool() const { return _pool; }

    // The pool's spawn: remember the pool, play, schedule the return.
    void OnSpawned(Pool* pool, std::shared_ptr<Engine::AudioClip> clip, float volume);
    void OnDespawned();
    // Back to the pool at once.
    void Dispose();

  private:
    Engine::Routine ReturnToPoolAfterPlay(float seconds);

    Engine::Ref<Engine::AudioSource> _audio;
    Pool* _pool = nullptr;
};

}  // namespace Olvan::Core::SFX
