#include "app/sim/RandomTapper.h"

#include <algorithm>
#include <cmath>

#include "app/sim/Simulation.h"
#include "engine/Core/Component.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Input/InputSystem.h"
#include "engine/Render/Screen.h"
#include "engine/UI/IPointerClickHandler.h"
#include "game/Map/Tips/TipsController.h"

namespace Sim {

namespace {

constexpr Engine::KeyCode kDebugKeys[] = {Engine::KeyCode::Space, Engine::KeyCode::P, Engine::KeyCode::F1,
                                          Engine::KeyCode::F2, Engine::KeyCode::F3};

}  // namespace

RandomTapper::RandomTapper(Simulation& sim, uint32_t seed, Options options)
    : _sim(sim), _options(options), _random(0x7A99E5ull ^ (static_cast<uint64_t>(seed) << 17)) {
    _nextAction = FramesFor(Uniform(_options.minInterval, _options.maxInterval));
}

// Drawn from the raw 64-bit stream with our own scaling: the standard distributions differ
// between standard libraries, and a seed must give the same run everywhere.
double RandomTapper::Uniform(double lo, double hi) {
    const double unit = static_cast<double>(_random() >> 11) * (1.0 / 9007199254740992.0);
    return lo + (hi - lo) * unit;
}

int64_t RandomTapper::FramesFor(double seconds) const {
    return std::max<int64_t>(1, std::llround(seconds / _sim.frameStep()));
}

Engine::Vector2 RandomTapper::RandomPoint() {
    // A little beyond the edges too: fingers slip off the glass.
    const double w = Engine::Screen::width(), h = Engine::Screen::height();
    return {static_cast<float>(Uniform(-0.02 * w, 1.02 * w)),
            static_cast<float>(Uniform(-0.02 * h, 1.02 * h))};
}

void RandomTapper::AfterFrame() {
    ++_frame;
    auto& input = _sim.runtime().Get<Engine::InputSystem>();
    // Due releases first; a release may be added while acting below, so collect before.
    _due.clear();
    for (const Pending& p : _pending)
        if (p.frame <= _frame)
            _due.push_back(p);
    std::erase_if(_pending, [this](const Pending& p) { return p.frame <= _frame; });
    for (const Pending& p : _due) {
        switch (p.kind) {
            case Pending::Kind::FingerMove:
                input.PushTouch(p.finger, p.position, true);
                break;
            case Pending::Kind::FingerUp:
                input.PushTouch(p.finger, p.position, false);
                break;
            case Pending::Kind::KeyUp:
                input.PushKey(p.key, false);
                break;
        }
    }
    // A sweep taps its tips one after another, as fast as a finger can; the handles tell which
    // of them went away in the meantime.
    if (!_sweep.empty() && _frame >= _nextSweepTap) {
        if (_sim.Tap(_sweep.back().Get()))
            ++_objectTaps;
        _sweep.pop_back();
        _nextSweepTap = _frame + FramesFor(_options.sweepTapSeconds);
    }
    if (_frame >= _nextAction) {
        Act();
        _nextAction = _frame + FramesFor(Uniform(_options.minInterval, _options.maxInterval));
    }
}

void RandomTapper::Act() {
    auto& input = _sim.runtime().Get<Engine::InputSystem>();
    if (Uniform(0.0, 1.0) < _options.sweepChance) {
        SweepTips();
        return;
    }
    const double roll = Uniform(0.0, 1.0);
    if (roll < _options.keyChance) {
        const auto key = kDebugKeys[static_cast<size_t>(Uniform(0.0, 1.0) * std::size(kDebugKeys)) %
                                    std::size(kDebugKeys)];
        input.PushKey(key, true);
        _pending.push_back({_frame + 1, Pending::Kind::KeyUp, 0, {}, key});
        ++_keyPresses;
        return;
    }
    if (roll < _options.keyChance + _options.objectChance) {
        TapObject();
        return;
    }
    const int finger = _nextFinger++;
    if (_nextFinger > 10000)
        _nextFinger = 100;
    const Engine::Vector2 from = RandomPoint();
    input.PushTouch(finger, from, true);
    if (roll < _options.keyChance + _options.objectChance + _options.dragChance) {
        // A drag over a few frames ends somewhere else: the camera pans, taps are cancelled.
        const Engine::Vector2 to = RandomPoint();
        const int64_t steps = 2 + static_cast<int64_t>(Uniform(0.0, 10.0));
        for (int64_t i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            _pending.push_back({_frame + i, Pending::Kind::FingerMove, finger, from + (to - from) * t, {}});
        }
        _pending.push_back({_frame + steps + 1, Pending::Kind::FingerUp, finger, to, {}});
        ++_drags;
    } else {
        _pending.push_back({_frame + 1 + static_cast<int64_t>(Uniform(0.0, 4.0)),
                            Pending::Kind::FingerUp,
                            finger,
                            from,
                            {}});
        ++_screenTaps;
    }
}

void RandomTapper::TapObject() {
    Engine::Scene* scene = _sim.scene();
    if (!scene)
        return;
    if (_tappable.empty() || _frame >= _refreshAt) {
        _tappable.clear();
        for (Engine::GameObject* go : scene->AllObjects())
            if (go->activeInHierarchy() && Simulation::TakesTaps(go))
                _tappable.emplace_back(go);
        _refreshAt = _frame + FramesFor(_options.refreshSeconds);
        if (_tappable.empty())
            return;
    }
    // An object gone or hidden since the walk is a tap that finds nothing, as a late finger would.
    const size_t pick = static_cast<size_t>(Uniform(0.0, 1.0) * static_cast<double>(_tappable.size()));
    if (_sim.Tap(_tappable[std::min(pick, _tappable.size() - 1)].Get()))
        ++_objectTaps;
}

void RandomTapper::SweepTips() {
    Engine::Scene* scene = _sim.scene();
    if (!scene)
        return;
    if (!_sweep.empty())
        return;  // one sweep at a time
    for (Engine::GameObject* go : scene->AllObjects())
        if (go->activeInHierarchy() && go->GetComponent<Olvan::Map::Tips::TipsController>())
            _sweep.emplace_back(go);
    std::reverse(_sweep.begin(), _sweep.end());
    _nextSweepTap = _frame;
    ++_sweeps;
}

}  // namespace Sim
