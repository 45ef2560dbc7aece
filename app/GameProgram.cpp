#include "app/GameProgram.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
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
#include "engine/Render/Screen.h"
#include "engine/Replay/ContentFingerprint.h"
#include "engine/Replay/SessionPlayer.h"
#include "engine/Replay/SessionReader.h"
#include "engine/Replay/SessionRecorder.h"
#include "engine/Resources/Resources.h"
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
// A recording keeps the tap as a tap on that object, since it never passes through the input.
std::string TapNamed(Engine::Runtime& runtime, const std::string& name,
                     Engine::Replay::SessionRecorder* recorder) {
    char when[32];
    std::snprintf(when, sizeof when, "%.2f", Engine::Time::time());
    for (Engine::Scene* scene : runtime.scenes())
        if (Engine::GameObject* go = scene->FindActive(name)) {
            const std::string path = PathOf(go);
            if (recorder)
                recorder->TapObject(path);
            if (!runtime.Get<Engine::EventSystem>().TapObject(path))
                return "--tap: " + name + " did not take the tap at " + when + " s";
            return {};
        }
    return "--tap: no active object named \"" + name + "\" at " + when + " s";
}

// Steps the game, tapping what --tap asked for on the frames it asked for.
class ScriptedRun {
  public:
    ScriptedRun(Engine::Runtime& runtime, Engine::Sdl::SdlBackend& backend, std::vector<AppOptions::Tap> taps,
                Engine::Replay::SessionRecorder* recorder)
        : _runtime(runtime), _backend(backend), _taps(std::move(taps)), _recorder(recorder) {
        std::stable_sort(_taps.begin(), _taps.end(),
                         [](const auto& a, const auto& b) { return a.at < b.at; });
    }

    // False when the window was closed or a tap found nothing to tap (error() says which).
    bool Run(int64_t steps) {
        const int64_t end = _done + steps;
        while (_done < end) {
            while (_next < _taps.size() && AppOptions::StepsFor(_taps[_next].at) <= _done) {
                _error = TapNamed(_runtime, _taps[_next++].object, _recorder);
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
    Engine::Replay::SessionRecorder* _recorder;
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

// The content's fingerprint, or 0 (with a warning) when it cannot be read: a recording is
// still worth having, and its replay will say the content differs.
uint64_t ShippedContentFingerprint() {
    std::string error;
    const std::optional<uint64_t> fingerprint =
        Engine::Replay::ContentFingerprint::Of(Engine::Resources::contentRoot(), error);
    if (!fingerprint)
        Engine::Log::Warning("the recording holds no content fingerprint: " + error);
    return fingerprint.value_or(0);
}

#ifdef __EMSCRIPTEN__
constexpr const char* kRecordingLabel = "web";
#else
constexpr const char* kRecordingLabel = "desktop";
#endif

// Starts the event log and the recording the options ask for (a browser always records, in
// memory). Call after the game's boot, before its first frame. False with the reason on
// stderr.
bool StartSessionCapture(GameSession& session, const AppOptions& options, uint32_t seed) {
    Engine::Runtime& runtime = session.runtime;
    if (!options.eventsPath.empty() && !session.events.Open(options.eventsPath)) {
        std::fprintf(stderr, "parcel-city: %s\n", session.events.error().c_str());
        return false;
    }
#ifdef __EMSCRIPTEN__
    const bool record = true;
    if (WebPage::keepEventLog())
        session.events.KeepText(WebPage::kEventLogLimit);
#else
    const bool record = !options.recordPath.empty();
#endif
    if (!record && options.eventsPath.empty())
        return true;
    session.events.Watch(runtime);
    if (!record)
        return true;

    Engine::Replay::SessionHeader header;
    header.seed = seed;
    header.contentFingerprint = ShippedContentFingerprint();
    header.label = kRecordingLabel;
    header.store = Sim::SavedDataOf(runtime);
    Engine::Replay::SessionRecorder::Sink sink;
    Engine::Replay::SessionRecorder::Options recordOptions;
#ifdef __EMSCRIPTEN__
    // The page keeps the session in memory for the player to download; hours of play fit.
    recordOptions.limitBytes = WebPage::kRecordingLimit;
    sink = [&session](const uint8_t* data, size_t size) {
        session.recording.insert(session.recording.end(), data, data + size);
        return true;
    };
#else
    session.recordPath = options.recordPath;
    session.recordFile = std::fopen(options.recordPath.c_str(), "wb");
    if (!session.recordFile) {
        std::fprintf(stderr, "parcel-city: cannot write the recording %s: %s\n", options.recordPath.c_str(),
                     std::strerror(errno));
        return false;
    }
    // Whole records, handed to the system at once: a game that crashes leaves a file that
    // plays up to its last second.
    sink = [&session](const uint8_t* data, size_t size) {
        if (std::fwrite(data, 1, size, session.recordFile) == size && std::fflush(session.recordFile) == 0)
            return true;
        session.recordError = std::strerror(errno);
        return false;
    };
#endif
    session.recorder =
        std::make_unique<Engine::Replay::SessionRecorder>(runtime, header, std::move(sink), recordOptions);
    session.recorder->Flush();  // the header is on disk before the first frame
    Engine::Replay::SessionRecorder* recorder = session.recorder.get();
    session.backend->SetBackgroundObserver([recorder](bool background) { recorder->Background(background); });
    return true;
}

// Ends the recording with what the session came to and closes the files. 1 with the reason
// on stderr when something of them could not be written, else 0.
int FinishSessionCapture(GameSession& session) {
    int status = 0;
    if (session.recorder) {
        session.backend->SetBackgroundObserver({});
        session.recorder->Finish(session.events.count(), session.events.digest());
        const bool failed = session.recorder->failed();
        session.recorder.reset();
        if (session.recordFile && std::fclose(session.recordFile) != 0 && !failed)
            session.recordError = std::strerror(errno);
        session.recordFile = nullptr;
        if (failed || !session.recordError.empty()) {
            std::fprintf(stderr, "parcel-city: the recording %s could not be written whole: %s\n",
                         session.recordPath.c_str(), session.recordError.c_str());
            status = 1;
        }
    }
    if (!session.events.Close()) {
        std::fprintf(stderr, "parcel-city: %s\n", session.events.error().c_str());
        status = 1;
    }
    return status;
}

uint32_t FreshSeed() {
    std::random_device device;
    return device();
}

// parcel-city --replay FILE: the recorded session in a window, at --speed times the pace it
// was recorded at. The player's input is ignored; closing the window stops it.
int RunReplay(const AppOptions& options) {
    using Engine::Replay::SessionReader;
    std::string error;
    std::optional<SessionReader> reader = SessionReader::Open(options.replayPath, error);
    SessionReader::Summary summary;
    if (reader && !SessionReader::Scan(*reader, summary, error))
        error = options.replayPath + ": " + error;
    if (!reader || !error.empty()) {
        std::fprintf(stderr, "parcel-city: %s\n", error.c_str());
        return 2;
    }
    const Engine::Replay::SessionHeader header = reader->header();
    const std::optional<uint64_t> fingerprint =
        Engine::Replay::ContentFingerprint::Of(Engine::Resources::contentRoot(), error);
    if (!fingerprint || *fingerprint != header.contentFingerprint) {
        const std::string what =
            fingerprint
                ? options.replayPath + " was recorded with other content (fingerprint " +
                      Engine::Replay::ContentFingerprint::Hex(header.contentFingerprint) +
                      "; this content is " + Engine::Replay::ContentFingerprint::Hex(*fingerprint) + ")"
                : error;
        if (!options.force) {
            std::fprintf(
                stderr,
                "parcel-city: %s, so its replay would go another way; give --force to watch it anyway\n",
                what.c_str());
            return 2;
        }
        std::fprintf(stderr, "parcel-city: %s; replaying anyway (--force)\n", what.c_str());
    }
    // A screenshot of a replayed moment needs no screen, as any screenshot.
    const bool offscreen = options.screenshot() && (DummyVideoRequested() || !GameProgram::HasDisplay());
    if (!offscreen && !GameProgram::HasDisplay() && !EnvSet("SDL_VIDEODRIVER")) {
        std::fprintf(stderr,
                     "parcel-city: no display to show the replay in; parcel-city-sim --replay %s plays it "
                     "headless\n",
                     options.replayPath.c_str());
        return 1;
    }

    auto session = std::make_unique<GameSession>(offscreen);
    Engine::Runtime& runtime = session->runtime;
    Engine::Sdl::SdlBackend::Options backendOptions;
    backendOptions.display.offscreen = offscreen;
    backendOptions.audio = !offscreen;
    if (summary.hasScreen) {
        backendOptions.display.width =
            std::clamp(summary.firstScreen.id, AppOptions::kMinWindowSide, AppOptions::kMaxWindowSide);
        backendOptions.display.height =
            std::clamp(summary.firstScreen.height, AppOptions::kMinWindowSide, AppOptions::kMaxWindowSide);
    }
    session->backend = Engine::Sdl::SdlBackend::Create(runtime, session->context, backendOptions, error);
    if (!session->backend) {
        std::fprintf(stderr, "parcel-city: %s\n", error.c_str());
        return 1;
    }
    Engine::Sdl::SdlBackend* backend = session->backend.get();
    backend->SetLiveInput(false);
    // The game lays itself out for the recorded screen; a window the system made another size
    // (a phone's screen taller than the monitor, a high-density display) shows it cropped.
    if (summary.hasScreen && (backend->display().pixelWidth() != summary.firstScreen.id ||
                              backend->display().pixelHeight() != summary.firstScreen.height))
        std::fprintf(
            stderr,
            "parcel-city: the window has %dx%d pixels, the recorded screen %dx%d: the picture may be "
            "cropped or shifted (the game plays the same)\n",
            backend->display().pixelWidth(), backend->display().pixelHeight(), summary.firstScreen.id,
            summary.firstScreen.height);
    // The player already opened what the recorded game opened.
    Engine::Application::SetUrlOpener([](const std::string& url) {
        Engine::Log::Info("replay: the recorded game opened " + url);
        return true;
    });
    if (!options.eventsPath.empty() && !session->events.Open(options.eventsPath)) {
        std::fprintf(stderr, "parcel-city: %s\n", session->events.error().c_str());
        return 2;
    }
    if (summary.hasScreen) {
        Engine::Screen::SetSize(summary.firstScreen.id, summary.firstScreen.height);
        Engine::Screen::SetDpi(summary.firstScreen.amount);
    }
    Sim::StartRecordedGame(runtime, header, session->replayStore, session->events);

    // A screenshot plays as fast as it can, drawing only the last frames before its moment, and
    // keeps the last one in the back buffer for the picture.
    const bool shooting = options.screenshot();
    // Paced against the wall clock: each frame is shown when its game time, sped up, has come.
    // The time is the step the game took, capped as the recorded game capped it: a file's step
    // of an hour is a third of a second of play, not an hour of a window that cannot be closed.
    const auto start = std::chrono::steady_clock::now();
    double gameSeconds = 0.0;
    Engine::Replay::SessionPlayer player(runtime, std::move(*reader),
                                         {.step =
                                              [&](float step) {
                                                  runtime.loop().Step(step);
                                                  if (!shooting)
                                                      backend->display().Present();
                                                  gameSeconds += Engine::Time::unscaledDeltaTime();
                                              },
                                          .background = {}});
    std::printf("Replaying %s (%lld frames, %.1f s, recorded on %s) at %gx\n", options.replayPath.c_str(),
                static_cast<long long>(summary.frames), summary.seconds, header.label.c_str(), options.speed);
    if (shooting)
        backend->SetDrawing(false);
    bool closed = false, shot = false;
    float lastStep = 1.0f / 60.0f;
    for (;;) {
        if (!backend->PumpEvents()) {
            closed = true;
            break;
        }
        const double before = gameSeconds;
        if (shooting)
            backend->SetDrawing(before + 2.0 * lastStep >= options.screenshotAt);
        if (!player.PlayFrame())
            break;
        if (gameSeconds > before)
            lastStep = static_cast<float>(gameSeconds - before);
        if (shooting) {
            if (gameSeconds >= options.screenshotAt) {
                shot = true;
                break;
            }
            continue;
        }
        const auto due = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                     std::chrono::duration<double>(gameSeconds / options.speed));
        std::this_thread::sleep_until(due);
    }
    if (shooting) {
        if (!shot) {
            std::fprintf(stderr, "parcel-city: the recording ends at %.2f s, before --at %.2f\n", gameSeconds,
                         options.screenshotAt);
            return 1;
        }
        if (!backend->SaveScreenshot(options.screenshotPath, error)) {
            std::fprintf(stderr, "parcel-city: %s\n", error.c_str());
            return 1;
        }
        std::printf("Wrote %s (frame %lld of the recording, %.2f s of game time)\n",
                    options.screenshotPath.c_str(), static_cast<long long>(player.frames()), gameSeconds);
        return session->events.Close() ? 0 : 1;
    }
    int status = 0;
    if (closed) {
        std::printf("Stopped at frame %lld of %lld\n", static_cast<long long>(player.frames()),
                    static_cast<long long>(summary.frames));
    } else if (!summary.ended) {
        std::printf(
            "Replayed to the last frame (%lld); the recording has no end (the game stopped without "
            "closing it)\n",
            static_cast<long long>(player.frames()));
    } else if (summary.end.frames == player.frames() && summary.end.events == session->events.count() &&
               summary.end.digest == session->events.digest()) {
        std::printf("Replayed %lld frames: the same as the recorded game (%lld events)\n",
                    static_cast<long long>(player.frames()), static_cast<long long>(session->events.count()));
    } else {
        std::printf(
            "Replayed %lld frames, but it went another way than the recorded game (%lld events, "
            "recorded %lld)\n",
            static_cast<long long>(player.frames()), static_cast<long long>(session->events.count()),
            static_cast<long long>(summary.end.events));
        status = 1;
    }
    std::fflush(stdout);
    // The last frame stays on screen to be looked at until the window is closed.
    if (!closed && !DummyVideoRequested())
        while (backend->PumpEvents())
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
    if (!session->events.Close()) {
        std::fprintf(stderr, "parcel-city: %s\n", session->events.error().c_str());
        status = std::max(status, 1);
    }
    return status;
}

}  // namespace

bool GameProgram::StartCapture(GameSession& session, const AppOptions& options, uint32_t seed) {
    return StartSessionCapture(session, options, seed);
}

int GameProgram::FinishCapture(GameSession& session) {
    return FinishSessionCapture(session);
}

bool GameProgram::HasDisplay() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#else
    return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY");
#endif
}

int GameProgram::Run(const AppOptions& options) {
    if (options.replaying())
        return RunReplay(options);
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
    // A seed of our own when none is given, so a recording can name it.
    const uint32_t seed = options.seed ? *options.seed : FreshSeed();
    Engine::Random::InitState(seed);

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
        if (!StartSessionCapture(*session, options, seed))
            return 1;
        auto& scenes = runtime.Get<Engine::SceneManager>();
        if (scenes.HasScene(0))
            scenes.LoadScene(0);
        else
            session->ownScene = MakeEmptyScene(runtime);
    }

    ScriptedRun script(runtime, *backend, options.taps, session->recorder.get());
    if (options.screenshot()) {
        int64_t steps = std::max<int64_t>(AppOptions::StepsFor(options.screenshotAt), 1);
        // Only the frame in the picture needs pixels; software drawing of every frame before it
        // would make a late screenshot take minutes.
        backend->SetDrawing(false);
        bool ran = script.Run(steps - 1);
        backend->SetDrawing(true);
        const bool shot = ran && script.Run(1);
        const int captured = FinishSessionCapture(*session);
        // Content that stopped the game, even in the very frame of the picture, gets no picture.
        if (StoppedStatus() != 0 || captured != 0)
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
        const int captured = FinishSessionCapture(*session);
        if (!script.error().empty()) {
            std::fprintf(stderr, "parcel-city: %s\n", script.error().c_str());
            return 1;
        }
        return std::max(StoppedStatus(), captured);
    }

#ifdef __EMSCRIPTEN__
    // The browser runs the frames from here on; main returns and the session stays.
    WebPage::Start(std::move(session));
    return 0;
#else
    backend->RunRealtime();
    const int captured = FinishSessionCapture(*session);
    return std::max(StoppedStatus(), captured);
#endif
}

}  // namespace App
