#include "engine/backends/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Log/Log.h"

namespace Engine::Sdl {

namespace {
int MixVolume(float volume) {
    if (!std::isfinite(volume))
        return 0;
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

SdlAudio::SdlAudio(Runtime&, bool enabled) {
    if (!enabled)
        return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No audio device (") + SDL_GetError() + "): the game runs silent");
        return;
    }
    _subsystem = true;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("No audio device (") + Mix_GetError() + "): the game runs silent");
        return;
    }
    _open = true;
    Mix_AllocateChannels(kChannels);
    int channels = 0;
    Mix_QuerySpec(&_frequency, &_format, &channels);
    _deviceChannels = channels;
    AudioSystem::Install(this);
}

SdlAudio::~SdlAudio() {
    if (_open) {
        AudioSystem::Install(nullptr);
        Mix_HaltChannel(-1);
        for (auto& s : _slots)
            if (s.chunk)
                Mix_FreeChunk(s.chunk);
        Mix_CloseAudio();
    }
    if (_subsystem)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlAudio::Slot SdlAudio::Load(const AudioClip& clip) {
    Slot slot;
    if (!clip.pcm.empty()) {
        if (clip.channels < 1 || clip.channels > 8 || clip.frequency <= 0) {
            Log::Warning("Sound " + clip.name + ": unplayable format");
            return slot;
        }
        // Convert the clip's 16-bit samples to whatever the device opened with.
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels), clip.frequency, _format,
                              static_cast<Uint8>(_deviceChannels), _frequency) < 0) {
            Log::Warning("Sound " + clip.name + ": " + SDL_GetError());
            return slot;
        }
        size_t bytes = clip.pcm.size() * sizeof(int16_t);
        slot.samples.resize(bytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
        std::memcpy(slot.samples.data(), clip.pcm.data(), bytes);
        cvt.buf = slot.samples.data();
        cvt.len = static_cast<int>(bytes);
        if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
            Log::Warning("Sound " + clip.name + ": " + SDL_GetError());
            slot.samples.clear();
            return slot;
        }
        slot.samples.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
        // The chunk only points at our samples; they live in the slot as long as it does.
        slot.chunk = Mix_QuickLoad_RAW(slot.samples.data(), static_cast<Uint32>(slot.samples.size()));
    } else if (!clip.path.empty()) {
        slot.chunk = Mix_LoadWAV(clip.path.c_str());
        if (!slot.chunk)
            Log::Warning("Could not load the sound " + clip.path + ": " + Mix_GetError());
    }
    return slot;
}

Mix_Chunk* SdlAudio::ChunkOf(const AudioClip& clip) {
    int32_t s = clip.backendSlot;
    if (s >= 0 && static_cast<size_t>(s) < _slots.size() && _slotClips[static_cast<size_t>(s)] == &clip)
        return _slots[static_cast<size_t>(s)].chunk;
    _slots.push_back(Load(clip));
    _slotClips.push_back(&clip);
    clip.backendSlot = static_cast<int32_t>(_slots.size() - 1);
    return _slots.back().chunk;
}

bool SdlAudio::Owns(int channel, const AudioSource& source) const {
    if (channel < 0 || channel >= kChannels)
        return false;
    const Owner& o = _owners[channel];
    return o.source == &source && o.id == source.GetInstanceID() && Mix_Playing(channel);
}

void SdlAudio::Play(AudioSource& source) {
    if (!_open || !source.clip)
        return;
    if (Owns(source.backendChannel, source))
        Mix_HaltChannel(source.backendChannel);
    source.backendChannel = -1;
    Mix_Chunk* chunk = ChunkOf(*source.clip);
    if (!chunk)
        return;
    int channel = Mix_PlayChannel(-1, chunk, source.loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels)
        return;  // every channel busy: this sound is skipped
    Mix_Volume(channel, MixVolume(source.effectiveVolume()));
    _owners[channel] = {&source, source.GetInstanceID()};
    source.backendChannel = channel;
}

void SdlAudio::Stop(AudioSource& source) {
    if (!_open)
        return;
    if (Owns(source.backendChannel, source)) {
        Mix_HaltChannel(source.backendChannel);
        _owners[source.backendChannel] = {};
    }
    source.backendChannel = -1;
}

void SdlAudio::PlayOneShot(AudioSource& source, const AudioClip& clip, float volumeScale) {
    if (!_open)
        return;
    Mix_Chunk* chunk = ChunkOf(clip);
    if (!chunk)
        return;
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0 || channel >= kChannels)
        return;
    Mix_Volume(channel, MixVolume(source.effectiveVolume() * volumeScale));
    _owners[channel] = {};
}

void SdlAudio::VolumeChanged(AudioSource& source) {
    if (_open && Owns(source.backendChannel, source))
        Mix_Volume(source.backendChannel, MixVolume(source.effectiveVolume()));
}

void SdlAudio::SetPaused(bool paused) {
    if (!_open)
        return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace Engine::Sdl
