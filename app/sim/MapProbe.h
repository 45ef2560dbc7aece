#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Core/Ref.h"
#include "game/Core/Score/GoodsRewardVO.h"
#include "game/Core/Score/GoodsType.h"
#include "game/Map/Districts/DistrictType.h"
#include "game/Map/UI/PlayerUpgradesType.h"

namespace DI {
class Container;
}
namespace Engine {
class PoolBase;
class Runtime;
class Scene;
}  // namespace Engine
namespace Olvan::Core::Score {
class ScoreController;
}
namespace Olvan::Map::Agent {
class AgentsManager;
}
namespace Olvan::Map::Districts {
class DistrictManager;
}
namespace Olvan::Map::Path {
class PathLinesManager;
}
namespace Olvan::Map::Player {
class PlayerConfig;
class PlayerSharedState;
}  // namespace Olvan::Map::Player
namespace Olvan::Map::Task {
class TaskGlobalManager;
class TaskStorage;
}  // namespace Olvan::Map::Task
namespace Olvan::Map::Tips {
class TipsManager;
}
namespace Olvan::Map::UI {
class MapBottomUI;
}

namespace Sim {

// Read-only access to the running map scene's state, for the invariants, the report and the
// autoplayer. The services are looked up once; scene components are held by handle, so a
// part that went away reads as absent instead of dangling.
class MapProbe {
  public:
    static constexpr std::array<Olvan::Core::Score::GoodsType, 2> kGoods = {
        Olvan::Core::Score::GoodsType::STANDART_CURRENCY, Olvan::Core::Score::GoodsType::PREMIUM_CURRENCY};
    static constexpr std::array<Olvan::Map::UI::PlayerUpgradesType, 3> kUpgrades = {
        Olvan::Map::UI::PlayerUpgradesType::VEHICLE, Olvan::Map::UI::PlayerUpgradesType::INCOME,
        Olvan::Map::UI::PlayerUpgradesType::SPEED};

    struct Pool {
        std::string name;
        const Engine::PoolBase* pool = nullptr;
        // Its items stay handed out for as long as the player leaves them (tips wait on the
        // map until tapped, with no limit on how many), so it is bounded by the most ever out.
        bool itemsWaitForPlayer = false;
    };

    MapProbe() = default;
    // Null services stay null: every reader below copes with a part that is missing.
    void Attach(DI::Container& container, Engine::Scene& scene);

    Olvan::Map::Task::TaskStorage* tasks() const { return _tasks; }
    Olvan::Map::Agent::AgentsManager* agents() const { return _agents.Get(); }
    Olvan::Core::Score::ScoreController* score() const { return _score.Get(); }
    Olvan::Map::Player::PlayerSharedState* player() const { return _player; }
    Olvan::Map::Path::PathLinesManager* lines() const { return _lines.Get(); }
    Olvan::Map::Tips::TipsManager* tips() const { return _tips.Get(); }
    Olvan::Map::Districts::DistrictManager* districts() const { return _districts.Get(); }
    Olvan::Map::UI::MapBottomUI* upgradeBar() const { return _upgradeBar.Get(); }
    Olvan::Map::Task::TaskGlobalManager* taskManager() const { return _taskManager.Get(); }
    const Olvan::Map::Player::PlayerConfig* playerConfig() const { return _playerConfig; }
    const std::vector<Pool>& pools() const { return _pools; }

    int Vehicles() const;
    int DistrictsOpen() const;
    int64_t Balance(Olvan::Core::Score::GoodsType type) const;
    int Level(Olvan::Map::UI::PlayerUpgradesType type) const;
    // What the next level of that kind costs, from the designers' price rule and the level
    // now (the bar's own label catches up only after the purchase's handlers ran), in the
    // currency its button asks for; none without a configuration entry.
    std::optional<Olvan::Core::Score::GoodsRewardVO> NextPrice(Olvan::Map::UI::PlayerUpgradesType type) const;
    // Orders on the map that no vehicle has taken yet.
    int OrdersWaiting() const;
    struct ClosedDistrict {
        Olvan::Map::Districts::DistrictType type;
        Olvan::Core::Score::GoodsRewardVO price;
    };
    // The districts whose purchase button still offers them, in the buttons' order.
    std::vector<ClosedDistrict> ClosedDistricts() const;

  private:
    Olvan::Map::Task::TaskStorage* _tasks = nullptr;
    Olvan::Map::Player::PlayerSharedState* _player = nullptr;
    const Olvan::Map::Player::PlayerConfig* _playerConfig = nullptr;
    Engine::Ref<Olvan::Map::Task::TaskGlobalManager> _taskManager;
    Engine::Ref<Olvan::Map::Agent::AgentsManager> _agents;
    Engine::Ref<Olvan::Core::Score::ScoreController> _score;
    Engine::Ref<Olvan::Map::Path::PathLinesManager> _lines;
    Engine::Ref<Olvan::Map::Tips::TipsManager> _tips;
    Engine::Ref<Olvan::Map::Districts::DistrictManager> _districts;
    Engine::Ref<Olvan::Map::UI::MapBottomUI> _upgradeBar;
    std::vector<Pool> _pools;
};

}  // namespace Sim
