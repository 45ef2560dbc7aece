#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/sim/InvariantChecker.h"

namespace Sim {

class Milestones;

// What one simulator run reports. Everything but wallSeconds depends only on the seed, the
// options and the content.
struct SimReport {
    uint32_t seed = 0;
    double gameSeconds = 0.0;
    int64_t frames = 0;
    int64_t ordersCreated = 0;
    int64_t delivered = 0;
    int64_t expired = 0;
    int64_t tipsTapped = 0;
    std::vector<std::pair<std::string, int64_t>> balance;  // per currency name, in enumeration order
    std::vector<std::pair<std::string, int64_t>> levels;   // per upgrade name, in enumeration order
    int64_t vehicles = 0;
    int64_t districtsOpen = 0;
    std::vector<InvariantChecker::Violation> violations;
    // Warning and error lines logged during the run, loading included: content the game
    // complains about plays on, and a script must still see that the run was not clean.
    int64_t logWarnings = 0;
    int64_t logErrors = 0;
    // When set, its milestones go in the report (before the wall time).
    const Milestones* milestones = nullptr;
    double wallSeconds = 0.0;

    // One JSON object on one line, fields in the order above.
    std::string ToJson() const;
    // A few lines for a person; `extra` lines (memory, speed) are appended as they are.
    std::string ToText(const std::string& player, const std::vector<std::string>& extra) const;
};

}  // namespace Sim
