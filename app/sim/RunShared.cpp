/*
 * Gathers what a run reports: a scope that counts the engine's warnings and errors while passing
 * them to a stream, a tally of game events by name, a copy of the map's closing state, and a final
 * flush that can fail. Tallies and map state go into a SimReport the caller owns. The log counts
 * stay in CountingLog until the caller copies them into the report, so AddLogLine shows nothing
 * before that copy.
 */
#include "app/sim/RunShared.h"

#include <cerrno>
#include <cstring>

#include "app/sim/MapProbe.h"
#include "app/sim/SimReport.h"
#include "game/Core/Score/GoodsType.h"
#include "game/Map/MapGameEvents.h"
#include "game/Map/UI/PlayerUpgradesType.h"

namespace Sim {

CountingLog::CountingLog(std::FILE* err) {
    // The sink holds this object's address, so a copy or a move would leave it counting into the
    // wrong object.
    _previous = Engine::Log::SetSink([this, err](Engine::LogLevel level, std::string_view text) {
        if (level < Engine::LogLevel::Warning)
            return;
        // Whatever passes the level check and is not Error counts as a warning.
        ++(level == Engine::LogLevel::Error ? errors : warnings);
        // The view need not end in a null byte, so its length is passed as the precision.
        std::fprintf(err, "%s: %.*s\n", level == Engine::LogLevel::Error ? "error" : "warning",
                     static_cast<int>(text.size()), text.data());
    });
}

CountingLog::~CountingLog() {
    Engine::Log::SetSink(std::move(_previous));
}

void CountReportEvent(SimReport& report, std::string_view name) {
    using Olvan::Map::MapGameEvents;
    if (name == MapGameEvents::TASK_CREATED)
        ++report.ordersCreated;
    else if (name == MapGameEvents::TASK_COMPLETED)
        ++report.delivered;
    else if (name == MapGameEvents::TASK_EXPIRED)
        ++report.expired;
    else if (name == MapGameEvents::TIPS_CLICKED)
        ++report.tipsTapped;
}

void ReadMapIntoReport(SimReport& report, const MapProbe& map) {
    for (auto type : MapProbe::kGoods)
        report.balance.emplace_back(std::string(Olvan::Core::Score::GoodsTypeName(type)), map.Balance(type));
    for (auto type : MapProbe::kUpgrades)
        report.levels.emplace_back(std::string(Olvan::Map::UI::PlayerUpgradesTypeName(type)),
                                   map.Level(type));
    report.vehicles = map.Vehicles();
    report.districtsOpen = map.DistrictsOpen();
}

void AddLogLine(const SimReport& report, std::vector<std::string>& extra) {
    if (report.logWarnings || report.logErrors)
        extra.push_back("log: " + std::to_string(report.logWarnings) + " warnings, " +
                        std::to_string(report.logErrors) + " errors");
}

bool FlushReport(std::FILE* out, std::FILE* err) {
    const int flushed = std::fflush(out);
    // Saved at once, as a later library call may change errno before the message is built.
    const int flushError = errno;
    // The flush can succeed with nothing left to write after an earlier write failed; the stream's
    // error flag still shows that.
    if (flushed != 0 || std::ferror(out)) {
        std::fprintf(err, "parcel-city-sim: cannot write the report: %s\n",
                     flushed != 0 ? std::strerror(flushError) : "an earlier write failed");
        return false;
    }
    return true;
}

}  // namespace Sim
