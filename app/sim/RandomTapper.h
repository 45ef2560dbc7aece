#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/Core/Ref.h"
#include "engine/Input/KeyCode.h"
#include "engine/Math/Vector2.h"

namespace Engine {
class GameObject;
}

namespace Sim {

class Simulation;

// A restless finger for soak runs: at random moments it taps a random point of the screen,
// drags across it, taps one of the scene's tappable objects, or presses a debug key. It draws
// from its own random stream (seeded from the run's seed), never from the game's, so a run is
// the same for a seed and the game's own draws are untouched by what the finger does.
class RandomTapper {
  public:
    struct Options {
        // Tips have no limit on the map, and a finger tapping at random clears fewer than a
        // busy city makes; now and then it taps every tip there is, as a player tidying up
        // would, so the pile stays that of a real player's and the run measures the game.
        double sweepChance = 0.01;
        double sweepTapSeconds = 0.08;  // between two taps of a sweep
        double minInterval = 0.05;      // seconds of game time between two actions
        double maxInterval = 1.5;
        double keyChance = 0.04;     // a debug key (Space, P, F1 to F3)
        double objectChance = 0.30;  // a tappable object of the scene
        double dragChance = 0.15;    // a finger dragged across the screen
        // How long the list of tappable objects is reused before the scene is walked again.
        // Walking every object for every pick made long runs slow down as tips pile up.
        double refreshSeconds = 5.0;
    };

    RandomTapper(Simulation& sim, uint32_t seed) : RandomTapper(sim, seed, Options{}) {}
    RandomTapper(Simulation& sim, uint32_t seed, Options options);

    // Call after every frame: what it does lands in the next frame's input.
    void AfterFrame();

    int64_t screenTaps() const { return _screenTaps; }
    int64_t objectTaps() const { return _objectTaps; }
    int64_t drags() const { return _drags; }
    int64_t keyPresses() const { return _keyPresses; }
    int64_t sweeps() const { return _sweeps; }

  private:
    struct Pending {
        int64_t frame;  // when it happens
        enum class Kind : uint8_t { FingerMove, FingerUp, KeyUp } kind;
        int finger;
        Engine::Vector2 position;
        Engine::KeyCode key;
    };

    double Uniform(double lo, double hi);
    int64_t FramesFor(double seconds) const;
    Engine::Vector2 RandomPoint();
    void Act();
    void TapObject();
    void SweepTips();

    Simulation& _sim;
    Options _options;
    std::mt19937_64 _random;
    int64_t _frame = 0;
    int64_t _nextAction = 0;
    int _nextFinger = 100;
    std::vector<Pending> _pending;
    std::vector<Pending> _due;
    std::vector<Engine::Ref<Engine::GameObject>> _tappable;
    int64_t _refreshAt = 0;
    std::vector<Engine::Ref<Engine::GameObject>> _sweep;  // tips still to tap, last first
    int64_t _nextSweepTap = 0;
    int64_t _screenTaps = 0;
    int64_t _objectTaps = 0;
    int64_t _drags = 0;
    int64_t _keyPresses = 0;
    int64_t _sweeps = 0;
};

}  // namespace Sim
