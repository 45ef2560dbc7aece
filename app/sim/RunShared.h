#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log/Log.h"

namespace Sim {

class MapProbe;
struct SimReport;

// While alive, warnings and errors go to stderr (information lines, one per delivery, would
// drown them) and are counted: a simulator run and a replay report them the same way.
class CountingLog {
  public:
    explicit CountingLog(std::FILE* err);
    ~CountingLog();
    CountingLog(const CountingLog&) = delete;
    CountingLog& operator=(const CountingLog&) = delete;

    int64_t warnings = 0;
    int64_t errors = 0;

  private:
    Engine::Log::Sink _previous;
};

// Adds one game event to the report's order and tip counts; other events leave it as it was.
void CountReportEvent(SimReport& report, std::string_view name);

// The report's end-of-run state of the map: balances, upgrade levels, vehicles, districts.
void ReadMapIntoReport(SimReport& report, const MapProbe& map);

// The text report's line about the log, when it had warnings or errors.
void AddLogLine(const SimReport& report, std::vector<std::string>& extra);

// Flushes the report; false (said on err) when it did not arrive (a full disk, a closed pipe),
// which is no clean run to a script.
bool FlushReport(std::FILE* out, std::FILE* err);

}  // namespace Sim
