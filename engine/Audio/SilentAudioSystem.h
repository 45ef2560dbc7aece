#pragma once

#include "engine/Audio/AudioSystem.h"

namespace Engine {

// Plays nothing: headless runs, tests, and a machine without an audio device.
class SilentAudioSystem : public AudioSystem {
  public:
    void Play(AudioSource&) override {}
    void Stop(AudioSource&) override {}
    void PlayOneShot(AudioSource&, const AudioClip&, float) override {}
};

}  // namespace Engine
