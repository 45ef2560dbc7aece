/*
 * Holds the installed system and the master volume in function-local statics, made on first use,
 * so calls during static initialisation work too.
 */
#include "engine/Audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Audio/SilentAudioSystem.h"

namespace Engine {

namespace {
AudioSystem*& Installed() {
    static AudioSystem* installed = nullptr;
    return installed;
}
float& Master() {
    static float master = 1.0f;
    return master;
}
}  // namespace

AudioSystem& AudioSystem::Current() {
    static SilentAudioSystem silent;
    return Installed() ? *Installed() : silent;
}

void AudioSystem::Install(AudioSystem* system) {
    Installed() = system;
}

float AudioSystem::masterVolume() {
    return Master();
}

void AudioSystem::SetMasterVolume(float volume) {
    // No VolumeChanged is sent; the new value shows at the next effectiveVolume call.
    Master() = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

}  // namespace Engine
