#include "engine/Animation/AnimatorSystem.h"

#include <algorithm>

#include "engine/Animation/Animator.h"
#include "engine/Core/Time.h"

namespace Engine {

AnimatorSystem::AnimatorSystem(Runtime& runtime)
    : _runtime(runtime), _life(std::make_shared<detail::Liveness>()) {
    _animators.reserve(128);
    _hook = _runtime.loop().AddHook(FramePhase::Animators, [this] { Tick(); });
}

AnimatorSystem::~AnimatorSystem() {
    _life->alive = false;
    _runtime.loop().RemoveHook(_hook);
}

void AnimatorSystem::Add(Animator* animator) {
    if (std::find(_animators.begin(), _animators.end(), animator) != _animators.end())
        return;
    _animators.push_back(animator);
    ++_count;
}

void AnimatorSystem::Remove(Animator* animator) {
    auto it = std::find(_animators.begin(), _animators.end(), animator);
    if (it == _animators.end())
        return;
    *it = nullptr;
    --_count;
    _holes = true;
    if (!_ticking) {
        std::erase(_animators, nullptr);
        _holes = false;
    }
}

void AnimatorSystem::Tick() {
    const float dt = Time::deltaTime();
    _ticking = true;
    // Animators enabled during the pass (by an event handler) join from the next frame.
    const size_t n = _animators.size();
    for (size_t i = 0; i < n; ++i)
        if (Animator* a = _animators[i])
            a->Advance(dt);
    _ticking = false;
    if (_holes) {
        std::erase(_animators, nullptr);
        _holes = false;
    }
}

}  // namespace Engine
