/*
 * Fixes the numbers that player upgrades start from: levels of 1, neutral multipliers, the first
 * eight prices and one configuration entry per upgrade kind. PlayerSharedState holds the levels,
 * while PlayerConfig must have InitBaseValue called before its prices and entries are read.
 */
#include <gtest/gtest.h>

#include "game/Core/Utils/NumberUtils.h"
#include "game/Map/Player/Config/PlayerConfig.h"
#include "game/Map/Player/Config/PlayerSharedState.h"

namespace {

using Olvan::Map::Player::PlayerConfig;
using Olvan::Map::Player::PlayerSharedState;
using Olvan::Map::UI::PlayerUpgradesType;

TEST(PlayerProgression, StartsAtLevelOneWithNeutralMultipliers) {
    const PlayerSharedState state;
    EXPECT_EQ(state.PlayerVehicleLevel, 1);
    EXPECT_EQ(state.PlayerSpeedLevel, 1);
    EXPECT_EQ(state.PlayerIncomeLevel, 1);
    EXPECT_EQ(state.SpeedMultiplier, 1.0f);
    EXPECT_EQ(state.IncomeMultiplier, 1.0f);
}

TEST(PlayerProgression, PriceTableOfTheStartingConfiguration) {
    PlayerConfig config;
    config.InitBaseValue();
    // Whole prices that grow by about a tenth per level, in line with the step of 0.1: 55, 61, 67.
    // Levels count from 1, so level 1 reads expected[0].
    const int32_t expected[] = {55, 61, 67, 73, 81, 89, 97, 107};
    for (int level = 1; level <= 8; ++level)
        EXPECT_EQ(Olvan::Core::Utils::NumberUtils::CalculatePrice(
                      config.baseUpgradePrice,
                      config.FindUpgrade(PlayerUpgradesType::VEHICLE)->pricePowerStep, level),
                  expected[level - 1])
            << "level " << level;
}

TEST(PlayerProgression, LevelsByKindAndNothingForAnUnknownKind) {
    PlayerSharedState state;
    EXPECT_EQ(state.AddPlayerLevel(PlayerUpgradesType::SPEED), 2);
    EXPECT_EQ(state.GetPlayerLevel(PlayerUpgradesType::SPEED), 2);
    EXPECT_EQ(state.GetPlayerLevel(PlayerUpgradesType::VEHICLE), 1);
    const auto unknown = static_cast<PlayerUpgradesType>(7);
    // An unknown kind reads as level 0, which no real kind starts with. Adding to it changes
    // nothing: the sum stays 1 + 1 + 2 = 4.
    EXPECT_EQ(state.GetPlayerLevel(unknown), 0);
    EXPECT_EQ(state.AddPlayerLevel(unknown), 0);
    EXPECT_EQ(state.PlayerVehicleLevel + state.PlayerIncomeLevel + state.PlayerSpeedLevel, 4);
}

TEST(PlayerProgression, InitBaseValueGivesOneStartingEntryPerKind) {
    PlayerConfig config;
    // An entry already present must be replaced, not kept beside the new ones: the size stays 3
    // and its 9.0 steps are gone.
    config.upgradeConfig.push_back({PlayerUpgradesType::SPEED, 9.0f, 9.0f});
    config.InitBaseValue();
    ASSERT_EQ(config.upgradeConfig.size(), 3u);
    const PlayerUpgradesType order[] = {PlayerUpgradesType::VEHICLE, PlayerUpgradesType::INCOME,
                                        PlayerUpgradesType::SPEED};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(config.upgradeConfig[i].type, order[i]);
        EXPECT_EQ(config.upgradeConfig[i].upgradeStep, 0.5f);
        EXPECT_EQ(config.upgradeConfig[i].pricePowerStep, 0.1f);
    }
}

}  // namespace
