/*
 * Runs one frame at a time. Step cleans the time step, writes the global time state, then
 * interleaves hook phases with the runtime's own passes in a fixed order. Starts come before
 * updates, so a component started in this frame's start pass can also update in the same frame. An
 * id of 0 marks a removed hook.
 */
#include "engine/Core/FrameLoop.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/Runtime.h"
#include "engine/Core/Time.h"

namespace Engine {

void FrameLoop::Step(float dt) {
    // NaN would slip through both comparisons, hence the finite check; infinity also becomes 0,
    // not the cap. With a cap of 0.25, a dt of 2 becomes 0.25.
    if (!std::isfinite(dt) || dt < 0.0f)
        dt = 0.0f;
    if (_maxStep > 0.0f && dt > _maxStep)
        dt = _maxStep;

    Time::State& t = Time::s;
    t.unscaledDeltaTime = dt;
    t.deltaTime = dt * t.timeScale;
    t.unscaledTime += dt;
    t.time += t.deltaTime;
    ++t.frameCount;

    RunPhase(FramePhase::Input);
    _runtime.RunStarts();
    RunPhase(FramePhase::PreUpdate);
    _runtime.RunUpdates();
    RunPhase(FramePhase::Routines);
    RunPhase(FramePhase::Tweens);
    RunPhase(FramePhase::Animators);
    _runtime.RunLateUpdates();
    RunPhase(FramePhase::PostLateUpdate);
    // Scaled time, so delayed destroys stand still while timeScale is 0.
    _runtime.RunDestroys(t.deltaTime);
    RunPhase(FramePhase::EndOfFrame);
    RunPhase(FramePhase::Draw);
}

int FrameLoop::AddHook(FramePhase phase, Hook hook) {
    int id = _nextHookId++;
    _hooks[static_cast<int>(phase)].push_back({id, phase, std::move(hook)});
    return id;
}

void FrameLoop::RemoveHook(int id) {
    for (auto& list : _hooks)
        for (auto& h : list)
            if (h.id == id) {
                h.id = 0;  // dropped on the next pass of its phase; lists may be mid-iteration
                h.hook = nullptr;
            }
}

void FrameLoop::RunPhase(FramePhase phase) {
    auto& list = _hooks[static_cast<int>(phase)];
    bool holes = false;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].id == 0) {
            holes = true;
            continue;
        }
        // A deque: hooks added by a hook never move the one that is running.
        list[i].hook();
    }
    if (holes)
        std::erase_if(list, [](const HookEntry& e) { return e.id == 0; });
}

}  // namespace Engine
