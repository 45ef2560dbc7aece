/*
 * Reduces the records of several seeds to one ordered JSON summary, then turns that summary into
 * CSV or readable text. Summarize collects one sample per seed into plain vectors, and Percentile
 * sorts and interpolates them. Inside the arithmetic "never" is infinity; on the way into JSON it
 * becomes null, and the text output turns null back into a word or a zero. CurvesCsv and ToText
 * read nothing but the summary, so a key or milestone name changed in Summarize must change in
 * them too. No state is kept between calls.
 */
#include "app/sim/PacingSummary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

#include "app/sim/Curves.h"

namespace Sim {

namespace {

// Infinity sorts after every finite time and loses every std::min, so unreached milestones need no
// special case while samples are gathered and ordered.
constexpr double kNever = std::numeric_limits<double>::infinity();
// Paired by index with kFractionNames, whose entries also serve as JSON keys and CSV column
// suffixes. ToText spells the same keys out as literals.
constexpr double kFractions[3] = {0.1, 0.5, 0.9};
constexpr const char* kFractionNames[3] = {"p10", "median", "p90"};

// JSON has no infinity or NaN, so both become null here: "not reached" and "no samples" look alike
// from this point on.
nlohmann::ordered_json OrNull(double v) {
    return std::isfinite(v) ? nlohmann::ordered_json(v) : nlohmann::ordered_json(nullptr);
}

// An empty vector gives three nulls, because Percentile answers NaN for it and OrNull maps that to
// null.
nlohmann::ordered_json Spread(const std::vector<double>& values) {
    nlohmann::ordered_json j;
    for (int i = 0; i < 3; ++i)
        j[kFractionNames[i]] = OrNull(PacingSummary::Percentile(values, kFractions[i]));
    return j;
}

// Seconds are floored, not rounded, and minutes are not carried into hours: 125.9 gives "2:05" and
// 3725 gives "62:05". Null, the summary's form of infinity, reads "never".
std::string SummaryClock(const nlohmann::ordered_json& t) {
    if (!t.is_number())
        return "never";
    const double seconds = t.get<double>();
    char text[32];
    const auto whole = static_cast<long long>(std::floor(seconds));
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    return text;
}

// Null falls back to `otherwise`. The default of 0 suits counts and totals; CurvesCsv passes NaN
// instead so that a gap is not taken for a real zero.
double Number(const nlohmann::ordered_json& j, double otherwise = 0.0) {
    return j.is_number() ? j.get<double>() : otherwise;
}

}  // namespace

// Takes the vector by value because it sorts it; the caller's order, which is by seed, stays
// intact. For 10, 20, 40, 80 at 0.9 the position is 0.9 * 3 = 2.7, so the result lies 0.7 of the
// way from 40 to 80: 68.
double PacingSummary::Percentile(std::vector<double> values, double fraction) {
    if (values.empty())
        return std::nan("");
    std::sort(values.begin(), values.end());
    const double position = std::clamp(fraction, 0.0, 1.0) * static_cast<double>(values.size() - 1);
    const auto low = static_cast<size_t>(std::floor(position));
    // Held at the last index, since a fraction of 1 puts `low` there already and low + 1 would run
    // past the end.
    const size_t high = std::min(values.size() - 1, low + 1);
    const double weight = position - static_cast<double>(low);
    // Must come before the interpolation: two infinite neighbours would give infinity minus
    // infinity, and a zero weight times an infinite gap is NaN as well.
    if (weight == 0.0 || values[low] == values[high])
        return values[low];
    // A finite value below an infinite one counts as never once it has any weight: 60, 90,
    // infinity at 0.9 sits at position 1.8, between 90 and infinity.
    if (!std::isfinite(values[high]))
        return kNever;
    return values[low] + (values[high] - values[low]) * weight;
}

// Each record must already hold the report, milestones and curves keys read below, because
// indexing a const JSON object does not create missing ones. An empty list of records is fine and
// gives empty lists, null spreads and zero checks.
nlohmann::ordered_json PacingSummary::Summarize(const std::vector<nlohmann::ordered_json>& records) {
    nlohmann::ordered_json s;
    s["seeds"] = nlohmann::ordered_json::array();
    for (const auto& r : records)
        s["seeds"].push_back(r["report"]["seed"]);

    // Milestones: every name any seed reached, "never" where a seed did not.
    std::map<std::string, std::vector<double>> times;
    for (size_t i = 0; i < records.size(); ++i) {
        const auto& m = records[i]["milestones"];
        // The first seed to report a name creates a slot for every seed, filled with infinity;
        // later seeds fill in their own. With three seeds, a time of 42 from the second alone
        // leaves infinity, 42, infinity. A name noted twice by one seed keeps the earlier time,
        // and a null time adds nothing.
        auto note = [&](const std::string& name, const nlohmann::ordered_json& t) {
            if (!t.is_number())
                return;
            auto& list = times[name];
            list.resize(records.size(), kNever);
            list[i] = std::min(list[i], t.get<double>());
        };
        note("first delivery", m["first_delivery"]);
        note("first tip tapped", m["first_tip"]);
        note("first order expired", m["first_expiry"]);
        note("last purchase", m["last_purchase"]);
        // Takes the first entry as listed, so the purchases must be in time order.
        if (!m["purchases"].empty())
            note("first purchase", m["purchases"].front()["seconds"]);
        for (const auto& p : m["purchases"]) {
            // ToText pairs a purchase with its "affordable" moment by this text, so the keys of
            // m["affordable"] must be spelled the same way, as "district X" or "kind level 2".
            const std::string what = p["kind"] == "district" ? "district " + p["district"].get<std::string>()
                                                             : p["kind"].get<std::string>() + " level " +
                                                                   std::to_string(p["level"].get<int>());
            note(what + " bought", p["seconds"]);
        }
        for (auto it = m["affordable"].begin(); it != m["affordable"].end(); ++it)
            note(it.key() + " affordable", it.value());
    }
    struct Row {
        std::string name;
        size_t reached;
        nlohmann::ordered_json spread;
        // Kept as a number beside the JSON spread, where an infinite median is already null and
        // could not be compared.
        double median;
    };
    std::vector<Row> rows;
    for (auto& [name, list] : times) {
        list.resize(records.size(), kNever);
        const auto reached = static_cast<size_t>(
            std::count_if(list.begin(), list.end(), [](double t) { return std::isfinite(t); }));
        rows.push_back({name, reached, Spread(list), Percentile(list, 0.5)});
    }
    // Infinite medians compare equal and land at the end, those reached by more seeds first.
    // Remaining ties stay in name order, because the rows come out of a std::map and the sort is
    // stable.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.median != b.median)
            return a.median < b.median;
        return a.reached > b.reached;
    });
    s["milestones"] = nlohmann::ordered_json::array();
    for (const Row& row : rows) {
        nlohmann::ordered_json e;
        e["name"] = row.name;
        e["reached"] = row.reached;
        for (auto it = row.spread.begin(); it != row.spread.end(); ++it)
            e[it.key()] = it.value();
        s["milestones"].push_back(std::move(e));
    }

    // Purchases per kind and the run's totals.
    s["purchases"] = nlohmann::ordered_json::object();
    // The first record decides which kinds are listed, so the others must carry the same kinds in
    // their counts.
    if (!records.empty())
        for (auto it = records.front()["milestones"]["counts"].begin();
             it != records.front()["milestones"]["counts"].end(); ++it) {
            std::vector<double> counts;
            for (const auto& r : records)
                counts.push_back(Number(r["milestones"]["counts"][it.key()]));
            s["purchases"][it.key()] = Spread(counts);
        }
    s["totals"] = nlohmann::ordered_json::object();
    for (const char* key :
         {"orders_created", "delivered", "expired", "tips_tapped", "vehicles", "districts_open"}) {
        std::vector<double> values;
        for (const auto& r : records)
            values.push_back(Number(r["report"][key]));
        s["totals"][key] = Spread(values);
    }
    // Checks are summed over the seeds, not spread, so a single broken run still shows.
    int64_t violations = 0, warnings = 0, errors = 0;
    for (const auto& r : records) {
        violations += static_cast<int64_t>(r["report"]["violations"].size());
        warnings += static_cast<int64_t>(Number(r["report"]["log_warnings"]));
        errors += static_cast<int64_t>(Number(r["report"]["log_errors"]));
    }
    s["checks"] = {{"violations", violations}, {"log_warnings", warnings}, {"log_errors", errors}};

    // Curves: row by row, the seeds' values of each column.
    size_t rowCount = records.empty() ? 0 : std::numeric_limits<size_t>::max();
    for (const auto& r : records)
        rowCount = std::min(rowCount, r["curves"]["rows"].size());
    const auto& columns = Curves::Columns();
    nlohmann::ordered_json curves;
    // Times come from the first seed alone, which relies on the seeds sampling their rows at the
    // same moments.
    curves["seconds"] = nlohmann::ordered_json::array();
    for (size_t row = 0; row < rowCount; ++row)
        curves["seconds"].push_back(records.front()["curves"]["rows"][row][0]);
    curves["series"] = nlohmann::ordered_json::object();
    // Column 0 is the seconds. The cells of a row must stand in the order of Curves::Columns().
    for (size_t c = 1; c < columns.size(); ++c) {
        nlohmann::ordered_json series = {{"p10", nlohmann::ordered_json::array()},
                                         {"median", nlohmann::ordered_json::array()},
                                         {"p90", nlohmann::ordered_json::array()}};
        for (size_t row = 0; row < rowCount; ++row) {
            std::vector<double> values;
            for (const auto& r : records) {
                const auto& v = r["curves"]["rows"][row][c];
                // A missing cell is left out here, unlike an unreached milestone, so the
                // percentiles cover just the seeds that had a value. If none had, a null is still
                // pushed to keep the series as long as the seconds.
                if (v.is_number())
                    values.push_back(v.get<double>());
            }
            for (int i = 0; i < 3; ++i)
                series[kFractionNames[i]].push_back(values.empty()
                                                        ? nlohmann::ordered_json(nullptr)
                                                        : OrNull(Percentile(values, kFractions[i])));
        }
        curves["series"][columns[c]] = std::move(series);
    }
    s["curves"] = std::move(curves);
    return s;
}

std::string PacingSummary::CurvesCsv(const nlohmann::ordered_json& summary) {
    const auto& curves = summary["curves"];
    std::string out = "seconds";
    // Header and rows walk the series and the fractions in the same order, which is what lines the
    // columns up.
    for (auto it = curves["series"].begin(); it != curves["series"].end(); ++it)
        for (const char* f : kFractionNames)
            out += "," + it.key() + "_" + f;
    out += '\n';
    for (size_t row = 0; row < curves["seconds"].size(); ++row) {
        out += CsvNumber(curves["seconds"][row].get<double>());
        for (auto it = curves["series"].begin(); it != curves["series"].end(); ++it)
            for (const char* f : kFractionNames)
                out += "," + CsvNumber(Number(it.value()[f][row], std::nan("")));
        out += '\n';
    }
    return out;
}

std::string PacingSummary::ToText(const nlohmann::ordered_json& summary) {
    const size_t seeds = summary["seeds"].size();
    std::string out =
        "  milestones over " + std::to_string(seeds) + (seeds == 1 ? " seed" : " seeds") +
        " (game time m:ss: median (10th to 90th percentile); seeds that bought or reached it):\n";
    // One line per level and district, with its two moments; the others on their own.
    auto cut = [](const std::string& name, std::string_view suffix) {
        return name.size() > suffix.size() &&
                       name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0
                   ? name.substr(0, name.size() - suffix.size())
                   : std::string();
    };
    auto find = [&](const std::string& name) -> const nlohmann::ordered_json* {
        for (const auto& m : summary["milestones"])
            if (m["name"] == name)
                return &m;
        return nullptr;
    };
    // A missing milestone reads "never", while one that few seeds reached can read "never (5:00 to
    // never)".
    auto moment = [](const nlohmann::ordered_json* m) {
        return m ? SummaryClock((*m)["median"]) + " (" + SummaryClock((*m)["p10"]) + " to " +
                       SummaryClock((*m)["p90"]) + ")"
                 : std::string("never");
    };
    std::vector<std::string> shown;
    for (const auto& m : summary["milestones"]) {
        const std::string name = m["name"].get<std::string>();
        std::string item = cut(name, " affordable");
        if (item.empty())
            item = cut(name, " bought");
        // Both moments of an item share one line, placed where the first of them stands in the
        // sorted list; the second is skipped here.
        if (std::find(shown.begin(), shown.end(), item.empty() ? name : item) != shown.end())
            continue;
        shown.push_back(item.empty() ? name : item);
        char line[320];
        if (item.empty()) {
            // The width of 61 matches the other layout, 11 + 21 + 8 + 21 characters, so the seed
            // counts line up.
            std::snprintf(line, sizeof line, "    %-22s %-61s %zu of %zu\n", name.c_str(), moment(&m).c_str(),
                          m["reached"].get<size_t>(), seeds);
        } else {
            // The seed count on this line is of those that bought the item; it is 0 when none did,
            // even if some could afford it.
            const nlohmann::ordered_json* bought = find(item + " bought");
            std::snprintf(line, sizeof line, "    %-22s affordable %-21s bought %-21s %zu of %zu\n",
                          item.c_str(), moment(find(item + " affordable")).c_str(), moment(bought).c_str(),
                          bought ? (*bought)["reached"].get<size_t>() : size_t{0}, seeds);
        }
        out += line;
    }
    std::string purchases;
    for (auto it = summary["purchases"].begin(); it != summary["purchases"].end(); ++it)
        purchases +=
            (purchases.empty() ? "" : ", ") + it.key() + " " + CsvNumber(Number(it.value()["median"]));
    out += "  purchases (median): " + purchases + "\n";
    const auto& t = summary["totals"];
    out += "  delivered (median): " + CsvNumber(Number(t["delivered"]["median"])) +
           ", expired: " + CsvNumber(Number(t["expired"]["median"])) +
           ", tips tapped: " + CsvNumber(Number(t["tips_tapped"]["median"])) + "\n";
    const auto& c = summary["checks"];
    out += "  checks: " + std::to_string(c["violations"].get<int64_t>()) +
           " broken, log: " + std::to_string(c["log_warnings"].get<int64_t>()) + " warnings, " +
           std::to_string(c["log_errors"].get<int64_t>()) + " errors\n";
    return out;
}

}  // namespace Sim
