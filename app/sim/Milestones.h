#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/Core/Score/GoodsRewardVO.h"

namespace Sim {

struct EventFacts;
class MapProbe;

// The moments that shape a player's first hour, in game seconds since the world map closed:
// the first delivery, tip and expired order; every purchase with its price and the balance it
// left; the first moment each next upgrade level and each closed district could be paid for;
// the last purchase. Names are the game's own: "VEHICLE level 2", "district SECOND".
class Milestones {
  public:
    struct Purchase {
        double seconds = 0.0;
        std::string kind;      // "VEHICLE", "INCOME", "SPEED" or "district"
        std::string what;      // "VEHICLE level 2" or "district SECOND"
        int32_t level = 0;     // the level bought; 0 for a district
        std::string district;  // "SECOND" for a district, else empty
        Olvan::Core::Score::GoodsRewardVO price;
        int64_t balanceAfter = 0;
    };

    // Every event, with the game time of its frame. When the balance or a price moved, notes
    // what became affordable at once: a sensible player may spend it within the same frame.
    void OnEvent(double seconds, const EventFacts& facts, const MapProbe& map);

    std::optional<double> firstDelivery() const { return _firstDelivery; }
    std::optional<double> firstExpiry() const { return _firstExpiry; }
    std::optional<double> firstTip() const { return _firstTip; }
    const std::vector<Purchase>& purchases() const { return _purchases; }
    // "VEHICLE level 2" -> when the balance first covered it.
    const std::map<std::string, double>& affordable() const { return _affordable; }
    // Purchases per kind, every kind listed ("district" included), zero when never bought.
    std::vector<std::pair<std::string, int64_t>> Counts() const;

    nlohmann::ordered_json ToJson() const;
    // A few lines for a person.
    std::string ToText() const;

  private:
    void NoteAffordable(double seconds, const MapProbe& map);

    std::optional<double> _firstDelivery, _firstExpiry, _firstTip;
    std::vector<Purchase> _purchases;
    std::map<std::string, double> _affordable;
    std::optional<Olvan::Core::Score::GoodsRewardVO> _lastAsked;
};

}  // namespace Sim
