#include "engine/backends/sdl/SdlContext.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "engine/Log/Log.h"
#include "engine/Platform/Application.h"

namespace Engine::Sdl {

#ifndef __EMSCRIPTEN__
namespace {
// A file: address of a folder, with everything but unreserved characters and '/' escaped.
std::string FileAddress(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}
}  // namespace
#endif

SdlContext::SdlContext(const Options& options) : _headless(options.headless) {
    if (_headless) {
        // Before SDL_Init: the driver is chosen there.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // A phone game: the mouse stands in for one finger, and real touches must not also
    // arrive as mouse clicks (a tap would count twice).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        _error = std::string("SDL could not start: ") + SDL_GetError();
        return;
    }
    if (TTF_Init() != 0) {
        _error = std::string("SDL_ttf could not start: ") + TTF_GetError();
        return;
    }
    _ttf = true;
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        _error = std::string("SDL_image could not start PNG support: ") + IMG_GetError();
        return;
    }
    _img = true;
    _ok = true;

    Application::SetPersistentDataPath(PrefPath());
    Application::SetUrlOpener([](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) == 0)
            return true;
        Log::Warning(std::string("SDL_OpenURL failed: ") + SDL_GetError());
        return false;
    });
#ifdef __EMSCRIPTEN__
    Application::SetGamePagesBase("");  // the site holds Pages/ beside the game's page
#else
    Application::SetGamePagesBase(FileAddress(PARCEL_CONTENT_DIR) + "/");
#endif
    Application::ClearQuitRequest();
}

SdlContext::~SdlContext() {
    Application::SetUrlOpener(nullptr);
    Application::SetGamePagesBase(std::nullopt);
    if (_img)
        IMG_Quit();
    if (_ttf)
        TTF_Quit();
    SDL_Quit();
}

std::string SdlContext::PrefPath() {
#ifndef __EMSCRIPTEN__
    // SDL takes XDG_DATA_HOME as it finds it. The XDG rules say to ignore one that is empty or
    // relative: followed, it would put the player's data under whatever folder the game was
    // started from, and the next start from elsewhere would lose it. SDL reads the variable
    // only here, so it is set aside for the call and put back.
    std::optional<std::string> ignored;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] != '/') {
        ignored = xdg;
        unsetenv("XDG_DATA_HOME");
    }
    char* raw = SDL_GetPrefPath("Olvan", "ParcelCity");
    if (ignored)
        setenv("XDG_DATA_HOME", ignored->c_str(), 1);
#else
    char* raw = SDL_GetPrefPath("Olvan", "ParcelCity");
#endif
    if (!raw) {
        Log::Warning(std::string("No folder for saved data: ") + SDL_GetError());
        return {};
    }
    std::string path(raw);
    SDL_free(raw);
    return path;
}

}  // namespace Engine::Sdl
