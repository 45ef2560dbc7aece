#pragma once

#include <cstdint>

#include "app/AppOptions.h"

namespace App {
struct GameSession;
}

namespace App {

// One run of the game program: the runtime, the SDL backend, the game's boot (or the
// gallery), then the real-time loop, a screenshot or a headless run. Answers the exit code.
class GameProgram {
  public:
    static int Run(const AppOptions& options);

    // Whether a windowing system is reachable (X11 or Wayland).
    static bool HasDisplay();

    // The recording (--record) and event log (--events) of a session whose game has booted
    // but not yet stepped a frame; a browser records always. False with the reason on stderr.
    static bool StartCapture(GameSession& session, const AppOptions& options, uint32_t seed);
    // Ends them with what the session came to: 1 with the reason on stderr when something
    // could not be written, else 0.
    static int FinishCapture(GameSession& session);
};

}  // namespace App
