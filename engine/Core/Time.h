#pragma once

#include <cstdint>

namespace Engine {

// Frame time as the game sees it. Scaled time stops entirely at a time scale of 0.
namespace detail {
struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    int64_t frameCount = 0;
};
}  // namespace detail

class Time {
  public:
    static float deltaTime() { return s.deltaTime; }
    static float unscaledDeltaTime() { return s.unscaledDeltaTime; }
    static float timeScale() { return s.timeScale; }
    static void SetTimeScale(float scale) { s.timeScale = scale < 0.0f ? 0.0f : scale; }
    // Scaled seconds since the runtime started.
    static double time() { return s.time; }
    static double unscaledTime() { return s.unscaledTime; }
    static int64_t frameCount() { return s.frameCount; }

  private:
    friend class FrameLoop;
    friend class Runtime;
    using State = detail::TimeState;
    static inline State s{};
};

}  // namespace Engine
