#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace Sim {

// One run of parcel-city-sim: parses the arguments, plays, checks every frame, reports.
// Answers the exit status: 0 when every check held, 1 when one failed, 2 on bad arguments or
// content.
class SimProgram {
  public:
    static int Run(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
};

}  // namespace Sim
