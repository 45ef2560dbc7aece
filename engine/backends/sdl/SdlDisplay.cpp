/*
 * Opens the target frames are drawn to, a window or an offscreen surface, with the SDL renderer
 * for it, and keeps the pixel size and pixels-per-point scale that drawing and input read. Create
 * ends with a RefreshSize, so a caller never sees a display without sizes; after a window change
 * RefreshSize has to run again, since softwareScreen and SaveScreenshot both work from the stored
 * size. A frame is drawn through the renderer, can be read back by SaveScreenshot, and is then
 * shown by Present.
 */
#include "engine/backends/sdl/SdlDisplay.h"

#include <SDL.h>

#include <algorithm>

#include "engine/backends/sdl/PngFile.h"

namespace Engine::Sdl {

std::unique_ptr<SdlDisplay> SdlDisplay::Create(const Options& options, std::string& error) {
    // Owned from the start, so the early returns below run the destructor, which frees whatever
    // had been made by then.
    std::unique_ptr<SdlDisplay> d(new SdlDisplay());
    // A size of 0 or less becomes 1, and 20000 becomes 16384.
    int w = std::clamp(options.width, 1, 16384);
    int h = std::clamp(options.height, 1, 16384);
    if (options.offscreen) {
        d->_surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!d->_surface) {
            error = std::string("Could not make an offscreen surface: ") + SDL_GetError();
            return nullptr;
        }
        d->_renderer = SDL_CreateSoftwareRenderer(d->_surface);
        if (!d->_renderer) {
            error = std::string("Could not start the software renderer: ") + SDL_GetError();
            return nullptr;
        }
    } else {
        d->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!d->_window) {
            error = std::string("Could not open the window: ") + SDL_GetError();
            return nullptr;
        }
        // Small enough for a phone-shaped window on a laptop, big enough to stay readable.
        SDL_SetWindowMinimumSize(d->_window, 270, 480);
        Uint32 flags = options.software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
        if (options.vsync && !options.software)
            flags |= SDL_RENDERER_PRESENTVSYNC;
        d->_renderer = SDL_CreateRenderer(d->_window, -1, flags);
        if (!d->_renderer && !options.software)  // no GPU driver: the software one always works
            d->_renderer = SDL_CreateRenderer(d->_window, -1, SDL_RENDERER_SOFTWARE);
        if (!d->_renderer) {
            error = std::string("Could not start a renderer: ") + SDL_GetError();
            return nullptr;
        }
        // What was asked for is not always what came: the fallback renderer is requested without
        // vsync. The flags are read back because softwareScreen relies on _software; if the query
        // fails, both stay false.
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(d->_renderer, &info) == 0) {
            d->_vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
            d->_software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        }
    }
    // SDL fills and lines ignore alpha by default. Textures carry a blend mode of their own.
    SDL_SetRenderDrawBlendMode(d->_renderer, SDL_BLENDMODE_BLEND);
    d->RefreshSize();
    return d;
}

SdlDisplay::~SdlDisplay() {
    // The renderer goes first, because it draws into the window or surface freed after it.
    if (_renderer)
        SDL_DestroyRenderer(_renderer);
    if (_window)
        SDL_DestroyWindow(_window);
    if (_surface)
        SDL_FreeSurface(_surface);
}

SDL_Surface* SdlDisplay::softwareScreen() const {
    SDL_Surface* screen = _surface;
    // The software renderer of a window draws into the window's surface, made anew on a resize.
    if (!screen && _software && _window)
        screen = SDL_GetWindowSurface(_window);
    // After a resize the window's surface can have its new size before RefreshSize has run. Null
    // is the answer until the two agree, so nobody blits with the wrong bounds.
    if (!screen || screen->w != _pixelWidth || screen->h != _pixelHeight)
        return nullptr;
    return screen;
}

bool SdlDisplay::RefreshSize() {
    int pw = 0, ph = 0;
    // Falls back to the surface's own size, or 1 by 1 for a window, so the stored size is never
    // zero.
    if (SDL_GetRendererOutputSize(_renderer, &pw, &ph) != 0 || pw <= 0 || ph <= 0) {
        pw = _surface ? _surface->w : 1;
        ph = _surface ? _surface->h : 1;
    }
    float sx = 1.0f, sy = 1.0f;
    if (_window) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(_window, &ww, &wh);
        if (ww > 0 && wh > 0) {
            // A window 540 points wide with 1080 pixels across gives 2. Offscreen there is no
            // window and the scale stays 1.
            sx = static_cast<float>(pw) / static_cast<float>(ww);
            sy = static_cast<float>(ph) / static_cast<float>(wh);
        }
    }
    // Only the pixel size counts as a change; a new scale alone is stored but answers false.
    bool changed = pw != _pixelWidth || ph != _pixelHeight;
    _pixelWidth = pw;
    _pixelHeight = ph;
    _pixelsPerPointX = sx;
    _pixelsPerPointY = sy;
    return changed;
}

bool SdlDisplay::SaveScreenshot(const std::string& path, std::string& error) const {
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormat(0, _pixelWidth, _pixelHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) {
        error = std::string("Could not make the screenshot surface: ") + SDL_GetError();
        return false;
    }
    bool ok =
        SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (!ok) {
        error = std::string("Could not read the frame: ") + SDL_GetError();
    } else {
        // A screen has no transparency: keep the PNG opaque whatever the blending left.
        for (int y = 0; y < shot->h; ++y) {
            // Rows are stepped by the pitch, in bytes, which may be more than 4 times the width.
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) + y * shot->pitch);
            for (int x = 0; x < shot->w; ++x)
                row[x] |= 0xFF000000u;
        }
        const std::string problem = PngFile::Write(shot, path);
        ok = problem.empty();
        if (!ok)
            error = "Could not write " + path + ": " + problem;
    }
    SDL_FreeSurface(shot);
    return ok;
}

void SdlDisplay::Present() {
    SDL_RenderPresent(_renderer);
}

}  // namespace Engine::Sdl
