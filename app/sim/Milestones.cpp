/*
 * Turns the stream of game events into a record of first moments, purchases and the times things
 * became affordable, and writes that record as JSON or text. OnEvent is the only way in; events
 * that move a balance or a price also make it ask the map what can be paid for now. The price of
 * an upgrade is taken from the request that came before it, so events must arrive in the order
 * they happened. Both outputs share Counts and leave the record unchanged.
 */
#include "app/sim/Milestones.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/sim/EventFacts.h"
#include "app/sim/MapProbe.h"
#include "game/Core/Score/GoodsType.h"

namespace Sim {

namespace {

// Keeps the first time reported, not the smallest, which is the earliest only while events come in
// time order.
void First(std::optional<double>& slot, double seconds) {
    if (!slot)
        slot = seconds;
}

// Both branches are wrapped because the conditional needs one common type.
nlohmann::ordered_json SecondsOrNull(const std::optional<double>& t) {
    return t ? nlohmann::ordered_json(*t) : nlohmann::ordered_json(nullptr);
}

// Minutes are not carried into hours and tenths are cut, not rounded: 125.78 gives 2:05.7, and
// 3725.5 gives 62:05.5.
std::string Clock(double seconds) {
    char text[32];
    const auto whole = static_cast<long long>(seconds);
    std::snprintf(text, sizeof text, "%lld:%02lld.%01d", whole / 60, whole % 60,
                  static_cast<int>((seconds - static_cast<double>(whole)) * 10.0));
    return text;
}

}  // namespace

void Milestones::OnEvent(double seconds, const EventFacts& facts, const MapProbe& map) {
    using Kind = EventFacts::Kind;
    switch (facts.kind) {
        case Kind::Delivery:
            First(_firstDelivery, seconds);
            break;
        case Kind::Expiry:
            First(_firstExpiry, seconds);
            break;
        case Kind::Tip:
            First(_firstTip, seconds);
            break;
        case Kind::Upgraded:
            // Without the upgrade kind there is nothing to name the purchase by, so none is
            // recorded, but affordability is still checked below.
            if (facts.upgrade) {
                Purchase p;
                p.seconds = seconds;
                p.kind = std::string(Olvan::Map::UI::PlayerUpgradesTypeName(*facts.upgrade));
                p.level = facts.level;
                p.what = p.kind + " level " + std::to_string(p.level);
                // The price paid is the one this level had; the facts carry the next one.
                p.price = _lastAsked.value_or(Olvan::Core::Score::GoodsRewardVO{});
                p.balanceAfter = facts.balanceAfter;
                _purchases.push_back(std::move(p));
            }
            // The purchase changed both the balance and the price being asked, and what is left
            // may already cover the next level.
            NoteAffordable(seconds, map);
            break;
        case Kind::UpgradeRequest:
            // Held for the Upgraded event that follows; a newer request replaces it. A request
            // without an amount empties it, and the purchase then gets a default price.
            _lastAsked = facts.amount;
            break;
        case Kind::DistrictBought:
            // Both values are dereferenced below, so both must be present. Unlike an upgrade, this
            // event carries the price paid, and level stays 0.
            if (facts.district && facts.amount) {
                Purchase p;
                p.seconds = seconds;
                p.kind = "district";
                p.district = DistrictName(*facts.district);
                p.what = "district " + p.district;
                p.price = *facts.amount;
                p.balanceAfter = facts.balanceAfter;
                _purchases.push_back(std::move(p));
            }
            NoteAffordable(seconds, map);
            break;
        case Kind::BalanceChanged:
            NoteAffordable(seconds, map);
            break;
        default:
            break;
    }
}

// Keys name the level to be bought: with VEHICLE at level 1 the key is "VEHICLE level 2".
// try_emplace leaves an existing key alone, so the first time stands even if the balance later
// drops and recovers. A balance exactly equal to the price counts as enough.
void Milestones::NoteAffordable(double seconds, const MapProbe& map) {
    for (auto type : MapProbe::kUpgrades) {
        const auto price = map.NextPrice(type);
        if (price && map.Balance(price->type) >= price->value)
            _affordable.try_emplace(std::string(Olvan::Map::UI::PlayerUpgradesTypeName(type)) + " level " +
                                        std::to_string(map.Level(type) + 1),
                                    seconds);
    }
    for (const auto& closed : map.ClosedDistricts())
        if (map.Balance(closed.price.type) >= closed.price.value)
            _affordable.try_emplace("district " + DistrictName(closed.type), seconds);
}

// The kinds are entered at zero first, which fixes their order and keeps unbought ones visible.
// Matching is by text, so these names must equal those OnEvent stores. Two VEHICLE purchases and
// one district give VEHICLE 2, INCOME 0, SPEED 0, district 1.
std::vector<std::pair<std::string, int64_t>> Milestones::Counts() const {
    std::vector<std::pair<std::string, int64_t>> counts;
    for (auto type : MapProbe::kUpgrades)
        counts.emplace_back(std::string(Olvan::Map::UI::PlayerUpgradesTypeName(type)), 0);
    counts.emplace_back("district", 0);
    for (const Purchase& p : _purchases)
        for (auto& [kind, n] : counts)
            if (kind == p.kind)
                ++n;
    return counts;
}

// ordered_json keeps insertion order, so the order of these assignments is the order of the keys
// in the output.
nlohmann::ordered_json Milestones::ToJson() const {
    nlohmann::ordered_json j;
    j["first_delivery"] = SecondsOrNull(_firstDelivery);
    j["first_tip"] = SecondsOrNull(_firstTip);
    j["first_expiry"] = SecondsOrNull(_firstExpiry);
    // Purchases are appended as their events arrive, so the last element is the latest one.
    j["last_purchase"] = _purchases.empty() ? nlohmann::ordered_json(nullptr)
                                            : nlohmann::ordered_json(_purchases.back().seconds);
    // Created up front so that a run without purchases shows an empty array instead of lacking the
    // key.
    j["purchases"] = nlohmann::ordered_json::array();
    for (const Purchase& p : _purchases) {
        nlohmann::ordered_json e;
        e["seconds"] = p.seconds;
        e["kind"] = p.kind;
        // An entry has either a district name or a level, depending on its kind; readers must look
        // at the kind first.
        if (p.kind == "district")
            e["district"] = p.district;
        else
            e["level"] = p.level;
        e["price"] = p.price.value;
        e["currency"] = std::string(Olvan::Core::Score::GoodsTypeName(p.price.type));
        e["balance_after"] = p.balanceAfter;
        j["purchases"].push_back(std::move(e));
    }
    j["affordable"] = nlohmann::ordered_json::object();
    // The map sorts its keys as text, so "level 10" comes before "level 2"; the order here is not
    // the order in time.
    for (const auto& [what, t] : _affordable)
        j["affordable"][what] = t;
    j["counts"] = nlohmann::ordered_json::object();
    for (const auto& [kind, n] : Counts())
        j["counts"][kind] = n;
    return j;
}

std::string Milestones::ToText() const {
    auto at = [](const std::optional<double>& t) { return t ? Clock(*t) : std::string("never"); };
    std::string out = "  milestones (game time m:ss): first delivery " + at(_firstDelivery) + ", first tip " +
                      at(_firstTip) + ", first order expired " + at(_firstExpiry) + ", last purchase " +
                      (_purchases.empty() ? std::string("never") : Clock(_purchases.back().seconds)) + "\n";
    std::string counts;
    // The separator is added only once something is there, so the list has no leading comma.
    for (const auto& [kind, n] : Counts())
        counts += (counts.empty() ? "" : ", ") + kind + " " + std::to_string(n);
    out += "  purchases: " + counts + "\n";
    for (const Purchase& p : _purchases)
        out += "    " + Clock(p.seconds) + " " + p.what + " for " + std::to_string(p.price.value) + " " +
               std::string(Olvan::Core::Score::GoodsTypeName(p.price.type)) + ", balance after " +
               std::to_string(p.balanceAfter) + "\n";
    return out;
}

}  // namespace Sim
