/*
 * Plays the engine's sounds through SDL_mixer on a fixed set of channels. The constructor opens
 * the device and installs the object as the audio system; if that fails, `_open` stays false and
 * the playback calls return at once. ChunkOf loads a clip on its first use, converted to the
 * device's format, and keeps the result in a slot for later plays. A source remembers its channel
 * while `_owners` remembers the channel's source, and Owns compares the two before a channel is
 * touched on a source's behalf.
 */
#include "engine/backends/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Log/Log.h"

namespace Engine::Sdl {

namespace {
// Maps 0..1 onto the mixer's 0..128, so 0.5 gives 64 and anything above 1 plays at full volume. A
// value that is not finite is silent, since rounding it to an integer would have no defined
// result.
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
    // Kept apart from `_open` so that the destructor undoes just the steps that succeeded, even
    // when the mixer could not be opened.
    _subsystem = true;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("No audio device (") + Mix_GetError() + "): the game runs silent");
        return;
    }
    _open = true;
    Mix_AllocateChannels(kChannels);
    int channels = 0;
    // The format in use is read back from the mixer, because Convert must produce exactly this:
    // its raw chunks are played without further conversion.
    Mix_QuerySpec(&_frequency, &_format, &channels);
    _deviceChannels = channels;
    AudioSystem::Install(this);
}

SdlAudio::~SdlAudio() {
    if (_open) {
        // The order matters: uninstall first, silence the channels, then free the chunks they were
        // playing, and close the mixer last.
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
    if (!clip.pcm.empty()) {
        // The frequency is a divisor in Convert and the channel count sizes its frames, so zero
        // must not get through.
        if (clip.channels < 1 || clip.channels > 8 || clip.frequency <= 0) {
            Log::Warning("Sound " + clip.name + ": unplayable format");
            return {};
        }
        return Convert(clip.name, reinterpret_cast<const uint8_t*>(clip.pcm.data()),
                       clip.pcm.size() * sizeof(int16_t), AUDIO_S16SYS, clip.channels, clip.frequency);
    }
    if (clip.path.empty())
        return {};
    // A WAV file is converted here, not by Mix_LoadWAV, whose conversion buffer is the whole
    // clip times the worst-case growth (sixteen times for a minute of 22 kHz mono music).
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (SDL_LoadWAV(clip.path.c_str(), &spec, &data, &bytes)) {
        // Convert copies what it needs, so the WAV data can be freed straight after.
        Slot slot = Convert(clip.name, data, bytes, spec.format, spec.channels, spec.freq);
        SDL_FreeWAV(data);
        return slot;
    }
    Slot slot;  // not a WAV file SDL reads (Ogg in the browser): the mixer's decoders take it
    slot.chunk = Mix_LoadWAV(clip.path.c_str());
    if (!slot.chunk)
        Log::Warning("Could not load the sound " + clip.path + ": " + Mix_GetError());
    return slot;
}

// Returns a slot with a null chunk on failure, after logging why.
SdlAudio::Slot SdlAudio::Convert(const std::string& name, const uint8_t* data, size_t bytes, uint16_t format,
                                 int channels, int frequency) {
    Slot slot;
    // Fed a piece at a time, the stream's work buffer stays small, and the samples are
    // reserved once at their converted length.
    SDL_AudioStream* stream = SDL_NewAudioStream(format, static_cast<Uint8>(channels), frequency, _format,
                                                 static_cast<Uint8>(_deviceChannels), _frequency);
    if (!stream) {
        Log::Warning("Sound " + name + ": " + SDL_GetError());
        return slot;
    }
    const size_t inFrame = static_cast<size_t>(SDL_AUDIO_BITSIZE(format) / 8) * static_cast<size_t>(channels);
    const size_t outFrame =
        static_cast<size_t>(SDL_AUDIO_BITSIZE(_format) / 8) * static_cast<size_t>(_deviceChannels);
    // Bytes after the last complete frame are dropped: in 16-bit stereo a frame is 4 bytes, so
    // 4003 bytes hold 1000 frames.
    const uint64_t frames = bytes / inFrame;
    // Rounds up, so the tail of a clip is not lost: 1000 frames at 48000 Hz are 918.75 at 44100
    // Hz, counted as 919. The 64-bit product leaves room for long clips.
    const auto outFrames = [&](uint64_t in) {
        return static_cast<size_t>(
            (in * static_cast<uint64_t>(_frequency) + static_cast<uint64_t>(frequency) - 1) /
            static_cast<uint64_t>(frequency));
    };
    const size_t wanted = outFrames(frames) * outFrame;
    // The resampler holds back its last few hundred frames even when flushed: a tail of silence
    // pushes them out, and the result is cut back to the clip's own length.
    constexpr size_t kPieceFrames = 4096;
    // Silence is zero in signed formats, but the middle value 0x80 in unsigned 8-bit sound.
    const std::vector<uint8_t> silence(kPieceFrames * inFrame,
                                       static_cast<uint8_t>(SDL_AUDIO_ISSIGNED(format) ? 0 : 0x80));
    slot.samples.reserve(wanted + (outFrames(kPieceFrames) + 64) * outFrame);
    // Grows the samples by what the stream reports ready, then cuts them back to what it
    // delivered. Nothing ready is not an error.
    const auto drain = [&] {
        const int ready = SDL_AudioStreamAvailable(stream);
        if (ready <= 0)
            return true;
        const size_t at = slot.samples.size();
        slot.samples.resize(at + static_cast<size_t>(ready));
        const int got = SDL_AudioStreamGet(stream, slot.samples.data() + at, ready);
        if (got < 0)
            return false;
        slot.samples.resize(at + static_cast<size_t>(got));
        return true;
    };
    const auto put = [&](const uint8_t* piece, size_t n) {
        return SDL_AudioStreamPut(stream, piece, static_cast<int>(n)) == 0 && drain();
    };
    const size_t usable = static_cast<size_t>(frames) * inFrame;
    bool ok = true;
    // 10000 frames go in as pieces of 4096, 4096 and 1808; the first failure ends the loop.
    for (size_t at = 0; ok && at < usable; at += kPieceFrames * inFrame)
        ok = put(data + at, std::min(kPieceFrames * inFrame, usable - at));
    ok = ok && put(silence.data(), silence.size()) && SDL_AudioStreamFlush(stream) == 0 && drain();
    SDL_FreeAudioStream(stream);
    if (slot.samples.size() > wanted)
        slot.samples.resize(wanted);
    if (!ok || slot.samples.empty()) {
        Log::Warning("Sound " + name + ": " + (ok ? std::string("no samples") : std::string(SDL_GetError())));
        slot.samples = {};
        return slot;
    }
    // The chunk only points at our samples; they live in the slot as long as it does.
    slot.chunk = Mix_QuickLoad_RAW(slot.samples.data(), static_cast<Uint32>(slot.samples.size()));
    // A slot may be moved, as a vector's buffer moves with it, but a copied slot's chunk would
    // still point into the first one's samples.
    return slot;
}

Mix_Chunk* SdlAudio::ChunkOf(const AudioClip& clip) {
    int32_t s = clip.backendSlot;
    // The slot number alone is not enough: a copy of a clip may carry the number of the original,
    // so the slot must also name this very clip.
    if (s >= 0 && static_cast<size_t>(s) < _slots.size() && _slotClips[static_cast<size_t>(s)] == &clip)
        return _slots[static_cast<size_t>(s)].chunk;
    // A failed load takes a slot too, with a null chunk, so the file is not tried and the warning
    // not logged on every play. `_slots` and `_slotClips` share their indexes and must grow
    // together.
    _slots.push_back(Load(clip));
    _slotClips.push_back(&clip);
    clip.backendSlot = static_cast<int32_t>(_slots.size() - 1);
    return _slots.back().chunk;
}

bool SdlAudio::Owns(int channel, const AudioSource& source) const {
    if (channel < 0 || channel >= kChannels)
        return false;
    const Owner& o = _owners[channel];
    // The mixer hands a finished channel to other sounds, and a new source may get a dead one's
    // address; hence the checks on the instance ID and on the channel still playing. The stored
    // pointer is compared, not followed.
    return o.source == &source && o.id == source.GetInstanceID() && Mix_Playing(channel);
}

void SdlAudio::Play(AudioSource& source) {
    if (!_open || !source.clip)
        return;
    if (Owns(source.backendChannel, source))
        Mix_HaltChannel(source.backendChannel);
    // Cleared before the early returns below, so a play that fails leaves no old channel number
    // behind.
    source.backendChannel = -1;
    Mix_Chunk* chunk = ChunkOf(*source.clip);
    if (!chunk)
        return;
    int channel = Mix_PlayChannel(-1, chunk, source.loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels)
        return;  // every channel busy: this sound is skipped
    // Set after the start, because the channel is known only then; it may still have the volume of
    // its last sound.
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
    // Without this, a source whose sound ended on this channel would seem to own it again, and its
    // next Stop would cut off the one-shot. As nobody owns one-shots, they overlap freely, and
    // Stop and VolumeChanged do not reach them.
    _owners[channel] = {};
}

void SdlAudio::VolumeChanged(AudioSource& source) {
    if (_open && Owns(source.backendChannel, source))
        Mix_Volume(source.backendChannel, MixVolume(source.effectiveVolume()));
}

void SdlAudio::SetPaused(bool paused) {
    if (!_open)
        return;
    // Channel -1 means all of them, one-shots included. A paused channel still counts as playing
    // for Mix_Playing, so sources keep their channels through a pause.
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace Engine::Sdl
