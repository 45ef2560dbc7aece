#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace DI {
class Container;
}
namespace Engine {
class GameObject;
class Object;
class Runtime;
class Scene;
}  // namespace Engine
namespace Olvan::Core::Events {
class EventArgs;
class EventManager;
}  // namespace Olvan::Core::Events

namespace Sim {

// The real game, headless: the project-wide services over an in-memory store that already
// holds "FirstLogin" (so no consent page), the loading scene, the world map closed with its
// play button, and then the real map scene stepped with a fixed frame step. No SDL, no window,
// no sound device: only the game's rules and the shipped content.
//
//     Sim::Simulation sim({.seed = 1});
//     if (!sim.Start()) { fail(sim.error()); }
//     sim.RunFor(3600.0);            // an hour of game time
//     DI::Container* c = sim.container();
//
// Nobody looks at the frames, so runtime().presenting() is off and work that only keeps the
// picture current is skipped; a caller that draws the scene turns it back on first.
//
// The engine keeps one program-wide time and random source, so only one Simulation should
// run at a time (they may follow each other in one process).
class Simulation {
  public:
    struct Options {
        uint32_t seed = 1;
        double frameStep = 1.0 / 60.0;  // seconds of game time per frame, > 0
    };
    // Sees every event published on the map scene's bus, with the map frame it happened in
    // (0 for events raised while the scene starts, before the first map frame) and its sender
    // (valid for the call only), before any handler runs.
    using EventObserver =
        std::function<void(int64_t frame, std::string_view name, const Olvan::Core::Events::EventArgs* args,
                           Engine::Object* sender)>;

    explicit Simulation(Options options);
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // Set before Start to see the events of the scene's own start-up too.
    void SetEventObserver(EventObserver observer);

    // Boots the game and plays up to the moment the world map's play button has been
    // pressed. False, with error(), when the content does not load cleanly (any error line in
    // the log while booting) or the game never reaches the map.
    bool Start();
    const std::string& error() const { return _error; }
    bool started() const { return _started; }

    // One frame of the map scene (Start must have succeeded).
    void Step();
    // Frames until at least `gameSeconds` more of game time have passed; `afterFrame` (when
    // given) runs after every frame and may stop the run early by answering false.
    void RunFor(double gameSeconds, const std::function<bool()>& afterFrame = {});

    // Frames stepped since the play button was pressed, and their game time: frames times
    // the step, to the microsecond, so it never drifts with float sums and an hour of 1/60 s
    // frames reads 3600.
    int64_t frames() const { return _frames; }
    double gameSeconds() const;
    double frameStep() const { return _options.frameStep; }
    uint32_t seed() const { return _options.seed; }

    Engine::Runtime& runtime() { return *_runtime; }
    // The map scene and its container; null before Start (or if the map went away).
    Engine::Scene* scene() const;
    DI::Container* container() const;
    Olvan::Core::Events::EventManager* events() const;

    // Taps an object of the map scene the way a finger would: at its place on the screen when
    // nothing covers it there, else straight through its tap handlers (an object scrolled off
    // the screen). False when it is missing, inactive or takes no taps.
    // Whether the object has a component that answers a tap (a button, a tip, ...).
    static bool TakesTaps(const Engine::GameObject* go);
    bool Tap(Engine::GameObject* target);
    // The first active object of the map scene with that name, or null.
    Engine::GameObject* FindActive(std::string_view name) const;

  private:
    struct Impl;
    Options _options;
    std::unique_ptr<Engine::Runtime> _runtime;
    std::unique_ptr<Impl> _impl;
    std::string _error;
    bool _started = false;
    int64_t _frames = 0;
};

}  // namespace Sim
