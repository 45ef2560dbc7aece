#pragma once

#include "app/AppOptions.h"

namespace App {

// One run of the game program: the runtime, the SDL backend, the game's boot (or the
// gallery), then the real-time loop, a screenshot or a headless run. Answers the exit code.
class GameProgram {
  public:
    static int Run(const AppOptions& options);

    // Whether a windowing system is reachable (X11 or Wayland).
    static bool HasDisplay();
};

}  // namespace App
