/*
 * Checks the player's two records: the shared state with a level per upgrade kind, and the
 * configuration with an entry of steps per kind. The state is driven through its own calls. The
 * configuration is tried with its starting values, with a JSON document full of mistakes, and as
 * shipped. None of this needs a scene, so the tests share nothing and each makes its own records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Log/Log.h"
#include "game/Map/Player/Config/PlayerConfig.h"
#include "game/Map/Player/Config/PlayerSharedState.h"

using Olvan::Map::Player::PlayerConfig;
using Olvan::Map::Player::PlayerSharedState;
using Olvan::Map::UI::PlayerUpgradesType;

namespace {

TEST(AgentPlayerRecordsTest, SharedStateStartsAtOneAndIgnoresUnknownKinds) {
    PlayerSharedState s;
    EXPECT_EQ(s.SpeedMultiplier, 1.0f);
    EXPECT_EQ(s.IncomeMultiplier, 1.0f);
    for (auto kind : {PlayerUpgradesType::VEHICLE, PlayerUpgradesType::INCOME, PlayerUpgradesType::SPEED})
        EXPECT_EQ(s.GetPlayerLevel(kind), 1);
    EXPECT_EQ(s.AddPlayerLevel(PlayerUpgradesType::SPEED), 2);
    EXPECT_EQ(s.PlayerSpeedLevel, 2);
    // A value outside the three kinds above. Reading it answers 0, and adding to it must leave the
    // real levels alone: 1 + 1 + 2 = 4 in the sum below.
    const auto unknown = static_cast<PlayerUpgradesType>(7);
    EXPECT_EQ(s.GetPlayerLevel(unknown), 0);
    EXPECT_EQ(s.AddPlayerLevel(unknown), 0);
    EXPECT_EQ(s.PlayerVehicleLevel + s.PlayerIncomeLevel + s.PlayerSpeedLevel, 4);
}

TEST(AgentPlayerRecordsTest, InitBaseValueGivesOneStartingEntryPerKindInOrder) {
    PlayerConfig c;
    // This entry must vanish: InitBaseValue replaces the list, so the size is 3 and not 4, and no
    // step of 9 survives.
    c.upgradeConfig.push_back({PlayerUpgradesType::SPEED, 9.0f, 9.0f});
    c.InitBaseValue();
    ASSERT_EQ(c.upgradeConfig.size(), 3u);
    const PlayerUpgradesType order[] = {PlayerUpgradesType::VEHICLE, PlayerUpgradesType::INCOME,
                                        PlayerUpgradesType::SPEED};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(c.upgradeConfig[i].type, order[i]);
        EXPECT_EQ(c.upgradeConfig[i].upgradeStep, 0.5f);
        EXPECT_EQ(c.upgradeConfig[i].pricePowerStep, 0.1f);
    }
}

TEST(AgentPlayerRecordsTest, LoaderReportsEachProblemAndKeepsEveryKindPurchasable) {
    const auto doc = nlohmann::json::parse(R"({
      "upgradeConfig": [
        {"type": "SPEED", "upgradeStep": 0.25, "pricePowerStep": 0.3},
        {"type": "WINGS", "upgradeStep": 1},
        {"type": "VEHICLE", "upgradeStep": "lots"},
        {"type": "SPEED", "upgradeStep": 5}
      ],
      "baseUpgradePrice": -5,
      "agentLevelTrailActivate": 3
    })");
    const PlayerConfig::LoadResult r = PlayerConfig::Parse(doc, "Player.json");
    // The whole list is compared, so order counts: the price comes first although the document has
    // it after the entries. The VEHICLE entry with the bad step still counts as an entry, so
    // INCOME alone is missing, and the repeated SPEED passes without a message.
    EXPECT_EQ(r.errors, (std::vector<std::string>{
                            "Player.json: baseUpgradePrice: must be a whole number from 1 to 1000000",
                            "Player.json: upgradeConfig[1].type: must be one of VEHICLE, INCOME, SPEED",
                            "Player.json: upgradeConfig[2].upgradeStep: must be a finite number",
                            "Player.json: upgradeConfig: no entry for INCOME; using step 0.5, price step 0.1",
                        }));
    // A price out of range falls back to 50; it is not clamped to 1.
    EXPECT_EQ(r.config.baseUpgradePrice, 50);
    EXPECT_EQ(r.config.agentLevelTrailActivate, 3);
    ASSERT_NE(r.config.FindUpgrade(PlayerUpgradesType::SPEED), nullptr);
    EXPECT_EQ(r.config.FindUpgrade(PlayerUpgradesType::SPEED)->upgradeStep, 0.25f);  // the first one counts
    // The unreadable "lots" costs the entry its step, not its place.
    EXPECT_EQ(r.config.FindUpgrade(PlayerUpgradesType::VEHICLE)->upgradeStep, 0.5f);
    EXPECT_NE(r.config.FindUpgrade(PlayerUpgradesType::INCOME), nullptr);
}

TEST(AgentPlayerRecordsTest, ShippedConfigurationLoadsCleanly) {
    // Must exist before Load to catch what loading logs.
    Engine::LogCapture log;
    const PlayerConfig shipped = PlayerConfig::Load();
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(shipped.upgradeConfig.size(), 3u);
}

}  // namespace
