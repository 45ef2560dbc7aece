#pragma once

#include <cstdint>
#include <deque>
#include <functional>

namespace Engine {

class Runtime;

// The parts of a frame other systems can hook into, in the order they run.
enum class FramePhase : uint8_t {
    Input,           // 1. sample fingers, pointer, keys
    PreUpdate,       //    after Start, before Update: services ticked by the container
    Routines,        // 4. scheduled routines resume
    Tweens,          // 5. tweens advance
    Animators,       // 5. animators advance
    PostLateUpdate,  //    after LateUpdate, before deferred destroys
    EndOfFrame,      //    after destroys: scene activation
    Draw,            // 8. the backend draws
    Count
};

// One Step(dt): input, Start, Update, routines, tweens and animators, LateUpdate,
// deferred destroys, drawing.
class FrameLoop {
  public:
    using Hook = std::function<void()>;

    explicit FrameLoop(Runtime& runtime) : _runtime(runtime) {}

    void Step(float dt);

    // The running game caps a step (1/3 s) so a stall never teleports anything; tests
    // leave it at 0, meaning no cap.
    void SetMaxStep(float seconds) { _maxStep = seconds; }
    float maxStep() const { return _maxStep; }

    int AddHook(FramePhase phase, Hook hook);
    void RemoveHook(int id);

  private:
    struct HookEntry {
        int id;
        FramePhase phase;
        Hook hook;
    };
    void RunPhase(FramePhase phase);

    Runtime& _runtime;
    float _maxStep = 0.0f;
    int _nextHookId = 1;
    std::deque<HookEntry> _hooks[static_cast<int>(FramePhase::Count)];
};

}  // namespace Engine
