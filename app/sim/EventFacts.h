#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/Core/Score/GoodsRewardVO.h"
#include "game/Map/Districts/DistrictType.h"
#include "game/Map/UI/PlayerUpgradesType.h"

namespace Engine {
class Object;
}
namespace Olvan::Core::Events {
class EventArgs;
}
namespace Olvan::Core::Score {
class ScoreController;
}

namespace Sim {

class MapProbe;

// What one event of the map scene's bus meant in money and progress: the order's pay, the
// tip's reward, the price asked, the level reached, the district bought, the balances after.
// The bus shows an event before any handler runs, so the amounts are worked out the way the
// handlers will: a delivery's pay by the rule that pays it, a district's balance after as the
// balance less its price.
struct EventFacts {
    enum class Kind {
        Other,
        OrderCreated,
        Delivery,  // amount: the pay
        Expiry,
        Tip,             // amount: the reward
        UpgradeRequest,  // upgrade, amount: the price asked
        Upgraded,        // upgrade, level: the new one, amount: the next level's price
        DistrictBought,  // district, amount: its price, balanceAfter
        BalanceChanged,  // wallet
    };
    Kind kind = Kind::Other;
    std::optional<Olvan::Core::Score::GoodsRewardVO> amount;
    std::optional<Olvan::Map::UI::PlayerUpgradesType> upgrade;
    int32_t level = 0;
    std::optional<Olvan::Map::Districts::DistrictType> district;
    int64_t balanceAfter = 0;  // in the amount's currency, for purchases
    // The wallet whose balances changed: its balances after, read while the event lasts.
    const Olvan::Core::Score::ScoreController* wallet = nullptr;
};

// Reads the facts of each event as it is published. Holds the one thing the bus does not
// say: which upgrade the request just before "PlayerUpgraded" asked for.
class EventReader {
  public:
    // Null until the map scene is up: events of its start carry what their senders hold.
    void Attach(const MapProbe* map) { _map = map; }
    EventFacts Read(std::string_view name, const Olvan::Core::Events::EventArgs* args,
                    Engine::Object* sender);

    // The facts as the event log's trailing words ("paid 12 STANDART_CURRENCY"); empty when
    // the event carries none.
    static std::string Describe(const EventFacts& facts);

  private:
    const MapProbe* _map = nullptr;
    std::optional<Olvan::Map::UI::PlayerUpgradesType> _requested;
};

// "SECOND", or "DistrictType(7)" for a value outside the enumeration.
std::string DistrictName(Olvan::Map::Districts::DistrictType type);

}  // namespace Sim
