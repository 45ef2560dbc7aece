#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/Replay/SessionReader.h"

namespace Engine {
class Runtime;
}

namespace Engine::Replay {

// Plays a recorded session into a runtime: each input event is queued as the backend once
// queued it, the screen takes its recorded size, and each frame is stepped with its recorded
// step. The runtime must have been started as the recording game was (its seed, its saved
// data, the same content); the game then goes the same way, frame for frame.
class SessionPlayer {
  public:
    struct Hooks {
        std::function<void(float step)> step;             // default: the runtime's frame loop
        std::function<void(bool background)> background;  // default: nothing
    };

    // `reader` has read its header.
    SessionPlayer(Runtime& runtime, SessionReader reader, Hooks hooks = {});

    // Plays the records up to and including the next frame; false when there is none left
    // (the end of the file, or a problem, which problem() tells).
    bool PlayFrame();

    int64_t frames() const { return _frames; }
    bool ok() const { return _reader.ok(); }
    std::string problem() const { return _reader.problem(); }
    // The end record, once played (a session cut short has none).
    const std::optional<SessionRecord>& end() const { return _end; }
    bool inBackground() const { return _background; }

  private:
    Runtime& _runtime;
    SessionReader _reader;
    Hooks _hooks;
    int64_t _frames = 0;
    bool _background = false;
    std::optional<SessionRecord> _end;
};

}  // namespace Engine::Replay
