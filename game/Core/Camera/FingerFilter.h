#pragma once

#include <vector>

namespace Engine {
struct Finger;
}

namespace Olvan::Core {

// Which fingers a camera gesture listens to. Fingers that went down on the interface belong to
// it (a tap on a button must not pan the map); fingers lifting this frame no longer count.
struct FingerFilter {
    bool ignoreStartedOverUI = true;
    bool ignoreUp = true;

    // The current runtime's fingers that pass, into `out` (cleared first).
    void GetFingers(std::vector<const Engine::Finger*>& out) const;
};

}  // namespace Olvan::Core
