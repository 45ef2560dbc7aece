#pragma once

#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace Engine::Sdl {

// Where frames are drawn: a portrait window (resizable, high-DPI aware) with a renderer,
// or an offscreen surface drawn by SDL's software renderer (screenshots without a display,
// tests, benchmarks).
class SdlDisplay {
  public:
    struct Options {
        int width = 540;  // in window points; high-DPI screens give more pixels
        int height = 960;
        std::string title = "Parcel City";
        bool offscreen = false;
        bool vsync = true;
        bool software = false;  // a window drawn by the software renderer
    };

    // None on failure, with the reason in `error`.
    static std::unique_ptr<SdlDisplay> Create(const Options& options, std::string& error);
    ~SdlDisplay();
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    SDL_Renderer* renderer() const { return _renderer; }
    SDL_Window* window() const { return _window; }
    bool offscreen() const { return _surface != nullptr; }
    bool vsync() const { return _vsync; }
    // The surface SDL's software renderer draws the screen into (the offscreen surface, or a
    // software-drawn window's surface), for blitting onto it directly; null with any other
    // renderer or when it cannot be had.
    SDL_Surface* softwareScreen() const;

    // The drawing size in pixels.
    int pixelWidth() const { return _pixelWidth; }
    int pixelHeight() const { return _pixelHeight; }
    // Pixels per window point (mouse and touch positions arrive in points).
    float pixelsPerPointX() const { return _pixelsPerPointX; }
    float pixelsPerPointY() const { return _pixelsPerPointY; }

    // Re-reads the sizes after the window changed; answers whether they changed.
    bool RefreshSize();

    // Writes what has been drawn this frame (before Present) as a PNG. Answers success,
    // with the reason in `error` on failure.
    bool SaveScreenshot(const std::string& path, std::string& error) const;

    void Present();

  private:
    SdlDisplay() = default;

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Surface* _surface = nullptr;
    bool _vsync = false;
    bool _software = false;
    int _pixelWidth = 0;
    int _pixelHeight = 0;
    float _pixelsPerPointX = 1.0f;
    float _pixelsPerPointY = 1.0f;
};

}  // namespace Engine::Sdl
