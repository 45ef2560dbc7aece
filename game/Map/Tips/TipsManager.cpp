/*
 * Decides whether a tip appears, then waits, draws a reward by weight and spawns the tip at a
 * random point around the centre. The chance is rolled before the wait, so a failed roll starts no
 * routine. Without a config nothing happens; without a pool the draw is made but no tip is
 * spawned.
 */
#include "game/Map/Tips/TipsManager.h"

#include "engine/DI/Container.h"
#include "engine/Log/Log.h"
#include "engine/Routines/RoutineHandle.h"
#include "engine/Routines/WaitForSeconds.h"
#include "game/Configs/Tips/TipsConfig.h"
#include "game/Core/Utils/RandomUtils.h"
#include "game/Map/Tips/TipsControllerPool.h"

namespace Olvan::Map::Tips {

using Core::Utils::RandomUtils;

void TipsManager::Inject(DI::Container& container) {
    _config = container.TryResolve<Configs::TipsConfig>();
    _controllerPool = container.TryResolve<TipsControllerPool>();
}

void TipsManager::TryGenerateTip(const Engine::Vector3& center) {
    if (!_config)
        return;
    if (RandomUtils::GetRandomChance(_config->probability))
        StartRoutine(GenerateTips(center));
}

// The centre is taken by value: a reference could dangle once the routine has waited and the
// caller has returned.
Engine::Routine TipsManager::GenerateTips(Engine::Vector3 center) {
    // The config is the scene's and outlives this routine, which dies with the manager.
    const Configs::TipsConfig& config = *_config;
    co_await Engine::WaitForSeconds{RandomUtils::Random(config.timeSpawnRange)};
    const Configs::TipsRandomItemConfig* item = RandomUtils::RandomWeight(config.actionList);
    if (!item) {
        Engine::Log::Error("TipsManager: the tips list has no reward to draw; no tip appears");
        co_return;
    }
    const Engine::Vector3 position = RandomUtils::RandomPointInCircle(center, config.spawnRadius);
    if (_controllerPool)
        _controllerPool->Spawn(position, transform(), CreateTipsData(*item));
}

VO::TipsViewVO TipsManager::CreateTipsData(const Configs::TipsRandomItemConfig& item) {
    return VO::TipsViewVO(Core::Score::GoodsRewardVO(item.Type(), item.value), item.multiplier,
                          item.usePriceMultiplier);
}

void TipsManager::OnDestroy() {
    // Ends the delays still running, so that none wakes up to use this object's transform as a
    // parent.
    StopAllRoutines();
}

}  // namespace Olvan::Map::Tips
