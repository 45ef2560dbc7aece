#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Animation/AnimatorController.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Log/Log.h"
#include "engine/Resources/Resources.h"
#include "game/Configs/District/DistrictConfig.h"
#include "game/Configs/ProgressActionFX/ProgressActionList.h"
#include "game/Configs/ProgressActionFX/ProgressMessageDictionary.h"
#include "game/Configs/Region/RegionConfig.h"
#include "game/Configs/SFX/SFXConfig.h"
#include "game/Configs/Task/TaskListConfig.h"
#include "game/Configs/Tips/TipsConfig.h"
#include "game/DI/CoreTemplates.h"
#include "game/DI/TaskInstaller.h"
#include "game/Map/Graphs/RoadNetworkContent.h"
#include "game/Map/Player/Config/PlayerConfig.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Each content loader through its file form, on a content folder holding only the bad file.
struct Loader {
    const char* path;
    std::function<void(const fs::path& root)> load;
};

const std::vector<Loader>& Loaders() {
    using namespace Olvan::Map;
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
        {"Map/RoadNetwork.json",
         [](const fs::path& root) { (void)RoadNetworkContent::LoadFile(root / "Map/RoadNetwork.json"); }},
        {"Templates/Vehicle.json", [](const fs::path&) { (void)DI::CoreTemplates::LoadValues("Vehicle"); }},
        {"Configs/Task/TaskGenerator.json",
         [](const fs::path&) {
             Runtime runtime;
             Scene scene(runtime, "Map");
             (void)DI::TaskInstaller::Build(scene);
         }},
        {"Animators/Test.json",
         [](const fs::path& root) { (void)AnimatorController::Load(root / "Animators/Test.json"); }},
    };
    return loaders;
}

std::string Shipped(const char* path) {
    std::ifstream in(fs::path(PARCEL_CONTENT_DIR) / path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    // The animator has no file of its own in content; any valid graph serves to cut short.
    return s.str().empty() ? R"({"states": [{"name": "A"}], "parameters": []})" : s.str();
}

class ContentBadFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "parcel-content-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        previous = Resources::contentRoot();
        Resources::SetContentRoot(root);
    }
    void TearDown() override {
        Resources::SetContentRoot(previous);
        std::error_code ec;
        fs::remove_all(root, ec);
    }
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
        const std::string cases[] = {
            "",     shipped.substr(0, shipped.size() / 2), "[1, 2, 3]", "\"just text\"",
            "null", "\xef\xbb\xbf\xff\xfe not text",
        };
        for (const std::string& bytes : cases) {
            SCOPED_TRACE(std::string(loader.path) + " with " + bytes.substr(0, 40));
            Put(loader.path, bytes);
            LogCapture log;
            loader.load(root);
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
        loader.load(root);
        EXPECT_GE(log.Count(LogLevel::Error), 1u);
    }
}

// A file far beyond anything a designer writes: a list of a hundred thousand entries wherever
// a list is expected. Reported or read, never a crash.
TEST_F(ContentBadFiles, OversizedFilesDoNotCrash) {
    std::string longList = "[";
    for (int i = 0; i < 100000; ++i)
        longList += (i ? ",{}" : "{}");
    longList += "]";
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
    }
}

// Nesting a hundred thousand levels deep would run the JSON library out of stack while the
// document is copied; every loader refuses it by name instead.
TEST_F(ContentBadFiles, DeeplyNestedFilesAreRefusedByName) {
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

}  // namespace
