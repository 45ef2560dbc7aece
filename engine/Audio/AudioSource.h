#pragma once

#include <memory>

#include "engine/Audio/AudioClip.h"
#include "engine/Core/Component.h"

namespace Engine {

// Plays a clip through the installed AudioSystem. The source keeps its own play position on
// real time (sounds go on while the game is paused), so a headless run knows when a sound
// ends: a clip that does not loop stops by itself after its length. Of a clip with unknown
// length (0) only the backend knows the end; see AudioSystem::ReportsEnds.
class AudioSource : public Component {
  public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;

    float volume() const { return _volume; }
    // Clamped to 0..1.
    void SetVolume(float volume);
    bool mute() const { return _mute; }
    void SetMute(bool mute);
    // What the backend should play at: volume, mute and the master volume together.
    float effectiveVolume() const;

    // Starts the clip from the beginning (again, if it was playing); nothing without a clip.
    void Play();
    void Stop();
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);

    bool isPlaying() const { return _playing; }
    // The backend's word that the sound ended (for clips whose length the model does not know).
    void NotifyFinished();
    // Seconds into the clip.
    float time() const { return _time; }

    // Free for the backend: the channel playing this source.
    int backendChannel = -1;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    float _volume = 1.0f;
    bool _mute = false;
    bool _playing = false;
    float _time = 0.0f;
};

}  // namespace Engine
