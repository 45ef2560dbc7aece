/*
 * Feeds broken, absent, huge and unplayable content files to the game's loaders and checks that
 * they come back and report the trouble in the log. The fixture points the resource system at an
 * empty temporary folder; a test writes a file there, starts a log capture, runs the loader and
 * reads the error lines. Results of the loaders are thrown away, since the log is what is judged.
 * A table pairs each file with its loader, while the test of value ranges keeps a table of its own
 * and alters one field of a shipped file per case.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Log/Log.h"
#include "engine/Resources/Resources.h"
#include "game/Configs/Agent/AgentsManagerConfig.h"
#include "game/Configs/District/DistrictConfig.h"
#include "game/Configs/ProgressActionFX/ProgressActionList.h"
#include "game/Configs/ProgressActionFX/ProgressMessageDictionary.h"
#include "game/Configs/Region/RegionConfig.h"
#include "game/Configs/SFX/SFXConfig.h"
#include "game/Configs/Task/TaskListConfig.h"
#include "game/Configs/Tips/TipsConfig.h"
#include "game/Configs/UpgradeBar/UpgradeBarConfig.h"
#include "game/DI/AgentInstaller.h"
#include "game/DI/CoreMapScene.h"
#include "game/DI/TaskInstaller.h"
#include "game/Map/Graphs/RoadNetworkContent.h"
#include "game/Map/Player/Config/PlayerConfig.h"
#include "game/Scenes/AgentScene.h"
#include "game/Scenes/AnimatorGraphs.h"
#include "game/Scenes/CoreTemplates.h"

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Resources;
using Engine::Runtime;
namespace fs = std::filesystem;

namespace {

// Each content loader through its file form, on a content folder holding only the bad file.
struct Loader {
    // Relative to the content root. The same text finds the shipped original, places the broken
    // copy and supplies the file name expected in the error line.
    const char* path;
    std::function<void(const fs::path& root)> load;
};

const std::vector<Loader>& Loaders() {
    using namespace Olvan::Map;
    // Built on first use and then shared by the tests. Most loaders find their file through the
    // content root the fixture has set; the road network one takes a full path, which is why load
    // is given the root.
    static const std::vector<Loader> loaders = {
        {"Configs/SFX.json", [](const fs::path&) { (void)Configs::SFXConfig::Load(); }},
        {"Configs/Tips/TipsConfig.json", [](const fs::path&) { (void)Configs::TipsConfig::Load(); }},
        {"Configs/Task/TaskList.json", [](const fs::path&) { (void)Configs::TaskListConfig::Load(); }},
        {"Configs/Task/ProgressActionList.json",
         [](const fs::path&) { (void)Configs::ProgressActionList::Load(); }},
        {"Configs/Task/ProgressMessages.json",
         [](const fs::path&) { (void)Configs::ProgressMessageDictionary::Load(); }},
        {"Configs/Region/RegionConfig.json", [](const fs::path&) { (void)Configs::RegionConfig::Load(); }},
        {"Configs/District/DistrictConfig.json",
         [](const fs::path&) { (void)Configs::DistrictConfig::Load(); }},
        {"Configs/Player/PlayerConfig.json", [](const fs::path&) { (void)Player::PlayerConfig::Load(); }},
        {"Configs/Player/UpgradeBar.json", [](const fs::path&) { (void)Configs::UpgradeBarConfig::Load(); }},
        {"Configs/Agent/AgentsManager.json",
         [](const fs::path&) { (void)Configs::AgentsManagerConfig::Load(); }},
        {"Map/RoadNetwork.json",
         [](const fs::path& root) { (void)RoadNetworkContent::LoadFile(root / "Map/RoadNetwork.json"); }},
        {"Templates/Vehicle.json",
         [](const fs::path&) { (void)Scenes::CoreTemplates::LoadValues("Vehicle"); }},
        {"Configs/Task/TaskGenerator.json",
         [](const fs::path&) {
             // This file is read while the task scene is built, so the loader needs a runtime and
             // a scene. Both are local and gone again when it returns.
             Runtime runtime;
             Engine::Scene scene(runtime, "Map");
             (void)Scenes::TaskScene::Build(scene);
         }},
        {"Animators/Tip.json", [](const fs::path&) { (void)Scenes::AnimatorGraphs::Load("Tip"); }},
    };
    return loaders;
}

// Reads from the build's content folder, not through Resources, whose root points at the temporary
// folder during a test. Binary mode keeps the bytes as they are, and a file that cannot be opened
// gives an empty string.
std::string Shipped(const char* path) {
    std::ifstream in(fs::path(PARCEL_CONTENT_DIR) / path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class ContentBadFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the
        // string holds the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "parcel-content-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        // The content root is shared by the whole process, so the old one is kept and put back in
        // TearDown; otherwise later tests would look for content in a deleted folder.
        previous = Resources::contentRoot();
        Resources::SetContentRoot(root);
    }
    void TearDown() override {
        Resources::SetContentRoot(previous);
        // With an error code the removal reports failure without throwing, so a leftover folder
        // does not fail the test.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // Creates the folders on the way and replaces an earlier file, so one path can be used for
    // case after case. The stream closes at the end of the function, which gets the bytes onto
    // disk before a loader reads them.
    void Put(const char* path, const std::string& bytes) {
        fs::create_directories((root / path).parent_path());
        std::ofstream out(root / path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    fs::path root;
    fs::path previous;
};

// A broken file is named in an error line and the loader answers its empty or default form.
TEST_F(ContentBadFiles, EmptyTruncatedAndWronglyTypedFilesAreReportedByName) {
    for (const Loader& loader : Loaders()) {
        const std::string shipped = Shipped(loader.path);
        // No bytes at all, the first half of a real file, three documents that are valid JSON but
        // no object, and a byte order mark followed by bytes that are not valid UTF-8.
        const std::string cases[] = {
            "",     shipped.substr(0, shipped.size() / 2), "[1, 2, 3]", "\"just text\"",
            "null", "\xef\xbb\xbf\xff\xfe not text",
        };
        for (const std::string& bytes : cases) {
            SCOPED_TRACE(std::string(loader.path) + " with " + bytes.substr(0, 40));
            Put(loader.path, bytes);
            // A new capture for each case, so errors of the case before cannot satisfy this one.
            LogCapture log;
            loader.load(root);
            // Has to stop the test, because front() below must not be called on an empty list.
            ASSERT_GE(log.Count(LogLevel::Error), 1u);
            const std::string leaf = fs::path(loader.path).filename().string();
            EXPECT_NE(log.Lines(LogLevel::Error).front().find(leaf), std::string::npos)
                << log.Lines(LogLevel::Error).front();
        }
    }
}

TEST_F(ContentBadFiles, AMissingFileIsAnErrorNotACrash) {
    for (const Loader& loader : Loaders()) {
        SCOPED_TRACE(loader.path);
        LogCapture log;
        // Nothing has been written: SetUp gives each test a folder of its own, so each loader
        // finds its file absent.
        loader.load(root);
        EXPECT_GE(log.Count(LogLevel::Error), 1u);
    }
}

// A file far beyond anything a designer writes: a list of a hundred thousand entries wherever
// a list is expected. Each loader comes back and either reads it or reports it by name.
TEST_F(ContentBadFiles, OversizedFilesAreReadOrReportedByName) {
    std::string longList = "[";
    for (int i = 0; i < 100000; ++i)
        longList += (i ? ",{}" : "{}");
    longList += "]";
    // One document carries the long list under all of these names, so the same text serves every
    // loader, whichever key it looks for.
    const char* keys[] = {"config",   "taskList",      "waypoints", "states",
                          "animator", "upgradeConfig", "actionList"};
    std::string doc = "{";
    for (const char* key : keys)
        doc += std::string(doc.size() > 1 ? "," : "") + "\"" + key + "\":" + longList;
    doc += "}";
    for (const Loader& loader : Loaders()) {
        SCOPED_TRACE(loader.path);
        Put(loader.path, doc);
        LogCapture log;
        loader.load(root);
        // Read, or reported: then every line names the file, as for any other broken file.
        const std::string leaf = fs::path(loader.path).filename().string();
        // A loader that simply reads the file logs no error and passes. ASSERT ends the test at
        // the first wrong line; a list this long could otherwise produce a flood of failures.
        for (const std::string& line : log.Lines(LogLevel::Error))
            ASSERT_NE(line.find(leaf), std::string::npos) << line;
    }
}

// Nesting a hundred thousand levels deep would run the JSON library out of stack while the
// document is copied; every loader refuses it by name instead.
TEST_F(ContentBadFiles, DeeplyNestedFilesAreRefusedByName) {
    // The brackets balance, so this is well-formed JSON and its depth is the one reason to refuse
    // it.
    const std::string deep = "{\"config\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    for (const Loader& loader : Loaders()) {
        SCOPED_TRACE(loader.path);
        Put(loader.path, deep);
        LogCapture log;
        loader.load(root);
        ASSERT_GE(log.Count(LogLevel::Error), 1u);
        EXPECT_NE(log.Lines(LogLevel::Error).front().find("nested deeper"), std::string::npos)
            << log.Lines(LogLevel::Error).front();
    }
}

// Values that read well but leave nothing to play: each is refused with its field and the
// range, and the loader goes on as it does for any bad value; the edges of each range load.
TEST_F(ContentBadFiles, ValuesThatCannotBePlayedAreRefusedWithTheirRange) {
    using Olvan::Map::Player::PlayerConfig;
    // Keyed by path so that a case can pick its loader. A case with a path that is not listed here
    // makes at() throw and the test fail.
    const std::map<std::string, std::function<void()>> loaders = {
        {"Configs/Player/PlayerConfig.json", [] { (void)PlayerConfig::Load(); }},
        {"Configs/Task/TaskGenerator.json",
         [] {
             Runtime runtime;
             Engine::Scene scene(runtime, "Map");
             (void)Scenes::TaskScene::Build(scene);
         }},
        {"Scenes/MapCore.json",
         [] {
             Runtime runtime;
             Engine::Scene scene(runtime, "Map");
             (void)Scenes::CoreMapScene::Build(scene, nullptr);
         }},
        {"Templates/Vehicle.json",
         [] {
             (void)Scenes::AgentScene::Vehicle(Scenes::CoreTemplates::LoadValues("Vehicle"),
                                               "Templates/Vehicle.json");
         }},
    };
    struct Case {
        const char* path;
        const char* pointer;  // into the shipped file
        // Kept as JSON because the cases need whole numbers, fractions and pairs; {3, 1e30}
        // becomes an array of two.
        nlohmann::json value;
        const char* error;  // empty: loads without a word
    };
    // Bad values lie at or beyond the outside of a range, while those with an empty error sit
    // exactly on an edge: 10 for a range up to 10, 0 for one from 0, {0, 600} for both ends at
    // once. This catches a comparison that shuts out its own limit. 2147483647 still fits a 32-bit
    // int, so it has to be refused by the range check.
    const Case cases[] = {
        {"Configs/Player/PlayerConfig.json", "/upgradeConfig/0/pricePowerStep", -3,
         "Configs/Player/PlayerConfig.json: upgradeConfig[0].pricePowerStep: must be from 0.1 to 10"},
        {"Configs/Player/PlayerConfig.json", "/upgradeConfig/0/pricePowerStep", 0,
         "Configs/Player/PlayerConfig.json: upgradeConfig[0].pricePowerStep: must be from 0.1 to 10"},
        {"Configs/Player/PlayerConfig.json", "/upgradeConfig/1/pricePowerStep", 10, ""},
        {"Configs/Player/PlayerConfig.json", "/upgradeConfig/2/upgradeStep", -0.2,
         "Configs/Player/PlayerConfig.json: upgradeConfig[2].upgradeStep: must be from 0 to 10"},
        {"Configs/Player/PlayerConfig.json", "/upgradeConfig/0/upgradeStep", 1e6,
         "Configs/Player/PlayerConfig.json: upgradeConfig[0].upgradeStep: must be from 0 to 10"},
        {"Configs/Player/PlayerConfig.json", "/upgradeConfig/0/upgradeStep", 0, ""},
        {"Configs/Player/PlayerConfig.json", "/baseUpgradePrice", 0,
         "Configs/Player/PlayerConfig.json: baseUpgradePrice: must be a whole number from 1 to 1000000"},
        {"Configs/Task/TaskGenerator.json",
         "/taskGenerationRange",
         {3, 1e30},
         "Configs/Task/TaskGenerator.json: taskGenerationRange: must be [shortest, longest] seconds with 0 "
         "<= "
         "shortest <= longest <= 600"},
        {"Configs/Task/TaskGenerator.json", "/taskGenerationRange", {0, 600}, ""},
        {"Configs/Task/TaskGenerator.json", "/maxTaskAmount", 0,
         "Configs/Task/TaskGenerator.json: maxTaskAmount: expected a whole number from 1 to 1000"},
        {"Scenes/MapCore.json", "/defaultScore/0/value", -20,
         "Scenes/MapCore.json: defaultScore[0].value: must be a whole number from 0 to 1000000"},
        {"Scenes/MapCore.json", "/defaultScore/1/value", 2147483647,
         "Scenes/MapCore.json: defaultScore[1].value: must be a whole number from 0 to 1000000"},
        {"Scenes/MapCore.json", "/defaultScore/0/value", 0, ""},
        {"Templates/Vehicle.json", "/speed", 0,
         "Templates/Vehicle.json: speed: expected a number from 0.5 to 1000"},
        {"Templates/Vehicle.json", "/rotationSpeed", 0,
         "Templates/Vehicle.json: rotationSpeed: expected a number from 1 to 1000"},
        {"Templates/Vehicle.json", "/speed", 0.5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + c.pointer + " = " + c.value.dump());
        // Starts from the shipped file each time, so the value under test is the one difference
        // and changes do not pile up over the cases.
        nlohmann::json doc = nlohmann::json::parse(Shipped(c.path));
        // The pointer walks through objects and array places, so "/upgradeConfig/0/pricePowerStep"
        // sets that field of the first entry.
        doc[nlohmann::json::json_pointer(c.pointer)] = c.value;
        Put(c.path, doc.dump());
        LogCapture log;
        loaders.at(c.path)();
        std::vector<std::string> aboutTheFile;
        // Keeps the lines that begin with this path. Building a scene also looks for files the
        // temporary folder does not have, and errors about those do not count here.
        for (const std::string& line : log.Lines(LogLevel::Error))
            if (line.rfind(c.path, 0) == 0)
                aboutTheFile.push_back(line);
        // A bad value must give exactly one line with exactly this text, so a second report of the
        // same field fails too.
        if (*c.error)
            EXPECT_EQ(aboutTheFile, std::vector<std::string>{c.error});
        else
            EXPECT_TRUE(aboutTheFile.empty()) << aboutTheFile.front();
    }
}

}  // namespace
