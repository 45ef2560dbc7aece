#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Sim {

// Sets the runs of many seeds side by side: for each milestone and each curve value, the
// median and the 10th and 90th percentiles over the seeds. A milestone a seed never reached
// counts as later than any time, so "median: never" means more than half the seeds never got
// there.
class PacingSummary {
  public:
    // `records`: one per seed, each {"report": ..., "milestones": ..., "curves": ...} as a
    // single run prints it with --record. Answers
    //   {"seeds": [...], "milestones": [{"name", "reached", "p10", "median", "p90"}, ...],
    //    "purchases": {kind: {p10, median, p90}}, "totals": {...}, "checks": {...},
    //    "curves": {"seconds": [...], "series": {column: {"p10": [...], "median": [...], "p90": [...]}}}}
    // with times in game seconds and null for "never".
    static nlohmann::ordered_json Summarize(const std::vector<nlohmann::ordered_json>& records);

    // Linear between the closest ranks (as most tools do); infinity stands for "never" and
    // stays infinite wherever it weighs in. `values` must not be empty.
    static double Percentile(std::vector<double> values, double fraction);

    // The summary's curves as CSV: seconds, then each column's _p10, _median and _p90.
    static std::string CurvesCsv(const nlohmann::ordered_json& summary);
    // The milestone table and the totals, for a person.
    static std::string ToText(const nlohmann::ordered_json& summary);
};

}  // namespace Sim
