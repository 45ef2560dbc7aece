#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Sim {

struct SimOptions;

// The simulator's runs through child processes: a sweep of seeds, a second content to compare,
// the pacing report. Each seed of each content is one child (this same program with --record),
// the parent sets their records side by side and writes the summary, the curves, the data and
// the picture (drawn by tools/pacing/pacing_report.py).
class SweepProgram {
  public:
    // `args` as given to the program; answers its exit status (0, 1 when a child broke a check
    // or did not finish, 2 on bad content, a child that could not run or a file not written).
    static int Run(const SimOptions& options, const std::vector<std::string>& args, std::FILE* out,
                   std::FILE* err);

    // The arguments of one child: `args` without the sweep's own options, for one seed and
    // one content (empty: the shipped one).
    static std::vector<std::string> ChildArgs(const std::vector<std::string>& args, uint32_t seed,
                                              const std::string& content);
    // The command line as a person would type it again.
    static std::string CommandLine(const std::vector<std::string>& args);
};

}  // namespace Sim
