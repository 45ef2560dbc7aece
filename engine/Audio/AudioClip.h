#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// A sound. Either decoded samples in memory (interleaved 16-bit PCM) or just a file the
// backend decodes; either way the model knows its length, so headless runs time sounds the
// same as the game does.
class AudioClip {
  public:
    // A clip of `sampleFrames` frames (one sample per channel each) at `frequency` Hz.
    static std::shared_ptr<AudioClip> Create(std::string name, int64_t sampleFrames, int channels,
                                             int frequency);
    // A clip from decoded samples; the frame count follows from their number.
    static std::shared_ptr<AudioClip> FromPcm(std::string name, std::vector<int16_t> interleaved,
                                              int channels, int frequency);

    std::string name;
    // The file the backend plays; empty for clips made in memory.
    std::string path;
    std::vector<int16_t> pcm;
    int channels = 1;
    int frequency = 44100;
    // 0 when unknown (a compressed file decoded only by the backend).
    int64_t sampleFrames = 0;

    // Seconds; 0 when unknown.
    float length() const {
        return frequency > 0 ? static_cast<float>(static_cast<double>(sampleFrames) / frequency) : 0.0f;
    }

    // Free for the backend: the index of its decoded chunk.
    mutable int32_t backendSlot = -1;
};

}  // namespace Engine
