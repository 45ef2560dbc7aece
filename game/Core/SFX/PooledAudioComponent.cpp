/*
 * Runs one pooled sound from spawn to return: OnSpawned starts the clip and a routine that waits
 * out its length, then hands the player back.
 */
#include "game/Core/SFX/PooledAudioComponent.h"

#include "engine/Routines/RoutineHandle.h"

namespace Olvan::Core::SFX {

void PooledAudioComponent::OnSpawned(Pool* pool, std::shared_ptr<Engine::AudioClip> clip, float volume) {
    _pool = pool;
    // Read before the clip is moved into the source, which leaves this pointer empty.
    const float length = clip ? clip->length() : 0.0f;
    if (Engine::AudioSource* source = _audio.Get()) {
        source->clip = std::move(clip);
        source->SetVolume(volume);
        source->Play();
    }
    StartRoutine(ReturnToPoolAfterPlay(length));
}

Engine::Routine PooledAudioComponent::ReturnToPoolAfterPlay(float seconds) {
    co_await Engine::WaitForSeconds{seconds};
    if (_pool)
        _pool->Despawn(this);
}

void PooledAudioComponent::OnDespawned() {
    // Until the next spawn, Dispose finds no pool and does nothing.
    _pool = nullptr;
    if (Engine::AudioSource* source = _audio.Get()) {
        source->Stop();
        source->clip.reset();
    }
}

void PooledAudioComponent::Dispose() {
    if (_pool)
        _pool->Despawn(this);
}

}  // namespace Olvan::Core::SFX
