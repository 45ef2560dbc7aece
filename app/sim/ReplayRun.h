#pragma once

#include <cstdio>

#include "app/sim/SimOptions.h"

namespace Sim {

// parcel-city-sim --replay FILE: plays a session the game recorded, headless and as fast as
// it goes, from the same start (seed, saved data, screen) with the same input and frame
// steps, checks every frame as a simulator run does, and reports how it ended: the report,
// the event log (--events) and whether it came out as the recorded game did.
//
// A file that cannot be read, is cut or corrupt, comes from a newer version, or was recorded
// with other content (unless --force) is refused before anything plays: exit status 2 with
// "file: offset: problem" or the reason.
class ReplayRun {
  public:
    static int Run(const SimOptions& options, std::FILE* out, std::FILE* err);
};

}  // namespace Sim
