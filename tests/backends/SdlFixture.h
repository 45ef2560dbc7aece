#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Core/Runtime.h"
#include "engine/Random/Random.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/backends/sdl/SdlContext.h"

// SDL makes the save folder under XDG_DATA_HOME; tests keep theirs out of the real one.
inline void UseTempDataHome() {
    static const std::string home = ::testing::TempDir() + "parcel-city-data-home";
    setenv("XDG_DATA_HOME", home.c_str(), 1);
}

// A runtime with the SDL backend drawing offscreen at 540x960 with the software renderer,
// the way screenshots and the render bench draw.
class SdlFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Random::InitState(11);
        UseTempDataHome();
        context =
            std::make_unique<Engine::Sdl::SdlContext>(Engine::Sdl::SdlContext::Options{.headless = true});
        ASSERT_TRUE(context->ok()) << context->error();
        Engine::Sdl::SdlBackend::Options options;
        options.display.offscreen = true;
        options.audio = false;
        std::string error;
        backend = Engine::Sdl::SdlBackend::Create(runtime, *context, options, error);
        ASSERT_TRUE(backend) << error;
    }
    void TearDown() override {
        backend.reset();
        context.reset();
    }

    // The colour of a pixel of the frame drawn last.
    SDL_Color Pixel(int x, int y) const {
        Uint32 argb = 0;
        SDL_Rect r{x, y, 1, 1};
        EXPECT_EQ(SDL_RenderReadPixels(backend->display().renderer(), &r, SDL_PIXELFORMAT_ARGB8888, &argb, 4),
                  0);
        return {static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8), static_cast<Uint8>(argb), 255};
    }

    static int Distance(SDL_Color a, SDL_Color b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }

    Engine::Runtime runtime;
    std::unique_ptr<Engine::Sdl::SdlContext> context;
    std::unique_ptr<Engine::Sdl::SdlBackend> backend;
};
