/*
 * Runs a source's play flag and clock, and tells the current AudioSystem when a playing sound
 * starts, stops or changes volume. Play sets both before the system hears of it; Update then
 * advances the clock and wraps or stops the clip. Disabling the component goes through Stop.
 */
#include "engine/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/Audio/AudioSystem.h"
#include "engine/Core/Time.h"

namespace Engine {

void AudioSource::SetVolume(float volume) {
    // NaN would pass through clamp, so any non-finite input becomes full volume instead.
    float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    if (v == _volume)
        return;
    _volume = v;
    if (_playing)
        AudioSystem::Current().VolumeChanged(*this);
}

void AudioSource::SetMute(bool mute) {
    if (mute == _mute)
        return;
    _mute = mute;
    if (_playing)
        AudioSystem::Current().VolumeChanged(*this);
}

float AudioSource::effectiveVolume() const {
    return _mute ? 0.0f : _volume * AudioSystem::masterVolume();
}

void AudioSource::Play() {
    if (!clip)
        return;
    if (_playing)
        AudioSystem::Current().Stop(*this);
    _playing = true;
    _time = 0.0f;
    AudioSystem::Current().Play(*this);
}

void AudioSource::Stop() {
    if (!_playing)
        return;
    _playing = false;
    _time = 0.0f;
    AudioSystem::Current().Stop(*this);
}

// Resets the state without calling Stop on the system, which is the one reporting the end.
void AudioSource::NotifyFinished() {
    if (!_playing)
        return;
    _playing = false;
    _time = 0.0f;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled())
        return;
    float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 1.0f;
    AudioSystem::Current().PlayOneShot(*this, *oneShot, scale);
}

void AudioSource::OnEnable() {
    if (playOnAwake)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Update() {
    if (!_playing)
        return;
    if (!clip) {
        Stop();
        return;
    }
    _time += Time::unscaledDeltaTime();
    float length = clip->length();
    // When the system reports no ends, a zero length falls through to Stop below, even with loop
    // set.
    if (length <= 0.0f && AudioSystem::Current().ReportsEnds())
        return;
    if (_time < length)
        return;
    if (loop && length > 0.0f) {
        // Keeps the overshoot: 2.1 seconds into a 2 second loop becomes 0.1.
        _time = std::fmod(_time, length);
    } else {
        Stop();
    }
}

}  // namespace Engine
