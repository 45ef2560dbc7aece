/*
 * Checks two values that designers set in JSON: how many agents the game starts with, and which
 * currency pays for each kind of upgrade. The shipped files are loaded first, then small documents
 * are parsed directly to see that a bad value falls back to a default and is reported. The last
 * tests write changed files into a temporary copy of the content and build real scenes from it.
 * The content root is shared state, so the fixture puts the old one back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Log/Log.h"
#include "engine/Resources/Resources.h"
#include "game/Configs/Agent/AgentsManagerConfig.h"
#include "game/Configs/UpgradeBar/UpgradeBarConfig.h"
#include "game/DI/AgentInstaller.h"
#include "game/Map/Agent/AgentsManager.h"
#include "game/Map/UI/MapBottomUI.h"
#include "game/Map/UI/MapBottomUIButton.h"
#include "game/MapGameTestScene.h"
#include "game/Scenes/AgentScene.h"
#include "game/Scenes/MapGameScene.h"
#include "game/Scenes/TaskTemplates.h"

using Olvan::Core::Score::GoodsType;
using Olvan::Map::Configs::AgentsManagerConfig;
using Olvan::Map::Configs::UpgradeBarConfig;
using Olvan::Map::UI::PlayerUpgradesType;

namespace {

TEST(DesignerValues, TheShippedFilesKeepTheGameAsItPlays) {
    // Created before the first load, so that errors logged by either loader are counted.
    Engine::LogCapture log;
    EXPECT_EQ(AgentsManagerConfig::Load().initialAgentCount, 2);
    const UpgradeBarConfig bar = UpgradeBarConfig::Load();
    for (PlayerUpgradesType kind :
         {PlayerUpgradesType::VEHICLE, PlayerUpgradesType::INCOME, PlayerUpgradesType::SPEED})
        EXPECT_EQ(bar.PriceType(kind), GoodsType::STANDART_CURRENCY);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
}

// Both ends of the range, 0 and 50, are accepted. A missing key quietly gives 2, while 51, a
// fraction and a document that is not an object give 2 together with an error.
TEST(DesignerValues, TheStartingFleetIsCheckedAndABadValueKeepsTwo) {
    struct Case {
        const char* doc;
        int32_t count;
        std::vector<std::string> errors;
    };
    const std::string file = "Configs/Agent/AgentsManager.json: ";
    const std::vector<Case> cases = {
        {R"({"initialAgentCount": 0})", 0, {}},
        {R"({"initialAgentCount": 50})", 50, {}},
        {R"({})", 2, {}},
        {R"({"initialAgentCount": 51})",
         2,
         {file + "initialAgentCount: must be a whole number from 0 to 50"}},
        {R"({"initialAgentCount": 1.5})",
         2,
         {file + "initialAgentCount: must be a whole number from 0 to 50"}},
        {R"([3])", 2, {file + "top level: must be an object"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        // Parsing takes a document already in memory, so no file is read; the path in the messages
        // is just a prefix.
        const auto result = AgentsManagerConfig::Parse(nlohmann::json::parse(c.doc));
        EXPECT_EQ(result.config.initialAgentCount, c.count);
        // The whole list is compared, so an extra, missing or reordered message fails too.
        EXPECT_EQ(result.errors, c.errors);
    }
}

TEST(DesignerValues, EachUpgradeKindHasOneCurrencyAndAMistakeKeepsTheStandardOne) {
    struct Case {
        const char* name;
        std::string buttons;
        GoodsType speed;
        std::vector<std::string> errors;
    };
    const std::string file = "Configs/Player/UpgradeBar.json: ";
    // These two valid entries take indexes 0 and 1, which is why the messages below speak of
    // buttons[2] and buttons[3].
    const std::string others =
        R"({"type": "VEHICLE", "priceType": "STANDART_CURRENCY"}, {"type": "INCOME", "priceType": "STANDART_CURRENCY"})";
    // A wrong currency or kind discards its entry, so one mistake gives two messages: the bad
    // field, and then SPEED left without an entry. For a repeated kind the first entry wins and
    // the second is reported.
    const std::vector<Case> cases = {
        {"premium speed",
         others + R"(, {"type": "SPEED", "priceType": "PREMIUM_CURRENCY"})",
         GoodsType::PREMIUM_CURRENCY,
         {}},
        {"an unknown currency",
         others + R"(, {"type": "SPEED", "priceType": "GOLD"})",
         GoodsType::STANDART_CURRENCY,
         {file + "buttons[2].priceType: must be STANDART_CURRENCY or PREMIUM_CURRENCY",
          file + "buttons: no entry for SPEED; its price is in STANDART_CURRENCY"}},
        {"an unknown kind",
         others + R"(, {"type": "FASTER", "priceType": "PREMIUM_CURRENCY"})",
         GoodsType::STANDART_CURRENCY,
         {file + "buttons[2].type: must be one of VEHICLE, INCOME, SPEED",
          file + "buttons: no entry for SPEED; its price is in STANDART_CURRENCY"}},
        {"a kind twice: the first counts",
         others +
             R"(, {"type": "SPEED", "priceType": "PREMIUM_CURRENCY"}, {"type": "SPEED", "priceType": "STANDART_CURRENCY"})",
         GoodsType::PREMIUM_CURRENCY,
         {file + "buttons[3].type: a second entry for this kind is never used"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result =
            UpgradeBarConfig::Parse(nlohmann::json::parse(R"({"buttons": [)" + c.buttons + "]}"));
        EXPECT_EQ(result.config.PriceType(PlayerUpgradesType::SPEED), c.speed);
        // A mistake in the SPEED entry must not change the price type of the other kinds.
        EXPECT_EQ(result.config.PriceType(PlayerUpgradesType::VEHICLE), GoodsType::STANDART_CURRENCY);
        EXPECT_EQ(result.errors, c.errors);
    }
    // Without the array there is a single message, not one for each kind.
    EXPECT_EQ(UpgradeBarConfig::Parse(nlohmann::json::object()).errors,
              std::vector<std::string>{file + "buttons: missing"});
}

// The map scene's builders take both values from the content folder the game reads.
class DesignerValuesInContent : public ::testing::Test {
  protected:
    // Copies the content so that tests can overwrite files without touching the shipped ones. The
    // root is switched last, because the old one is the source of the copies.
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "parcel-designer-XXXXXX").string();
        // mkdtemp replaces the X characters inside the buffer it is given, so afterwards the
        // string holds the real path of the new folder.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        previous = Engine::Resources::contentRoot();
        for (const char* folder : {"Configs", "Templates", "Map", "Layouts", "Animators"})
            std::filesystem::copy(previous / folder, root / folder, std::filesystem::copy_options::recursive);
        std::filesystem::copy(previous / "Palette.json", root / "Palette.json");
        Engine::Resources::SetContentRoot(root);
    }
    void TearDown() override {
        // The root is restored before the folder is deleted, so it does not point at a removed
        // place. Passing an error code keeps a failed delete from throwing.
        Engine::Resources::SetContentRoot(previous);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // Replaces the whole file, path relative to the temporary root. The stream is a temporary that
    // closes at the end of the statement, so the text is written out before a builder reads it.
    void Put(const char* path, const std::string& text) {
        std::ofstream(root / path, std::ios::trunc) << text;
    }

    std::filesystem::path root;
    std::filesystem::path previous;
};

TEST_F(DesignerValuesInContent, TheBuildersUseTheFleetAndTheCurrenciesOfTheFiles) {
    Put("Configs/Agent/AgentsManager.json", R"({"initialAgentCount": 5})");
    // SPEED stands before INCOME here, so an entry has to be found by its type and not by its
    // place in the array.
    Put("Configs/Player/UpgradeBar.json",
        R"({"buttons": [{"type": "VEHICLE", "priceType": "STANDART_CURRENCY"},
        {"type": "SPEED", "priceType": "PREMIUM_CURRENCY"}, {"type": "INCOME", "priceType": "PREMIUM_CURRENCY"}]})");
    {
        // The inner block destroys this runtime and scene before the full map scene is built.
        Engine::Runtime runtime;
        Engine::Scene scene(runtime, "Map");
        EXPECT_EQ(Scenes::AgentScene::Build(scene).agentsManager->initialAgentCount, 5);
    }
    MapGameTest::Scene s;
    Scenes::MapGameScene::Parts game;
    s.Build([&] { game = Scenes::MapGameScene::Build(s.scene, nullptr, s.roads.districts); });
    ASSERT_NE(game.bottomUI, nullptr);
    EXPECT_EQ(game.bottomUI->vehicleButton->PlayerUpgradeData().price.type, GoodsType::STANDART_CURRENCY);
    EXPECT_EQ(game.bottomUI->speedUpButton->PlayerUpgradeData().price.type, GoodsType::PREMIUM_CURRENCY);
    EXPECT_EQ(game.bottomUI->incomeButton->PlayerUpgradeData().price.type, GoodsType::PREMIUM_CURRENCY);
}

// Where an order's reactions pop up is the templates' to say, as every other placement.
TEST_F(DesignerValuesInContent, TheReactionsStandWhereTheTemplatesPutThem) {
    // Template positions are given before scaling: with a scale of 0.01, [20, 300] becomes (0.2,
    // 3.0), and the offset of 90 in the next file becomes 0.9.
    Put("Templates/TaskMarker.json", R"({"scale": 0.01, "reactionsPosition": [20, 300]})");
    Put("Templates/TaskProgressFX.json", R"({"scale": 0.01, "offset": [0, 90]})");
    Engine::Runtime runtime;
    Engine::Scene scene(runtime, "Map");
    Engine::GameObject* marker = Scenes::TaskTemplates::TaskMarker(nullptr).Instantiate(scene);
    ASSERT_NE(marker, nullptr);
    const Engine::Transform* reactions = marker->transform()->Find("Reactions");
    ASSERT_NE(reactions, nullptr);
    EXPECT_FLOAT_EQ(reactions->localPosition().x, 0.2f);
    EXPECT_FLOAT_EQ(reactions->localPosition().y, 3.0f);
    Engine::GameObject* reaction = Scenes::TaskTemplates::TaskProgressFX().Instantiate(scene);
    ASSERT_NE(reaction, nullptr);
    EXPECT_FLOAT_EQ(reaction->transform()->Find("View")->localPosition().y, 0.9f);
}

}  // namespace
