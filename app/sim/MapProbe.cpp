/*
 * Looks up the map scene's services and components once in Attach, then answers each question from
 * whatever was found. Services and pools come from the container, while the district manager and
 * the upgrade bar come from a walk over the scene's roots. The readers fetch handle-held parts
 * anew on each call and fall back to zero, an empty list or no value when a part is absent. Until
 * Attach has run, everything reads as absent.
 */
#include "app/sim/MapProbe.h"

#include "engine/Core/GameObject.h"
#include "engine/Core/Scene.h"
#include "engine/DI/Container.h"
#include "game/Core/Fx/FloatingMessageFXPool.h"
#include "game/Core/Fx/LevelUpFXPool.h"
#include "game/Core/Fx/MoneyExplosionFXPool.h"
#include "game/Core/Fx/MoneySpreadFXPool.h"
#include "game/Core/SFX/PooledAudioComponent.h"
#include "game/Core/Score/ScoreController.h"
#include "game/Core/Utils/NumberUtils.h"
#include "game/Map/Agent/AgentsManager.h"
#include "game/Map/Districts/DistrictAreaManager.h"
#include "game/Map/Districts/DistrictButtonController.h"
#include "game/Map/Districts/DistrictButtonManager.h"
#include "game/Map/Districts/DistrictManager.h"
#include "game/Map/Path/PathLinesManager.h"
#include "game/Map/Player/Config/PlayerConfig.h"
#include "game/Map/Player/Config/PlayerSharedState.h"
#include "game/Map/Storages/TaskStorage.h"
#include "game/Map/TaskFXs/TaskProgressFXPool.h"
#include "game/Map/Tasks/TaskGlobalManager.h"
#include "game/Map/Tips/TipsControllerPool.h"
#include "game/Map/Tips/TipsManager.h"
#include "game/Map/UI/MapBottomUI.h"

namespace Sim {

namespace {

// The first root with a match wins, in the order the scene lists its roots; null means no root had
// one.
template <class T>
T* FindInScene(Engine::Scene& scene) {
    for (Engine::GameObject* root : scene.GetRootGameObjects())
        if (T* found = root->GetComponentInChildren<T>(true))
            return found;
    return nullptr;
}

// A pool the container cannot resolve is left out instead of being listed as null, so listed
// pointers are usable but a pool's position in the list is not fixed.
template <class TPool>
void AddPool(std::vector<MapProbe::Pool>& pools, DI::Container& container, const char* name,
             bool itemsWaitForPlayer = false) {
    if (auto* pool = container.TryResolve<TPool>())
        pools.push_back({name, pool, itemsWaitForPlayer});
}

}  // namespace

// May be called again for another scene, since each field is overwritten. The task storage, player
// state, player configuration and pools are kept as plain pointers, so their owners must outlive
// the use of this probe or Attach must run again.
void MapProbe::Attach(DI::Container& container, Engine::Scene& scene) {
    _tasks = container.TryResolve<Olvan::Map::Task::TaskStorage>();
    _player = container.TryResolve<Olvan::Map::Player::PlayerSharedState>();
    _playerConfig = container.TryResolve<Olvan::Map::Player::PlayerConfig>();
    _taskManager = container.TryResolve<Olvan::Map::Task::TaskGlobalManager>();
    _agents = container.TryResolve<Olvan::Map::Agent::AgentsManager>();
    _score = container.TryResolve<Olvan::Core::Score::ScoreController>();
    _lines = container.TryResolve<Olvan::Map::Path::PathLinesManager>();
    _tips = container.TryResolve<Olvan::Map::Tips::TipsManager>();
    _districts = FindInScene<Olvan::Map::Districts::DistrictManager>(scene);
    _upgradeBar = FindInScene<Olvan::Map::UI::MapBottomUI>(scene);

    // Without this, a second Attach would list the pools twice and keep pointers from the earlier
    // container.
    _pools.clear();
    AddPool<Olvan::Core::Fx::FloatingMessageFXPool>(_pools, container, "FloatingMessageFXPool");
    AddPool<Olvan::Core::Fx::MoneySpreadFXPool>(_pools, container, "MoneySpreadFXPool");
    AddPool<Olvan::Core::Fx::MoneyExplosionFXPool>(_pools, container, "MoneyExplosionFXPool");
    AddPool<Olvan::Core::Fx::LevelUpFXPool>(_pools, container, "LevelUpFXPool");
    AddPool<Olvan::Map::Task::TaskProgressFXPool>(_pools, container, "TaskProgressFXPool");
    AddPool<Olvan::Map::Tips::TipsControllerPool>(_pools, container, "TipsControllerPool", true);
    AddPool<Olvan::Core::SFX::PooledAudioComponent::Pool>(_pools, container, "PooledAudioComponent.Pool");
}

// Empty slots in the fleet list are skipped: three slots with one empty give 2.
int MapProbe::Vehicles() const {
    int n = 0;
    if (auto* manager = agents())
        for (const auto& agent : manager->agents())
            if (agent)
                ++n;
    return n;
}

// Either manager may be absent, and both cases give 0. An entry counts only when its district
// exists and is active.
int MapProbe::DistrictsOpen() const {
    auto* manager = districts();
    auto* areas = manager ? manager->areaManager() : nullptr;
    if (!areas)
        return 0;
    int n = 0;
    for (const auto& [type, district] : areas->districts())
        if (district && district->IsActive())
            ++n;
    return n;
}

// A missing score controller reads as 0, the same as an empty balance.
int64_t MapProbe::Balance(Olvan::Core::Score::GoodsType type) const {
    auto* wallet = score();
    return wallet ? wallet->GetGoods(type) : 0;
}

int MapProbe::Level(Olvan::Map::UI::PlayerUpgradesType type) const {
    return _player ? _player->GetPlayerLevel(type) : 0;
}

// Gives the price of going from the present level to the next one, so at level 3 it is what level
// 4 costs.
std::optional<Olvan::Core::Score::GoodsRewardVO> MapProbe::NextPrice(
    Olvan::Map::UI::PlayerUpgradesType type) const {
    using Olvan::Map::UI::PlayerUpgradesType;
    // A missing configuration also leaves the entry null, so past the return below _playerConfig
    // is known to be set and can be dereferenced for the price.
    const auto* entry = _playerConfig ? _playerConfig->FindUpgrade(type) : nullptr;
    if (!entry)
        return std::nullopt;
    Olvan::Core::Score::GoodsRewardVO price;
    // Only the currency comes from the bar. With no bar or no live button, the price keeps the
    // default type of GoodsRewardVO.
    if (auto* bar = upgradeBar()) {
        // Any kind other than VEHICLE and INCOME ends at the speed button, so a new kind needs its
        // own branch here.
        const auto& ref = type == PlayerUpgradesType::VEHICLE  ? bar->vehicleButton
                          : type == PlayerUpgradesType::INCOME ? bar->incomeButton
                                                               : bar->speedUpButton;
        if (auto* button = ref.Get())
            price.type = button->PlayerUpgradeData().price.type;
    }
    price.value = Olvan::Core::Utils::NumberUtils::CalculatePrice(_playerConfig->baseUpgradePrice,
                                                                  entry->pricePowerStep, Level(type));
    return price;
}

int MapProbe::OrdersWaiting() const {
    return _tasks ? static_cast<int>(_tasks->availableTasks().size()) : 0;
}

// Goes by the buttons, not by the districts' own state: a button that is gone or marked removed
// drops its district from the list.
std::vector<MapProbe::ClosedDistrict> MapProbe::ClosedDistricts() const {
    std::vector<ClosedDistrict> closed;
    auto* manager = districts();
    auto* buttons = manager ? manager->buttonManager() : nullptr;
    if (!buttons)
        return closed;
    for (const auto& ref : buttons->buttons())
        if (auto* button = ref.Get(); button && !button->removed())
            closed.push_back({button->Type(), button->Price()});
    return closed;
}

}  // namespace Sim
