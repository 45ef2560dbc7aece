#include "app/GameProgram.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/Gallery/GalleryScene.h"
#include "app/GameSession.h"
#ifdef __EMSCRIPTEN__
#include "app/Web/WebPage.h"
#endif
#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Core/Time.h"
#include "engine/Log/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Random/Random.h"
#include "engine/Render/Camera.h"
#include "engine/Scenes/SceneManager.h"
#include "engine/UI/EventSystem.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/backends/sdl/SdlContext.h"
#include "game/DI/GameBoot.h"

namespace App {

namespace {

bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

bool DummyVideoRequested() {
    const char* v = std::getenv("SDL_VIDEODRIVER");
    return v && std::strcmp(v, "dummy") == 0;
}

// What the game shows until the composition root registers its scenes.
std::unique_ptr<Engine::Scene> MakeEmptyScene(Engine::Runtime& runtime) {
    auto scene = std::make_unique<Engine::Scene>(runtime, "Empty", 0);
    Engine::GameObject* cam = scene->CreateGameObject("Main Camera");
    cam->transform()->SetPosition({0.0f, 0.0f, -10.0f});
    cam->AddComponent<Engine::Camera>()->backgroundColor = Engine::Color::FromHex("#8FD16A");
    return scene;
}

std::string PathOf(Engine::GameObject* go) {
    std::string path = go->name;
    for (Engine::GameObject* p = go->parentObject(); p; p = p->parentObject())
        path = p->name + "/" + path;
    return path;
}

// Empty when the object took the tap; otherwise why not. A scripted run that misses a tap
// would go on to record a different game than the one asked for.
std::string TapNamed(Engine::Runtime& runtime, const std::string& name) {
    char when[32];
    std::snprintf(when, sizeof when, "%.2f", Engine::Time::time());
    for (Engine::Scene* scene : runtime.scenes())
        if (Engine::GameObject* go = scene->FindActive(name)) {
            if (!runtime.Get<Engine::EventSystem>().TapObject(PathOf(go)))
                return "--tap: " + name + " did not take the tap at " + when + " s";
            return {};
        }
    return "--tap: no active object named \"" + name + "\" at " + when + " s";
}

// Steps the game, tapping what --tap asked for on the frames it asked for.
class ScriptedRun {
  public:
    ScriptedRun(Engine::Runtime& runtime, Engine::Sdl::SdlBackend& backend, std::vector<AppOptions::Tap> taps)
        : _runtime(runtime), _backend(backend), _taps(std::move(taps)) {
        std::stable_sort(_taps.begin(), _taps.end(),
                         [](const auto& a, const auto& b) { return a.at < b.at; });
    }

    // False when the window was closed or a tap found nothing to tap (error() says which).
    bool Run(int64_t steps) {
        const int64_t end = _done + steps;
        while (_done < end) {
            while (_next < _taps.size() && AppOptions::StepsFor(_taps[_next].at) <= _done) {
                _error = TapNamed(_runtime, _taps[_next++].object);
                if (!_error.empty())
                    return false;
            }
            int64_t until = end;
            if (_next < _taps.size())
                until = std::clamp<int64_t>(AppOptions::StepsFor(_taps[_next].at), _done + 1, end);
            if (!_backend.RunFixed(until - _done))
                return false;
            _done = until;
        }
        return true;
    }

    const std::string& error() const { return _error; }

  private:
    Engine::Runtime& _runtime;
    Engine::Sdl::SdlBackend& _backend;
    std::vector<AppOptions::Tap> _taps;
    size_t _next = 0;
    int64_t _done = 0;
    std::string _error;
};

// A game whose content stopped it did not run as asked, however its loop ended afterwards
// (the window closing, the last headless frame): 1 with the reason on stderr, else 0.
int StoppedStatus() {
    const std::string& reason = Engine::Application::stopReason();
    if (reason.empty())
        return 0;
    std::fprintf(stderr, "parcel-city: the game stopped: %s\n", reason.c_str());
    return 1;
}

size_t CountObjects(Engine::Runtime& runtime) {
    size_t n = 0;
    for (Engine::Scene* s : runtime.scenes())
        n += s->AllObjects().size();
    return n;
}

}  // namespace

bool GameProgram::HasDisplay() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#else
    return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY");
#endif
}

int GameProgram::Run(const AppOptions& options) {
    const bool headless = options.headlessSeconds.has_value();
    // A screenshot needs no screen: without one (or when asked) it draws offscreen.
    const bool offscreen = headless || (options.screenshot() && (DummyVideoRequested() || !HasDisplay()));

    if (!offscreen && !HasDisplay() && !EnvSet("SDL_VIDEODRIVER")) {
        // SDL would fall back to a driver with no visible window and run forever unseen.
        std::fprintf(stderr,
                     "parcel-city: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                     "use --headless SECONDS or --screenshot FILE\n");
        return 1;
    }

    auto session = std::make_unique<GameSession>(offscreen);
    Engine::Runtime& runtime = session->runtime;
    if (options.seed)
        Engine::Random::InitState(*options.seed);
    else
        Engine::Random::Randomize();

    Engine::Sdl::SdlBackend::Options backendOptions;
    backendOptions.display.offscreen = offscreen;
    backendOptions.display.width = options.windowWidth;
    backendOptions.display.height = options.windowHeight;
    backendOptions.audio = !offscreen;
    std::string error;
    session->backend = Engine::Sdl::SdlBackend::Create(runtime, session->context, backendOptions, error);
    if (!session->backend) {
        std::fprintf(stderr, "parcel-city: %s\n", error.c_str());
        return 1;
    }
    Engine::Sdl::SdlBackend* backend = session->backend.get();

    if (options.gallery) {
        session->ownScene = std::make_unique<Engine::Scene>(runtime, "Gallery", 0);
        GalleryScene::Build(*session->ownScene);
    } else {
        DI::BootGame(runtime);
        auto& scenes = runtime.Get<Engine::SceneManager>();
        if (scenes.HasScene(0))
            scenes.LoadScene(0);
        else
            session->ownScene = MakeEmptyScene(runtime);
    }

    ScriptedRun script(runtime, *backend, options.taps);
    if (options.screenshot()) {
        int64_t steps = std::max<int64_t>(AppOptions::StepsFor(options.screenshotAt), 1);
        // Only the frame in the picture needs pixels; software drawing of every frame before it
        // would make a late screenshot take minutes.
        backend->SetDrawing(false);
        bool ran = script.Run(steps - 1);
        backend->SetDrawing(true);
        const bool shot = ran && script.Run(1);
        // Content that stopped the game, even in the very frame of the picture, gets no picture.
        if (StoppedStatus() != 0)
            return 1;
        if (!shot) {
            std::fprintf(
                stderr, "parcel-city: %s\n",
                script.error().empty() ? "closed before the screenshot was taken" : script.error().c_str());
            return 1;
        }
        if (!backend->SaveScreenshot(options.screenshotPath, error)) {
            std::fprintf(stderr, "parcel-city: %s\n", error.c_str());
            return 1;
        }
        std::printf("Wrote %s (frame %lld, %.2f s of game time)\n", options.screenshotPath.c_str(),
                    static_cast<long long>(Engine::Time::frameCount()), Engine::Time::time());
        return 0;
    }

    if (headless) {
        auto start = std::chrono::steady_clock::now();
        // Nobody sees these frames: only the last one is drawn, so drawing is still exercised
        // without slowing the run down.
        int64_t steps = AppOptions::StepsFor(*options.headlessSeconds);
        backend->SetDrawing(false);
        bool finished = script.Run(std::max<int64_t>(steps - 1, 0));
        backend->SetDrawing(true);
        if (finished && steps > 0)
            finished = script.Run(1);
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf(
            "Parcel City ran %lld frames (%.1f s of game time) headless in %.2f s; %zu objects in %zu "
            "scenes%s\n",
            static_cast<long long>(Engine::Time::frameCount()), Engine::Time::time(), wall,
            CountObjects(runtime), runtime.scenes().size(), finished ? "" : " (stopped early)");
        if (!script.error().empty()) {
            std::fprintf(stderr, "parcel-city: %s\n", script.error().c_str());
            return 1;
        }
        return StoppedStatus();
    }

#ifdef __EMSCRIPTEN__
    // The browser runs the frames from here on; main returns and the session stays.
    WebPage::Start(std::move(session));
    return 0;
#else
    backend->RunRealtime();
    return StoppedStatus();
#endif
}

}  // namespace App
