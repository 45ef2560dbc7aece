#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/backends/sdl/SdlContext.h"
#include "engine/backends/sdl/SdlDisplay.h"

union SDL_Event;

namespace Engine {
class Runtime;
}

namespace Engine::Sdl {

class TextCache;
class SdlRenderer;
class SdlInput;
class SdlAudio;
class SdlFontMetrics;

// The game on SDL: one display, text, drawing, input and sound, hooked into a runtime's
// frame loop. The game code never sees any of it.
class SdlBackend {
  public:
    struct Options {
        SdlDisplay::Options display;
        bool audio = true;  // false: the game runs silent without trying a device
    };

    // None on failure (no display, no fonts, ...), with the reason in `error`. The context
    // must outlive the backend.
    static std::unique_ptr<SdlBackend> Create(Runtime& runtime, SdlContext& context, const Options& options,
                                              std::string& error);
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Runs in real time until the window closes or the game asks to quit: at most 60 frames
    // a second (vsync where the display has it, a frame cap otherwise), each step capped at
    // 1/3 s, nothing stepped while the game is in the background.
    void RunRealtime();

    // One frame of real time: pending events, then, unless the game is in the background, a
    // step of the time since the last frame and a present. Answers false once the program
    // should quit. A browser calls it once an animation frame; RunRealtime loops over it.
    bool StepRealtime();
    // The same with a step given: pending events, then, unless in the background, a step of
    // `dt` and a present. Real time measures its steps in whole microseconds, which keeps a
    // recorded session small.
    bool StepFrame(float dt);

    // Steps `steps` frames of exactly 1/60 s as fast as possible (screenshots, headless
    // runs). Answers false when the program was asked to quit before the end.
    bool RunFixed(int64_t steps);

    // Handles pending window, device and input events. Answers false once the program
    // should quit.
    bool PumpEvents();

    bool SaveScreenshot(const std::string& path, std::string& error) const {
        return _display->SaveScreenshot(path, error);
    }

    // Whether frames are drawn at all (headless runs may skip it).
    void SetDrawing(bool draw) { _drawing = draw; }
    bool inBackground() const { return _background; }
    // The game leaves the screen (or comes back): nothing is stepped and sound pauses. SDL
    // reports it through window events; a browser page also says so at once, since no frame
    // runs while it is hidden to carry the event.
    void SetBackground(bool background);
    // Told whenever the game leaves the screen or comes back (a session recording).
    void SetBackgroundObserver(std::function<void(bool background)> observer) {
        _backgroundObserver = std::move(observer);
    }
    // While off, the player's input and window changes are not passed to the game (a replay
    // plays the recorded ones); closing the window still quits.
    void SetLiveInput(bool live) { _liveInput = live; }

    SdlDisplay& display() const { return *_display; }
    TextCache& text() const { return *_text; }
    SdlRenderer& renderer() const { return *_renderer; }
    SdlInput& input() const { return *_input; }
    SdlAudio& audio() const { return *_audio; }
    Runtime& runtime() const { return _runtime; }

    static constexpr float kFrameStep = 1.0f / 60.0f;
    static constexpr float kMaxStep = 1.0f / 3.0f;

  private:
    SdlBackend(Runtime& runtime, SdlContext& context);
    void HandleEvent(const SDL_Event& e);
    void Draw();

    Runtime& _runtime;
    SdlContext& _context;
    std::unique_ptr<SdlDisplay> _display;
    std::unique_ptr<TextCache> _text;
    std::unique_ptr<SdlFontMetrics> _metrics;
    std::unique_ptr<SdlRenderer> _renderer;
    std::unique_ptr<SdlInput> _input;
    std::unique_ptr<SdlAudio> _audio;
    int _drawHook = 0;
    bool _drawing = true;
    bool _background = false;
    bool _quit = false;
    bool _liveInput = true;
    uint64_t _lastCounter = 0;
    std::function<void(bool)> _backgroundObserver;
};

}  // namespace Engine::Sdl
