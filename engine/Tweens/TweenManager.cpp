#include "engine/Tweens/TweenManager.h"

#include <algorithm>

#include "engine/Core/Time.h"
#include "engine/Tweens/TweenCore.h"

namespace Engine {

TweenManager::TweenManager(Runtime& runtime) : _runtime(runtime) {
    _tweens.reserve(256);
    _hook = _runtime.loop().AddHook(FramePhase::Tweens, [this] { Tick(); });
}

TweenManager::~TweenManager() {
    _runtime.loop().RemoveHook(_hook);
    KillAll();
}

void TweenManager::Add(std::shared_ptr<detail::TweenCore> core) {
    _tweens.push_back(std::move(core));
}

void TweenManager::KillAll() {
    // Indexed: a dying tween's captures may make new tweens, which die here too.
    for (size_t i = 0; i < _tweens.size(); ++i)
        _tweens[i]->Kill(false);
    if (!_ticking)
        _tweens.clear();
}

size_t TweenManager::activeCount() const {
    return static_cast<size_t>(
        std::count_if(_tweens.begin(), _tweens.end(), [](const auto& t) { return t->alive && !t->nested; }));
}

void TweenManager::Tick() {
    const int64_t frame = Time::frameCount();
    const double scaled = Time::deltaTime();
    const double unscaled = Time::unscaledDeltaTime();
    _ticking = true;
    // Tweens made by a callback during this pass land past `n` and wait for the next frame. The
    // list may grow meanwhile, but the cores themselves never move, so a raw pointer is safe.
    const size_t n = _tweens.size();
    bool holes = false;
    for (size_t i = 0; i < n; ++i) {
        detail::TweenCore* t = _tweens[i].get();
        if (!t->alive || t->nested) {
            holes = true;
            continue;
        }
        if (t->createdFrame == frame)
            continue;  // no time has passed for it yet
        if (t->LinkDead()) {
            t->Kill(false);
            holes = true;
            continue;
        }
        t->Advance(t->unscaled ? unscaled : scaled);
        if (!t->alive)
            holes = true;
    }
    _ticking = false;
    if (holes)
        std::erase_if(_tweens, [](const auto& t) { return !t->alive || t->nested; });
}

}  // namespace Engine
