// A session played in the real game (the SDL backend under its dummy driver, events arriving
// as SDL events, frames of varying length) is recorded, replayed by the simulator, and must
// come out the same: the event log byte for byte.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/GameProgram.h"
#include "app/GameSession.h"
#include "app/sim/MapProbe.h"
#include "app/sim/SimProgram.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Scene.h"
#include "engine/Core/Time.h"
#include "engine/Core/Transform.h"
#include "engine/Platform/Application.h"
#include "engine/Random/Random.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Collider2D.h"
#include "engine/Render/Screen.h"
#include "engine/Replay/SessionReader.h"
#include "engine/Scenes/SceneManager.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/RectTransform.h"
#include "game/Core/Scene/SceneTypes.h"
#include "game/Core/Score/GoodsType.h"
#include "game/DI/GameBoot.h"
#include "game/Map/Districts/DistrictButtonController.h"
#include "game/Map/Districts/DistrictButtonManager.h"
#include "game/Map/Districts/DistrictManager.h"

namespace {

namespace fs = std::filesystem;

// Opened in binary so that no newline conversion can hide or add a difference when two logs are
// compared byte for byte. A file that cannot be opened comes back as an empty string, not as an
// error, so a caller must check for known content before it trusts an equal result.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A restless player on a touch screen, speaking to the game only through SDL's event queue:
// taps, drags, two-finger pinches, the back key, and leaving the game (focus lost, window
// minimised) and coming back. It draws from its own random stream.
class SdlPlayer {
  public:
    // The engine turns the seed into the same numbers everywhere, but the standard leaves the
    // arithmetic of uniform_real_distribution to the library, so the exact play can differ between
    // standard libraries. The gesture counts at the end of the test are therefore compared with
    // lower bounds.
    explicit SdlPlayer(uint32_t seed) : _random(seed) {}

    double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(_random); }

    // Events due by `frame` go into SDL's queue; the next step reads them.
    void Release(int64_t frame) {
        // The list is not sorted by frame, so it is scanned whole on each call. Events due
        // together are pushed in the order they were added, which keeps focus lost ahead of
        // minimised and a finger's down ahead of its up.
        std::vector<Due> keep;
        for (const Due& d : _due) {
            if (d.frame <= frame) {
                // SDL_PushEvent takes a pointer to a non-const event and copies it into the queue,
                // so a local copy is enough.
                SDL_Event e = d.event;
                SDL_PushEvent(&e);
            } else {
                keep.push_back(d);
            }
        }
        _due.swap(keep);
    }
    // True until the last planned event has been released. The test loop plans nothing new
    // meanwhile, so an absence or a gesture runs to its end before the next planning pass.
    bool busy() const { return !_due.empty(); }

    // SDL gives finger positions as fractions of the window, so the pixel point is divided by the
    // screen size: on a screen 540 wide, x 270 becomes 0.5. The division happens when the event is
    // planned, not when it is released.
    void Finger(int64_t frame, Uint32 type, SDL_FingerID id, Engine::Vector2 screen) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = screen.x / static_cast<float>(Engine::Screen::width());
        e.tfinger.y = screen.y / static_cast<float>(Engine::Screen::height());
        e.tfinger.pressure = 1.0f;
        _due.push_back({frame, e});
    }
    // The finger goes up two frames after it went down and at the same point, so the game steps
    // with the finger held before it sees the release.
    void Tap(int64_t frame, Engine::Vector2 at) {
        const SDL_FingerID id = _nextFinger++;
        Finger(frame, SDL_FINGERDOWN, id, at);
        Finger(frame + 2, SDL_FINGERUP, id, at);
        ++taps;
    }
    // Moves in equal parts, one a frame, and lifts one frame after the last move. From x 100 to
    // 200 in 4 steps the finger is at 125, 150, 175 and 200 on frames 1 to 4 and goes up on frame
    // 5.
    void Drag(int64_t frame, Engine::Vector2 from, Engine::Vector2 to, int steps) {
        const SDL_FingerID id = _nextFinger++;
        Finger(frame, SDL_FINGERDOWN, id, from);
        for (int i = 1; i <= steps; ++i)
            Finger(frame + i, SDL_FINGERMOTION, id, from + (to - from) * (static_cast<float>(i) / steps));
        Finger(frame + steps + 1, SDL_FINGERUP, id, to);
        ++drags;
    }
    // The spread is measured from the centre to each finger, so the fingers are two spreads apart
    // horizontally, on a line tilted by 0.3. From 100 to 200 in 4 steps the spread is 125, 150,
    // 175, 200. Nothing clamps the points: with a centre near the edge a finger can lie outside
    // the screen.
    void Pinch(int64_t frame, Engine::Vector2 centre, float fromSpread, float toSpread, int steps) {
        const SDL_FingerID a = _nextFinger++, b = _nextFinger++;
        auto at = [&](float spread, float side) {
            return centre + Engine::Vector2{side * spread, 0.3f * side * spread};
        };
        Finger(frame, SDL_FINGERDOWN, a, at(fromSpread, -1.0f));
        Finger(frame, SDL_FINGERDOWN, b, at(fromSpread, 1.0f));
        for (int i = 1; i <= steps; ++i) {
            const float spread = fromSpread + (toSpread - fromSpread) * (static_cast<float>(i) / steps);
            Finger(frame + i, SDL_FINGERMOTION, a, at(spread, -1.0f));
            Finger(frame + i, SDL_FINGERMOTION, b, at(spread, 1.0f));
        }
        Finger(frame + steps + 1, SDL_FINGERUP, a, at(toSpread, -1.0f));
        Finger(frame + steps + 1, SDL_FINGERUP, b, at(toSpread, 1.0f));
        ++pinches;
    }
    void Key(int64_t frame, SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        _due.push_back({frame, e});
        // The same event is reused with its type changed, so the release carries the same key as
        // the press, one frame later.
        e.type = SDL_KEYUP;
        _due.push_back({frame + 1, e});
    }
    // Focus goes, the window is minimised, and some calls later it comes back.
    void LeaveAndReturn(int64_t frame, int away) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        _due.push_back({frame, e});
        e.window.event = SDL_WINDOWEVENT_MINIMIZED;
        _due.push_back({frame, e});
        e.window.event = SDL_WINDOWEVENT_RESTORED;
        // Both return events share one frame and keep their order, restored before focus gained.
        // They stay in the due list while the game is away, which keeps busy() true and the player
        // still.
        _due.push_back({frame + away, e});
        e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        _due.push_back({frame + away, e});
        ++absences;
    }

    Engine::Vector2 RandomPoint() {
        // A braced list is evaluated left to right, so x takes the first draw and y the second.
        return {static_cast<float>(Uniform(0.02, 0.98) * Engine::Screen::width()),
                static_cast<float>(Uniform(0.02, 0.98) * Engine::Screen::height())};
    }

    // Counted when a gesture is planned, not when the game receives it.
    int taps = 0, drags = 0, pinches = 0, absences = 0;

  private:
    // The frame is the number of the test loop's call, counted from 0, not a frame number of the
    // engine.
    struct Due {
        int64_t frame;
        SDL_Event event;
    };
    std::mt19937 _random;
    std::vector<Due> _due;
    // Goes up with each finger and is not reused, so gestures that overlap in time keep separate
    // fingers.
    SDL_FingerID _nextFinger = 10;
};

Engine::Scene* ActiveScene(Engine::Runtime& runtime) {
    return runtime.Get<Engine::SceneManager>().activeScene();
}

// Where a finger would tap the object: its middle, when it is on the screen and nothing covers it.
bool ScreenCentreOf(Engine::GameObject* go, Engine::Vector2& at) {
    // Accepting null lets callers pass the result of FindActive straight in.
    if (!go)
        return false;
    auto& events = go->scene()->runtime().Get<Engine::EventSystem>();
    // A UI object knows its rectangle on the screen; any other object has to be projected by the
    // main camera, and without one there is no answer. The point is written to `at` before the
    // tests below, so it means something only when the method returns true.
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(go->transform())) {
        at = rect->GetScreenRect().center();
    } else if (Engine::Camera* cam = Engine::Camera::main()) {
        const Engine::Vector3 p = cam->WorldToScreenPoint(go->transform()->position());
        at = {p.x, p.y};
    } else {
        return false;
    }
    // Keeps 4 pixels from each edge. Written as a negated "inside" test so that a coordinate that
    // is not a number fails too, since each comparison with it is false.
    if (!(at.x > 4.0f && at.y > 4.0f && at.x < Engine::Screen::width() - 4.0f &&
          at.y < Engine::Screen::height() - 4.0f))
        return false;
    // The UI is asked first and the world only when no UI is hit, so a panel lying over a world
    // object counts as covering it.
    Engine::GameObject* hit = events.RaycastUI(at);
    if (!hit)
        if (Engine::Collider2D* world = events.RaycastWorld(at))
            hit = world->gameObject();
    // The ray may hit a child, such as a label on a button, so the search climbs the parents.
    // Reaching the top without meeting the object means something else would take the tap.
    for (; hit; hit = hit->parentObject())
        if (hit == go)
            return true;
    return false;
}

class RecordedSession : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id in the name keeps test processes running at the same time out of each
        // other's folder. Anything left by an earlier process with the same id is removed first.
        dir = fs::path(::testing::TempDir()) / ("parcel-recorded-session-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        // A first start: the consent page comes first.
        setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
};

TEST_F(RecordedSession, ARandomPlayerInTheRealGameReplaysInTheSimulatorToTheSameEventLog) {
    const fs::path recording = dir / "session.pcs", gameLog = dir / "game.log",
                   replayLog = dir / "replay.log";
    App::AppOptions options;
    options.recordPath = recording.string();
    options.eventsPath = gameLog.string();
    // Used twice: it seeds the engine's random numbers and is handed to StartCapture for the
    // recording's header. The two must agree, or the replay would start from a seed the game did
    // not play with.
    constexpr uint32_t kSeed = 424242;

    SdlPlayer player(99);
    // Declared outside the inner scope because it is checked after the session is gone.
    int64_t districtsBought = 0;
    {
        // The scope around the session destroys the recorded game before the simulator runs in the
        // same process.
        auto session = std::make_unique<App::GameSession>(true);
        Engine::Runtime& runtime = session->runtime;
        // Seeded before the game boots and loads its first scene, so that draws made during the
        // start already come from the recorded seed.
        Engine::Random::InitState(kSeed);
        Engine::Sdl::SdlBackend::Options backendOptions;
        backendOptions.display.offscreen = true;
        backendOptions.audio = false;
        std::string error;
        session->backend = Engine::Sdl::SdlBackend::Create(runtime, session->context, backendOptions, error);
        ASSERT_TRUE(session->backend) << error;
        Engine::Sdl::SdlBackend& backend = *session->backend;
        backend.SetDrawing(false);  // nobody looks; the rules run as in a window
        DI::BootGame(runtime);
        // Capture starts before the first scene is loaded and the first frame is stepped, so the
        // recording begins where the game does.
        ASSERT_TRUE(App::GameProgram::StartCapture(*session, options, kSeed));
        runtime.Get<Engine::SceneManager>().LoadScene(0);

        constexpr int64_t kMapScene = static_cast<int64_t>(Olvan::Core::SceneTypes::MAIN);
        int step = 0;  // the start: consent, the loading scene's play button, the world map's
        // All three are call numbers: the earliest call for the next plan, the earliest for the
        // next tap on a district button, and the call at which the probe was attached to the
        // present map.
        int64_t nextAction = 0, buyAt = 0, onMapSince = -1;
        Sim::MapProbe map;
        Engine::Scene* probed = nullptr;
        // The upper limit ends a run in which no district is ever bought; the check on
        // districtsBought below then reports it.
        for (int64_t call = 0; call < 60000; ++call) {
            player.Release(call);
            // Frames as a phone gives them: mostly 60 or 30 a second with jitter, now and then a
            // stall (which the game caps at a third of a second).
            double dt = player.Uniform(0.004, 0.036);
            if (player.Uniform(0.0, 1.0) < 0.01)
                dt = player.Uniform(0.2, 0.6);
            if (!backend.StepFrame(static_cast<float>(dt)))
                ADD_FAILURE() << "the game quit at call " << call << " " << Engine::Application::stopReason();

            Engine::Scene* scene = ActiveScene(runtime);
            // Events are released and the game is stepped on every call; just the planning below
            // waits.
            if (!scene || player.busy() || call < nextAction)
                continue;
            Engine::Vector2 at;
            // The first start as a player goes through it: tick the consent once, then press
            // each play button until its page has gone.
            const bool onMap = scene->buildIndex() == kMapScene;
            if (step == 0) {
                if (!onMap && ScreenCentreOf(scene->FindActive("Consent"), at)) {
                    player.Tap(call + 1, at);

                    step = 1;
                }
                // Set whether or not the tap was made, so a consent box that is not there yet is
                // looked for again 30 calls later.
                nextAction = call + 30;
                continue;
            }
            if (step == 1 && onMap)
                step = 2;
            if (step < 3) {
                Engine::GameObject* play = scene->FindActive("PlayButton");
                // A missing button ends the start only on the map. In step 1 it means that a page
                // is still loading, and the loop looks again 60 calls later.
                if (step == 2 && !play) {
                    step = 3;
                } else {
                    if (ScreenCentreOf(play, at))
                        player.Tap(call + 1, at);
                    nextAction = call + 60;
                    continue;
                }
            }
            // The probe is bound to one scene and its container, so a new scene needs a fresh one.
            // The time on the map starts again with it.
            if (scene != probed) {
                map = Sim::MapProbe();
                map.Attach(*runtime.Get<Engine::SceneManager>().activeContainer(), *scene);
                probed = scene;
                onMapSince = call;
            }
            nextAction = call + static_cast<int64_t>(player.Uniform(10, 60));
            // Once the city can pay for the next district, its button, then the popup's buy.
            if (Engine::GameObject* buy = scene->FindActive("BuyButton"); buy && ScreenCentreOf(buy, at)) {
                // While the popup's button can be reached it is pressed before any random action,
                // and the rest of the pass is skipped.
                player.Tap(call + 1, at);
                continue;
            }
            // One district is open from the start, so with none bought the count must be 1. A
            // higher count means a purchase not yet noted, which the check further down catches up
            // with first.
            if (auto* districts = map.districts();
                districts && call >= buyAt && map.DistrictsOpen() == 1 + districtsBought)
                if (auto* buttons = districts->buttonManager())
                    for (const auto& ref : buttons->buttons())
                        if (auto* button = ref.Get(); button && !button->removed() &&
                                                      button->IsButtonAvailable() &&
                                                      ScreenCentreOf(button->gameObject(), at)) {
                            // The pass goes on to the dice below, so a random gesture may start on
                            // the same frame as this tap.
                            player.Tap(call + 1, at);
                            // Leaves 300 calls for the popup before a district button is tapped
                            // again.
                            buyAt = call + 300;
                            break;
                        }
            // Purchases are read from the game's state, not from the taps: with none noted and 2
            // districts open, 2 > 1 + 0 makes it 1.
            if (map.DistrictsOpen() > 1 + districtsBought)
                ++districtsBought;
            // Stopping takes both a purchase and more than 9000 calls on the present map, which
            // leaves room for enough gestures of each kind.
            if (districtsBought > 0 && call - onMapSince > 9000)
                break;
            // The bands give 35% taps, 20% drags, 17% pinches, 6% keys (half of them Escape), 4%
            // absences and 18% nothing.
            const double roll = player.Uniform(0.0, 1.0);
            if (roll < 0.35)
                player.Tap(call + 1, player.RandomPoint());
            else if (roll < 0.55)
                player.Drag(call + 1, player.RandomPoint(), player.RandomPoint(),
                            3 + static_cast<int>(player.Uniform(0, 12)));
            else if (roll < 0.72)
                player.Pinch(call + 1, player.RandomPoint(), static_cast<float>(player.Uniform(60, 200)),
                             static_cast<float>(player.Uniform(60, 300)),
                             4 + static_cast<int>(player.Uniform(0, 8)));
            else if (roll < 0.78)
                player.Key(call + 1, roll < 0.75 ? SDLK_ESCAPE : SDLK_SPACE);
            else if (roll < 0.82)
                player.LeaveAndReturn(call + 1, 5 + static_cast<int>(player.Uniform(0, 30)));
        }
        // Must come before the session is destroyed and before the files are read: the checks
        // below expect the recording's end record and the complete event log.
        ASSERT_EQ(App::GameProgram::FinishCapture(*session), 0);
    }
    EXPECT_GE(districtsBought, 1) << "the player never bought a district";
    EXPECT_GT(player.drags, 10);
    EXPECT_GT(player.pinches, 10);
    EXPECT_GT(player.absences, 3);

    // The recording holds what was played: fingers, leaving and coming back, frames of many lengths.
    std::string error;
    auto reader = Engine::Replay::SessionReader::Open(recording.string(), error);
    ASSERT_TRUE(reader) << error;
    EXPECT_EQ(reader->header().seed, kSeed);
    int64_t touches = 0, backgrounds = 0;
    std::vector<float> steps;
    Engine::Replay::SessionRecord r;
    while (reader->Next(r)) {
        touches += r.kind == Engine::Replay::SessionRecord::Kind::Touch;
        // A Background record with `down` set marks leaving; the one for coming back is not
        // counted.
        backgrounds += r.kind == Engine::Replay::SessionRecord::Kind::Background && r.down;
        if (r.kind == Engine::Replay::SessionRecord::Kind::Frame && steps.size() < 200)
            steps.push_back(r.step);
    }
    // Next returns false both at the end and at a record it cannot read, so ok() is needed to tell
    // the two apart.
    ASSERT_TRUE(reader->ok()) << reader->problem();
    EXPECT_TRUE(reader->sawEnd());
    EXPECT_GT(touches, 500);
    // Exact, unlike the bounds above: each absence sends focus lost and minimised, yet must be
    // recorded as a single departure.
    EXPECT_EQ(backgrounds, player.absences);
    // std::unique drops only neighbouring duplicates, so the steps are sorted first. More than 100
    // of the first 200 frames must differ in length.
    std::sort(steps.begin(), steps.end());
    EXPECT_GT(std::unique(steps.begin(), steps.end()) - steps.begin(), 100);

    const std::string game = ReadAll(gameLog);
    // Without these two checks, a pair of empty logs would pass the comparison at the end.
    ASSERT_NE(game.find(" AddDistrict "), std::string::npos);
    ASSERT_NE(game.find(" TaskCompleted "), std::string::npos);

    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = Sim::SimProgram::Run(
        {"--replay", recording.string(), "--events", replayLog.string(), "--json"}, out, err);
    // The simulator leaves both streams at their end, so they are rewound before reading.
    std::rewind(out);
    std::rewind(err);
    char buffer[8192] = {};
    // The explicit length lets both reads share one buffer without leftovers. Text beyond 8191
    // bytes is dropped.
    std::string report(buffer, std::fread(buffer, 1, sizeof buffer - 1, out));
    std::string errors(buffer, std::fread(buffer, 1, sizeof buffer - 1, err));
    std::fclose(out);
    std::fclose(err);
    EXPECT_EQ(status, 0) << report << errors;
    EXPECT_NE(report.find("\"same\":true"), std::string::npos) << report;
    // Compares the files themselves, independently of the simulator's own verdict in the report.
    EXPECT_EQ(ReadAll(replayLog), game) << "the replay's event log differs from the recorded game's";
}

}  // namespace
