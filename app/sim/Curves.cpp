/*
 * Turns bus events and the map's state into a table of samples, one row per sample time. Events
 * add to running totals; once a frame reaches the next sample time, a row joins those totals with
 * values read from the map at that moment, and the totals start again from zero. The rows can then
 * be written as CSV or JSON, with a gap where a value does not exist. A frame's events have to
 * come in before its AfterFrame call, or they count towards a later row.
 */
#include "app/sim/Curves.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/sim/EventFacts.h"
#include "app/sim/MapProbe.h"
#include "game/Core/Score/GoodsType.h"

namespace Sim {

namespace {

// The order here is the order in which Sample pushes its values, so a column added, moved or
// dropped in one has to change in the other too.
std::vector<std::string> MakeCurveColumns() {
    std::vector<std::string> c = {"seconds"};
    for (auto type : MapProbe::kGoods)
        c.push_back("balance_" + std::string(Olvan::Core::Score::GoodsTypeName(type)));
    for (auto type : MapProbe::kGoods)
        c.push_back("income_" + std::string(Olvan::Core::Score::GoodsTypeName(type)));
    for (const char* name : {"deliveries", "expiries", "tips_tapped", "vehicles"})
        c.emplace_back(name);
    for (auto type : MapProbe::kUpgrades)
        c.push_back("level_" + std::string(Olvan::Map::UI::PlayerUpgradesTypeName(type)));
    for (auto type : MapProbe::kUpgrades)
        c.push_back("price_" + std::string(Olvan::Map::UI::PlayerUpgradesTypeName(type)));
    c.emplace_back("districts_open");
    c.emplace_back("orders_waiting");
    return c;
}

}  // namespace

std::string CsvNumber(double value) {
    if (!std::isfinite(value))
        return "";
    char text[48];
    // So 12.0 prints as 12 and 2.5 as 2.5, while a whole number of 1e15 takes the short form and
    // prints as 1e+15.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        std::snprintf(text, sizeof text, "%.0f", value);
    else
        std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

const std::vector<std::string>& Curves::Columns() {
    static const std::vector<std::string> columns = MakeCurveColumns();
    return columns;
}

void Curves::OnEvent(const EventFacts& facts) {
    using Kind = EventFacts::Kind;
    if ((facts.kind == Kind::Delivery || facts.kind == Kind::Tip) && facts.amount) {
        // Slot 0 is the first currency in kGoods and slot 1 takes whatever else was paid, matching
        // the two income values Sample pushes.
        const auto slot = static_cast<size_t>(facts.amount->type == MapProbe::kGoods[0] ? 0 : 1);
        _income[slot] += facts.amount->value;
    }
    if (facts.kind == Kind::Delivery)
        ++_deliveries;
    else if (facts.kind == Kind::Expiry)
        ++_expiries;
    else if (facts.kind == Kind::Tip)
        ++_tips;
}

void Curves::AfterFrame(double seconds, const MapProbe& map) {
    // The scene sets its starting balances and vehicles in its first frame: the first row
    // shows them, at time 0.
    if (_rows.empty())
        Sample(0.0, map);
    // Sample times are whole multiples of the period, so every seed's rows line up; a frame
    // step longer than the period takes one row per frame, at the last multiple it reached.
    const double next = static_cast<double>(_taken + 1) * _period;
    if (seconds + 1e-9 < next)
        return;
    // With a period of 5 and _taken at 1, a frame at 17 is past the next time, 10, and jumps to
    // multiple 3: one row stamped 15, and none for 10.
    _taken = static_cast<int64_t>(std::floor((seconds + 1e-9) / _period));
    // Rounding to six decimals drops the product's binary noise: 3 times 0.1 is stamped 0.3.
    Sample(std::round(static_cast<double>(_taken) * _period * 1e6) / 1e6, map);
}

void Curves::Sample(double seconds, const MapProbe& map) {
    std::vector<double> row;
    row.reserve(Columns().size());
    row.push_back(seconds);
    for (auto type : MapProbe::kGoods)
        row.push_back(static_cast<double>(map.Balance(type)));
    row.push_back(_income[0]);
    row.push_back(_income[1]);
    row.push_back(static_cast<double>(_deliveries));
    row.push_back(static_cast<double>(_expiries));
    row.push_back(static_cast<double>(_tips));
    row.push_back(map.Vehicles());
    for (auto type : MapProbe::kUpgrades)
        row.push_back(map.Level(type));
    for (auto type : MapProbe::kUpgrades) {
        const auto price = map.NextPrice(type);
        // NaN marks an upgrade without a next price; it keeps the row's width and comes out as an
        // empty CSV cell or a JSON null.
        row.push_back(price ? price->value : std::nan(""));
    }
    row.push_back(map.DistrictsOpen());
    row.push_back(map.OrdersWaiting());
    _rows.push_back(std::move(row));
    _income[0] = _income[1] = 0.0;
    _deliveries = _expiries = _tips = 0;
}

std::string Curves::ToCsv() const {
    std::string out;
    for (const std::string& c : Columns())
        out += (out.empty() ? "" : ",") + c;
    out += '\n';
    for (const auto& row : _rows) {
        for (size_t i = 0; i < row.size(); ++i)
            out += (i ? "," : "") + CsvNumber(row[i]);
        out += '\n';
    }
    return out;
}

nlohmann::ordered_json Curves::ToJson() const {
    nlohmann::ordered_json j;
    j["columns"] = Columns();
    j["rows"] = nlohmann::ordered_json::array();
    for (const auto& row : _rows) {
        nlohmann::ordered_json r = nlohmann::ordered_json::array();
        for (double v : row)
            r.push_back(std::isfinite(v) ? nlohmann::ordered_json(v) : nlohmann::ordered_json(nullptr));
        j["rows"].push_back(std::move(r));
    }
    return j;
}

}  // namespace Sim
