#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log/Log.h"
#include "engine/Resources/Resources.h"

#include "SdlFixture.h"
#include "app/GameProgram.h"

namespace {

// The program run from its command line, as a script runs it: its exit status and its stderr.
int RunCaptured(const std::vector<std::string>& args, std::string& err, std::optional<uint32_t> seed = {}) {
    std::string error;
    auto options = App::AppOptions::Parse(args, error);
    EXPECT_TRUE(options) << error;
    if (!options)
        return -1;
    if (seed)
        options->seed = seed;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = App::GameProgram::Run(*options);
    err = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    return code;
}

TEST(GameProgram, GalleryScreenshotWithoutADisplay) {
    std::string path = ::testing::TempDir() + "program_gallery.png";
    std::remove(path.c_str());
    UseTempDataHome();
    App::AppOptions options;
    options.gallery = true;
    options.screenshotPath = path;
    options.screenshotAt = 0.5;
    options.seed = 3;
    ASSERT_EQ(App::GameProgram::Run(options), 0);
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    EXPECT_EQ(shot->w, 540);
    EXPECT_EQ(shot->h, 960);
    SDL_FreeSurface(shot);
    std::remove(path.c_str());
}

TEST(GameProgram, HeadlessRunOfTheGameEndsCleanly) {
    UseTempDataHome();
    App::AppOptions options;
    options.headlessSeconds = 2.0;
    options.seed = 5;
    testing::internal::CaptureStdout();
    int code = App::GameProgram::Run(options);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0);
    EXPECT_NE(out.find("ran 120 frames (2.0 s of game time) headless"), std::string::npos) << out;
}

TEST(GameProgram, ScreenshotToAnUnwritablePlaceFailsWithAnError) {
    UseTempDataHome();
    for (const char* target : {"/nonexistent-folder/shot.png", "/dev/full", "/proc/version"}) {
        App::AppOptions options;
        options.gallery = true;
        options.screenshotPath = target;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int code = App::GameProgram::Run(options);
        std::string err = testing::internal::GetCapturedStderr();
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(code, 1) << target;
        EXPECT_NE(err.find(std::string("Could not write ") + target + ": "), std::string::npos) << err;
        EXPECT_EQ(out.find("Wrote"), std::string::npos) << out;
    }
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

// A scripted run exists to show one moment of one game: a tap that finds nothing would record
// another, so the run stops there and says so (and a screenshot is not written).
TEST(GameProgram, ATapThatFindsNothingFailsTheScriptedRun) {
    UseTempDataHome();
    const std::string path = ::testing::TempDir() + "program_missed_tap.png";
    std::remove(path.c_str());
    const std::vector<std::string> runs[] = {
        {"--headless", "1", "--tap", "NoSuchObject@0.5"},
        {"--screenshot", path, "--at", "1", "--tap", "NoSuchObject@0.5"},
    };
    for (const auto& args : runs) {
        std::string err;
        EXPECT_EQ(RunCaptured(args, err, 2), 1) << args[0];
        EXPECT_NE(err.find("--tap: no active object named \"NoSuchObject\" at 0.50 s"), std::string::npos)
            << err;
    }
    EXPECT_FALSE(std::filesystem::exists(path)) << "no picture of a moment that was not asked for";
}

// Content that stops the game (a road network it cannot load) is a failed run whichever way the
// game was started: exit status 1 and the reason on stderr, not "ran 2 frames" and 0.
TEST(GameProgram, ContentThatStopsTheGameFailsTheRun) {
    namespace fs = std::filesystem;
    UseTempDataHome();
    const fs::path content = fs::path(::testing::TempDir()) / "parcel-city-broken-roads";
    fs::remove_all(content);
    fs::copy(Engine::Resources::contentRoot(), content, fs::copy_options::recursive);
    std::ofstream(content / "Map" / "RoadNetwork.json") << R"({"waypoints": [], "links": []})";
    Engine::Resources::SetContentRoot(content);
    const std::string shot = (content / "shot.png").string();
    const std::vector<std::string> runs[] = {{"--headless", "2"}, {"--screenshot", shot, "--at", "2"}};
    for (const auto& args : runs) {
        std::string err;
        EXPECT_EQ(RunCaptured(args, err), 1) << args[0];
        EXPECT_NE(err.find("parcel-city: the game stopped: the city's road network could not be loaded"),
                  std::string::npos)
            << err;
    }
    EXPECT_FALSE(fs::exists(shot));
    Engine::Resources::SetContentRoot(PARCEL_CONTENT_DIR);
    fs::remove_all(content);
}

// The whole program as a returning player starts it: the first-start mark is already stored, so
// the loading scene goes straight on to the map; the world map's play button opens the city, and
// the picture taken later shows it with orders being delivered.
TEST(GameProgram, AReturningPlayerGetsFromLoadingIntoTheCityAndAScreenshotIsWritten) {
    namespace fs = std::filesystem;
    const fs::path home = fs::path(::testing::TempDir()) / "parcel-city-returning-player";
    fs::remove_all(home);
    fs::create_directories(home / "Olvan" / "ParcelCity");
    std::ofstream(home / "Olvan" / "ParcelCity" / "preferences.json")
        << R"({"format":"parcel-city-store","version":1,"values":{"FirstLogin":{"type":"int","value":1}}})";
    setenv("XDG_DATA_HOME", home.c_str(), 1);

    const std::string path = (home / "city.png").string();
    std::string error;
    auto options = App::AppOptions::Parse(
        {"--screenshot", path, "--at", "45", "--seed", "4", "--tap", "PlayButton@6"}, error);
    ASSERT_TRUE(options) << error;
    Engine::LogCapture log;
    testing::internal::CaptureStderr();
    ASSERT_EQ(App::GameProgram::Run(*options), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("--tap"), std::string::npos) << "the play button was there to tap: " << err;

    size_t delivered = 0;
    for (const auto& e : log.entries())
        if (e.text.rfind("Completed task: ", 0) == 0)
            ++delivered;
    EXPECT_GE(delivered, 1u) << "the city ran its orders";
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u)
        << (log.Lines(Engine::LogLevel::Error).empty() ? "" : log.Lines(Engine::LogLevel::Error).front());

    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    EXPECT_EQ(shot->w, 540);
    EXPECT_EQ(shot->h, 960);
    SDL_FreeSurface(shot);
    UseTempDataHome();
}

}  // namespace
