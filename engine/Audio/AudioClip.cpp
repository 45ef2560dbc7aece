/*
 * Both factories build through Create, which replaces zero or negative numbers with usable ones,
 * so FromPcm can divide by the channel count.
 */
#include "engine/Audio/AudioClip.h"

namespace Engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int64_t sampleFrames, int channels,
                                             int frequency) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleFrames = sampleFrames > 0 ? sampleFrames : 0;
    clip->channels = channels > 0 ? channels : 1;
    clip->frequency = frequency > 0 ? frequency : 44100;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromPcm(std::string name, std::vector<int16_t> interleaved,
                                              int channels, int frequency) {
    auto clip = Create(std::move(name), 0, channels, frequency);
    // Integer division counts whole frames only: 7 samples in stereo give 3, and the odd sample
    // stays in pcm uncounted.
    clip->sampleFrames = static_cast<int64_t>(interleaved.size() / static_cast<size_t>(clip->channels));
    clip->pcm = std::move(interleaved);
    return clip;
}

}  // namespace Engine
