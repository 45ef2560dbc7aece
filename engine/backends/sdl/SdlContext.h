#pragma once

#include <string>

namespace Engine::Sdl {

// SDL, SDL_ttf and SDL_image for the life of the program, plus the platform services the
// engine asks for (the browser, the save folder). One per program run; audio is opened
// separately because a machine without a sound device must still run the game.
class SdlContext {
  public:
    struct Options {
        // Forces SDL's dummy video and audio drivers (no window, no sound card needed).
        bool headless = false;
    };

    SdlContext() : SdlContext(Options{}) {}
    explicit SdlContext(const Options& options);
    ~SdlContext();
    SdlContext(const SdlContext&) = delete;
    SdlContext& operator=(const SdlContext&) = delete;

    bool ok() const { return _ok; }
    const std::string& error() const { return _error; }
    bool headless() const { return _headless; }

    // The per-user save folder ("Olvan/ParcelCity"), with a trailing separator; empty when
    // the platform has none.
    static std::string PrefPath();

  private:
    bool _ok = false;
    bool _headless = false;
    bool _ttf = false;
    bool _img = false;
    std::string _error;
};

}  // namespace Engine::Sdl
