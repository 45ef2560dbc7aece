#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdio>
#include <string>

#include "SdlFixture.h"
#include "app/GameProgram.h"

namespace {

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
    App::AppOptions options;
    options.gallery = true;
    options.screenshotPath = "/nonexistent-folder/shot.png";
    testing::internal::CaptureStderr();
    int code = App::GameProgram::Run(options);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.find("/nonexistent-folder/shot.png"), std::string::npos) << err;
}

}  // namespace
