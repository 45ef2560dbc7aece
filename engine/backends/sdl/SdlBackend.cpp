#include "engine/backends/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Core/Runtime.h"
#include "engine/Platform/Application.h"
#include "engine/Render/Screen.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/Text.h"
#include "engine/UI/UISystem.h"
#include "engine/backends/sdl/FontLocator.h"
#include "engine/backends/sdl/SdlAudio.h"
#include "engine/backends/sdl/SdlFontMetrics.h"
#include "engine/backends/sdl/SdlInput.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/backends/sdl/TextCache.h"

namespace Engine::Sdl {

std::unique_ptr<SdlBackend> SdlBackend::Create(Runtime& runtime, SdlContext& context, const Options& options,
                                               std::string& error) {
    if (!context.ok()) {
        error = context.error();
        return nullptr;
    }
    FontLocator::Result fonts = FontLocator().FindAll();
    if (!fonts.error.empty()) {
        error = fonts.error;
        return nullptr;
    }
    std::unique_ptr<SdlBackend> b(new SdlBackend(runtime, context));
    b->_display = SdlDisplay::Create(options.display, error);
    if (!b->_display)
        return nullptr;
    b->_text = std::make_unique<TextCache>(b->_display->renderer(), fonts.regular, fonts.bold);
    b->_renderer = std::make_unique<SdlRenderer>(runtime, b->_display->renderer(), *b->_text);
    b->_metrics = std::make_unique<SdlFontMetrics>(*b->_text);
    Text::SetFontMetrics(b->_metrics.get());
    b->_input = std::make_unique<SdlInput>(runtime);
    // Taps are routed and canvases laid out whether or not the game asked for them yet.
    runtime.Get<UISystem>();
    runtime.Get<EventSystem>();
    b->_audio = std::make_unique<SdlAudio>(runtime, options.audio && !context.headless());

    Screen::SetSize(b->_display->pixelWidth(), b->_display->pixelHeight());
    if (SDL_Window* window = b->_display->window()) {
        float dpi = 0.0f;
        if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &dpi, nullptr, nullptr) == 0 && dpi > 0.0f) {
#ifdef __EMSCRIPTEN__
            // A browser's answer already counts the device pixel ratio.
            Screen::SetDpi(dpi);
#else
            Screen::SetDpi(dpi * b->_display->pixelsPerPointX());
#endif
        }
    }
    runtime.loop().SetMaxStep(kMaxStep);
    SdlBackend* self = b.get();
    b->_drawHook = runtime.loop().AddHook(FramePhase::Draw, [self] { self->Draw(); });
    return b;
}

SdlBackend::SdlBackend(Runtime& runtime, SdlContext& context) : _runtime(runtime), _context(context) {}

SdlBackend::~SdlBackend() {
    _runtime.loop().RemoveHook(_drawHook);
    // Sound first: clips may still be playing; drawing resources before the renderer.
    _audio.reset();
    _renderer.reset();
    Text::SetFontMetrics(nullptr);
    _metrics.reset();
    _text.reset();
    _input.reset();
    _display.reset();
}

void SdlBackend::Draw() {
    if (!_drawing)
        return;
    _renderer->SetScreenSurface(_display->softwareScreen());
    _renderer->Draw(_display->pixelWidth(), _display->pixelHeight());
    _text->EndFrame();
}

bool SdlBackend::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        HandleEvent(e);
    if (Application::quitRequested())
        _quit = true;
    return !_quit;
}

void SdlBackend::HandleEvent(const SDL_Event& e) {
    if (!_liveInput && e.type != SDL_QUIT)
        return;
    _input->Handle(e, *_display);
    switch (e.type) {
        case SDL_QUIT:
            _quit = true;
            return;
        // Phones: the game leaves the screen.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            SetBackground(true);
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            SetBackground(false);
            return;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    SetBackground(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                    SetBackground(false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    if (_display->RefreshSize())
                        Screen::SetSize(_display->pixelWidth(), _display->pixelHeight());
                    break;
                default:
                    break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The GPU dropped our textures: make them again as they are drawn.
            _text->Clear();
            _renderer->ResetTextures();
            return;
        default:
            return;
    }
}

void SdlBackend::SetBackground(bool background) {
    if (background == _background)
        return;
    _background = background;
    _audio->SetPaused(background);
    if (_backgroundObserver)
        _backgroundObserver(background);
    // Coming back, the time spent away is not game time: the next frame is an ordinary one.
    if (!background)
        _lastCounter = 0;
}

bool SdlBackend::StepRealtime() {
    if (!PumpEvents())
        return false;
    if (_background)
        return true;
    uint64_t now = SDL_GetPerformanceCounter();
    float dt = kFrameStep;
    if (_lastCounter != 0) {
        const double seconds =
            static_cast<double>(now - _lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
        dt = static_cast<float>(static_cast<double>(std::llround(std::min(seconds, 3600.0) * 1e6)) * 1e-6);
    }
    _lastCounter = now;
    _runtime.loop().Step(dt);
    _display->Present();
    return true;
}

bool SdlBackend::StepFrame(float dt) {
    if (!PumpEvents())
        return false;
    if (_background)
        return true;
    _runtime.loop().Step(dt);
    _display->Present();
    return true;
}

void SdlBackend::RunRealtime() {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const double period = 1.0 / 60.0;
    _lastCounter = 0;
    for (;;) {
        uint64_t frameStart = SDL_GetPerformanceCounter();
        if (!StepRealtime())
            return;
        if (_background) {
            // Nothing is stepped or drawn; wait for the next event instead of spinning.
            SDL_WaitEventTimeout(nullptr, 250);
            continue;
        }
        // The frame cap: vsync usually already holds us at the display's rate, but a 144 Hz
        // screen or a driver without vsync would otherwise run the game flat out.
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / freq;
        if (spent < period - 0.001)
            SDL_Delay(static_cast<Uint32>((period - spent) * 1000.0));
    }
}

bool SdlBackend::RunFixed(int64_t steps) {
    for (int64_t i = 0; i < steps; ++i) {
        if (!PumpEvents())
            return false;
        _runtime.loop().Step(kFrameStep);
        // The last frame stays in the back buffer for a screenshot; the caller presents it.
        if (i + 1 < steps && !_display->offscreen())
            _display->Present();
    }
    return true;
}

}  // namespace Engine::Sdl
