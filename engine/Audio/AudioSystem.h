#pragma once

namespace Engine {

class AudioClip;
class AudioSource;

// What plays sound: the backend installs one; until then (and in every headless run) a
// silent one that does nothing. The sources keep their own timing, so the silent system
// needs no state.
class AudioSystem {
  public:
    virtual ~AudioSystem() = default;

    virtual void Play(AudioSource& source) = 0;
    virtual void Stop(AudioSource& source) = 0;
    // Fire and forget, at the source's volume times `volumeScale`.
    virtual void PlayOneShot(AudioSource& source, const AudioClip& clip, float volumeScale) = 0;
    // The source's volume or mute changed while playing.
    virtual void VolumeChanged(AudioSource& /*source*/) {}
    // True when this system calls AudioSource::NotifyFinished as its sounds end. Sources of
    // unknown length (compressed files) then play until told; with a system that does not,
    // they end at once, so a headless run never waits on a sound forever.
    virtual bool ReportsEnds() const { return false; }

    // The one in use.
    static AudioSystem& Current();
    // Not owned; null goes back to silence. The installer uninstalls before destroying it.
    static void Install(AudioSystem* system);

    // Every source's volume is multiplied by this (the game's sound setting).
    static float masterVolume();
    static void SetMasterVolume(float volume);
};

}  // namespace Engine
