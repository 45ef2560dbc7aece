#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Audio/AudioSystem.h"

struct Mix_Chunk;

namespace Engine {
class Runtime;
}

namespace Engine::Sdl {

// Sound through SDL2_mixer channels. Without an audio device the game runs silent: one
// warning, and the silent system stays installed.
class SdlAudio : public AudioSystem {
  public:
    static constexpr int kChannels = 24;

    // `enabled` false (headless runs) does not even look for a device.
    SdlAudio(Runtime& runtime, bool enabled);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool active() const { return _open; }

    void Play(AudioSource& source) override;
    void Stop(AudioSource& source) override;
    void PlayOneShot(AudioSource& source, const AudioClip& clip, float volumeScale) override;
    void VolumeChanged(AudioSource& source) override;

    // In the background every channel holds where it is.
    void SetPaused(bool paused);

  private:
    struct Slot {
        Mix_Chunk* chunk = nullptr;
        std::vector<uint8_t> samples;  // the chunk's sound, in the device's format
    };
    struct Owner {
        const AudioSource* source = nullptr;
        int32_t id = 0;
    };
    Mix_Chunk* ChunkOf(const AudioClip& clip);
    Slot Load(const AudioClip& clip);
    // The sound in `data` (SDL's `format`) in the device's format, at its converted length.
    Slot Convert(const std::string& name, const uint8_t* data, size_t bytes, uint16_t format, int channels,
                 int frequency);
    bool Owns(int channel, const AudioSource& source) const;

    bool _open = false;
    bool _subsystem = false;
    int _frequency = 0;
    uint16_t _format = 0;
    int _deviceChannels = 0;
    std::vector<Slot> _slots;
    std::vector<const AudioClip*> _slotClips;
    Owner _owners[kChannels];
};

}  // namespace Engine::Sdl
