/*
 * Turns one filled-in report into either a line of JSON for scripts or a short text for a person.
 * Both forms read the same fields and change none, so they can be produced in any order and more
 * than once. Milestones are reached through a borrowed pointer, which must still be valid when
 * either form is made.
 */
#include "app/sim/SimReport.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/sim/Milestones.h"

namespace Sim {

std::string SimReport::ToJson() const {
    // ordered_json keeps keys in the order they are inserted, where plain json would sort them, so
    // moving an assignment below moves the field in the output.
    nlohmann::ordered_json j;
    j["seed"] = seed;
    j["game_seconds"] = gameSeconds;
    j["frames"] = frames;
    j["orders_created"] = ordersCreated;
    j["delivered"] = delivered;
    j["expired"] = expired;
    j["tips_tapped"] = tipsTapped;
    // Made an object up front so that an empty list prints as {}; a value never filled would print
    // as null. The same goes for levels, and for violations with [].
    j["balance"] = nlohmann::ordered_json::object();
    for (const auto& [name, value] : balance)
        j["balance"][name] = value;
    j["levels"] = nlohmann::ordered_json::object();
    for (const auto& [name, value] : levels)
        j["levels"][name] = value;
    j["vehicles"] = vehicles;
    j["districts_open"] = districtsOpen;
    j["violations"] = nlohmann::ordered_json::array();
    for (const auto& v : violations)
        j["violations"].push_back(
            {{"frame", v.frame}, {"game_seconds", v.gameSeconds}, {"check", v.check}, {"detail", v.detail}});
    j["log_warnings"] = logWarnings;
    j["log_errors"] = logErrors;
    // Without milestones the key is absent rather than null, so a reader must treat it as
    // optional.
    if (milestones)
        j["milestones"] = milestones->ToJson();
    j["wall_seconds"] = wallSeconds;
    // Content text (order ids, names) is ours, but never let odd bytes stop the report.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string SimReport::ToText(const std::string& player, const std::vector<std::string>& extra) const {
    // Joins {"a", 1} and {"b", 2} into "a 1, b 2". The comma depends on text already being there,
    // so the first entry gets none and an empty list gives an empty string.
    auto pairs = [](const std::vector<std::pair<std::string, int64_t>>& list) {
        std::string out;
        for (const auto& [name, value] : list)
            out += (out.empty() ? "" : ", ") + name + " " + std::to_string(value);
        return out;
    };
    char head[256];
    std::snprintf(head, sizeof head, "Parcel City simulation: seed %u, %.1f game minutes (%lld frames), %s\n",
                  seed, gameSeconds / 60.0, static_cast<long long>(frames), player.c_str());
    std::string out = head;
    out += "  orders: " + std::to_string(ordersCreated) + " created, " + std::to_string(delivered) +
           " delivered, " + std::to_string(expired) + " expired; tips tapped: " + std::to_string(tipsTapped) +
           "\n";
    out += "  balance: " + pairs(balance) + "\n";
    out += "  levels: " + pairs(levels) + "; vehicles: " + std::to_string(vehicles) +
           "; districts open: " + std::to_string(districtsOpen) + "\n";
    if (milestones)
        out += milestones->ToText();
    for (const std::string& line : extra)
        out += "  " + line + "\n";
    if (violations.empty()) {
        out += "  checks: every check held after every frame\n";
    } else {
        for (const auto& v : violations) {
            // Only the two numbers go through the fixed buffer; check and detail can be of any
            // length and are appended to the string.
            char line[128];
            std::snprintf(line, sizeof line, "  VIOLATION at frame %lld (%.3f s of game time): ",
                          static_cast<long long>(v.frame), v.gameSeconds);
            out += line + v.check + ": " + v.detail + "\n";
        }
    }
    return out;
}

}  // namespace Sim
