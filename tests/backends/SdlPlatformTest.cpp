/*
 * Checks the SDL side of the engine: font lookup, input, the loop, the save folder and sound. The
 * fixture tests put made-up events in SDL's own queue, let the backend take them in with a step or
 * a pump, and then read the engine's input, time and screen state. The font, key map, save folder
 * and audio tests call their classes directly, without a backend. Environment variables belong to
 * the whole process, so tests that change them set them again before they end.
 */
#include <SDL_mixer.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "SdlFixture.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Core/Scene.h"
#include "engine/Core/Time.h"
#include "engine/Input/InputSystem.h"
#include "engine/Log/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Render/Screen.h"
#include "engine/Resources/Resources.h"
#include "engine/backends/sdl/FontLocator.h"
#include "engine/backends/sdl/SdlAudio.h"
#include "engine/backends/sdl/SdlInput.h"

namespace {

namespace fs = std::filesystem;
using Engine::KeyCode;
using Engine::Sdl::FontFace;
using Engine::Sdl::FontLocator;

// ---- fonts

TEST(FontLocator, MissingFontNamesThePathAndThePackage) {
    FontLocator locator({"/nonexistent/fonts"});
    auto r = locator.FindAll();
    // Both faces are missing here, yet the message names the regular one alone: the search reports
    // one missing file, not a list.
    EXPECT_EQ(r.error,
              "Font not found: /nonexistent/fonts/DejaVuSans.ttf (install it with: sudo apt-get install "
              "fonts-dejavu-core)");
    EXPECT_FALSE(locator.Find(FontFace::Bold));
}

TEST(FontLocator, EarlierFoldersWinAndBothFacesAreNeeded) {
    fs::path dir = fs::path(::testing::TempDir()) / "parcel_fonts";
    fs::create_directories(dir);
    // One byte is no font, so this passes only while the locator goes by the file being there and
    // never parses it. The temporary stream closes at the end of the statement, before the search
    // starts.
    std::ofstream(dir / "DejaVuSans.ttf") << "x";
    FontLocator locator({dir.string(), "/usr/share/fonts/truetype/dejavu"});
    EXPECT_EQ(locator.Find(FontFace::Regular), (dir / "DejaVuSans.ttf").string());
    // The bold face is only in the system folder, which is found next.
    EXPECT_EQ(locator.Find(FontFace::Bold), "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    // With the system folder left out only the regular face can be found, so the error has to name
    // the bold one.
    auto partial = FontLocator({dir.string()}).FindAll();
    EXPECT_NE(partial.error.find("DejaVuSans-Bold.ttf"), std::string::npos);
    fs::remove_all(dir);
}

// ---- input

class SdlInputTest : public SdlFixture {
  protected:
    void Push(const SDL_Event& e) {
        // SDL_PushEvent takes a non-const pointer and stamps the time into the event; the copy
        // leaves the caller's event as it was, ready to be changed and pushed again.
        SDL_Event copy = e;
        SDL_PushEvent(&copy);
    }
    Engine::InputSystem& input() { return runtime.Get<Engine::InputSystem>(); }
};

TEST_F(SdlInputTest, MouseIsAFingerAndTouchesAreFingersOfTheirOwn) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 100;
    down.button.y = 200;
    Push(down);
    SDL_Event touch{};
    touch.type = SDL_FINGERDOWN;
    touch.tfinger.fingerId = 77;
    touch.tfinger.x = 0.5f;
    touch.tfinger.y = 0.25f;
    Push(touch);
    // Both events are queued before this single step, so the mouse and the touch go down in the
    // same frame.
    ASSERT_TRUE(backend->RunFixed(1));

    const Engine::Finger* mouse = input().FindFinger(Engine::Finger::MouseId);
    ASSERT_NE(mouse, nullptr);
    EXPECT_TRUE(mouse->wentDown);
    EXPECT_EQ(mouse->screenPosition, (Engine::Vector2{100, 200}));
    // Checked with ASSERT because the next line indexes the second finger. The mouse was pushed
    // first, so the touch is at index 1, at 0.5 * 540 = 270 and 0.25 * 960 = 240.
    ASSERT_EQ(input().fingers().size(), 2u);
    const Engine::Finger& finger = input().fingers()[1];
    EXPECT_EQ(finger.screenPosition, (Engine::Vector2{270, 240}));  // normalised to the 540x960 screen

    // Losing focus lifts everything: a release in another window never reaches us.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    ASSERT_TRUE(backend->RunFixed(1));
    for (const auto& f : input().fingers())
        EXPECT_TRUE(f.wentUp);
}

TEST_F(SdlInputTest, KeysArriveOnceAndRepeatsAreIgnored) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_p;
    Push(key);
    key.key.repeat = 1;
    Push(key);
    ASSERT_TRUE(backend->RunFixed(1));
    EXPECT_TRUE(input().GetKeyDown(KeyCode::P));
    // No event is pushed for this step: the "down" edge lasts one step, while the key stays held
    // because no key-up has come.
    ASSERT_TRUE(backend->RunFixed(1));
    EXPECT_FALSE(input().GetKeyDown(KeyCode::P));
    EXPECT_TRUE(input().GetKey(KeyCode::P));
}

TEST(SdlInputMap, GameKeys) {
    using Engine::Sdl::SdlInput;
    EXPECT_EQ(SdlInput::MapKey(SDLK_SPACE), KeyCode::Space);
    EXPECT_EQ(SdlInput::MapKey(SDLK_p), KeyCode::P);
    EXPECT_EQ(SdlInput::MapKey(SDLK_z), KeyCode::Z);
    EXPECT_EQ(SdlInput::MapKey(SDLK_F1), KeyCode::F1);
    EXPECT_EQ(SdlInput::MapKey(SDLK_F3), KeyCode::F3);
    EXPECT_EQ(SdlInput::MapKey(SDLK_0), KeyCode::Alpha0);
    EXPECT_EQ(SdlInput::MapKey(SDLK_LCTRL), KeyCode::LeftControl);
    // The back button of Android phones acts as Escape.
    EXPECT_EQ(SdlInput::MapKey(SDLK_AC_BACK), KeyCode::Escape);
    EXPECT_EQ(SdlInput::MapKey(SDLK_CAPSLOCK), KeyCode::None);
}

// ---- the loop

TEST_F(SdlFixture, BackgroundPausesSteppingAndKeepsTheGamesTimeScale) {
    // A pause made by setting the scale to 0 and then to 1 would lose this value; 0.5 must still
    // be there after the restore.
    Engine::Time::SetTimeScale(0.5f);  // the game's own choice, e.g. a slow-motion effect
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    SDL_PushEvent(&e);
    EXPECT_TRUE(backend->PumpEvents());
    EXPECT_TRUE(backend->inBackground());
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    SDL_PushEvent(&e);
    EXPECT_TRUE(backend->PumpEvents());
    EXPECT_FALSE(backend->inBackground());
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0.5f);

    // On phones the system says so directly.
    e = {};
    e.type = SDL_APP_DIDENTERBACKGROUND;
    SDL_PushEvent(&e);
    backend->PumpEvents();
    EXPECT_TRUE(backend->inBackground());
    Engine::Time::SetTimeScale(1.0f);
}

TEST_F(SdlFixture, RealTimeLoopEndsOnQuitAndCapsTheStep) {
    EXPECT_FLOAT_EQ(runtime.loop().maxStep(), 1.0f / 3.0f);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Queued before the loop starts, since RunRealtime returns only when told to quit. The frame
    // count of 0 shows that the event is seen before any step is run.
    SDL_PushEvent(&quit);
    backend->RunRealtime();
    EXPECT_EQ(Engine::Time::frameCount(), 0);
    // The quit event is already used up, so this refusal comes from what the backend remembers.
    EXPECT_FALSE(backend->RunFixed(1)) << "once quit, it stays quit";
}

TEST_F(SdlFixture, ScreenSizeAndSaveFolderComeFromSdl) {
    EXPECT_EQ(Engine::Screen::width(), 540);
    EXPECT_EQ(Engine::Screen::height(), 960);
    const std::string& data = Engine::Application::persistentDataPath();
    ASSERT_FALSE(data.empty());
    EXPECT_NE(data.find("Olvan/ParcelCity"), std::string::npos);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the path begins with the temp folder.
    EXPECT_EQ(data.rfind(::testing::TempDir(), 0), 0u) << "tests keep out of the player's own folder";
}

// The XDG rules: an empty or relative XDG_DATA_HOME is ignored, so the saved data never lands
// under the folder the game happened to be started from.
TEST(SdlContext, SaveFolderIgnoresARelativeOrEmptyXdgDataHome) {
    // Copied into a string because the pointer from getenv may not survive the setenv below.
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const fs::path home = fs::path(::testing::TempDir()) / "parcel-city-xdg-home";
    setenv("HOME", home.c_str(), 1);
    for (const char* xdg : {"relative/data", "", "."}) {
        SCOPED_TRACE(xdg);
        setenv("XDG_DATA_HOME", xdg, 1);
        EXPECT_EQ(Engine::Sdl::SdlContext::PrefPath(), (home / ".local/share/Olvan/ParcelCity/").string());
        EXPECT_STREQ(std::getenv("XDG_DATA_HOME"), xdg) << "the variable is left as it was";
    }
    const fs::path absolute = home / "xdg";
    setenv("XDG_DATA_HOME", absolute.c_str(), 1);
    EXPECT_EQ(Engine::Sdl::SdlContext::PrefPath(), (absolute / "Olvan/ParcelCity/").string());
    setenv("HOME", savedHome.c_str(), 1);
    // Points the save folder back at the temp one, as the variable would otherwise keep this
    // test's last value.
    UseTempDataHome();
}

// ---- audio

TEST(SdlAudio, NoDeviceMeansOneWarningAndSilence) {
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "no-such-driver", 1), 0);
    Engine::Runtime runtime;
    {
        // Declared before the audio so that it is already listening when the constructor warns.
        Engine::LogCapture log;
        Engine::Sdl::SdlAudio audio(runtime, true);
        EXPECT_FALSE(audio.active());
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1u);
        // Without a device the object does not install itself as the current audio system; with
        // one it does, as the next test checks.
        EXPECT_NE(&Engine::AudioSystem::Current(), &audio);
    }
    // Replaces the bad driver name, which would otherwise stay set for whatever opens audio later
    // in this process.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(SdlAudio, PlaysAndStopsSourcesOnChannels) {
    // SDL's dummy driver opens without sound hardware, so the mixer really runs on a machine that
    // has none.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Engine::Runtime runtime;
    Engine::Scene scene(runtime);
    Engine::Sdl::SdlAudio audio(runtime, true);
    ASSERT_TRUE(audio.active());
    EXPECT_EQ(&Engine::AudioSystem::Current(), &audio);
    // A second of a quiet 440 Hz tone at 22 050 Hz mono: converted to the device's format.
    std::vector<int16_t> pcm(22050);
    // A square wave: 25 samples at -2000, then 25 at 2000. A period of 50 samples gives 22050 / 50
    // = 441 Hz.
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<int16_t>((i / 25) % 2 ? 2000 : -2000);
    auto clip = Engine::AudioClip::FromPcm("tone", std::move(pcm), 1, 22050);
    auto* source = scene.CreateGameObject("Speaker")->AddComponent<Engine::AudioSource>();
    source->clip = clip;
    source->loop = true;
    source->Play();
    // Kept apart from the source, whose own number becomes -1 on Stop, so that the mixer can still
    // be asked about the channel afterwards.
    int channel = source->backendChannel;
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(Mix_Playing(channel));
    // The whole second arrives in the device's format, resampled: no sample lost, none made up
    // beyond the resampler's rounding.
    int rate = 0, deviceChannels = 0;
    Uint16 format = 0;
    // Mix_QuerySpec returns how many times the device has been opened, and 0 would leave the three
    // values unset.
    ASSERT_EQ(Mix_QuerySpec(&rate, &format, &deviceChannels), 1);
    // Bytes for one sample on every channel: 16-bit stereo gives 16 / 8 * 2 = 4. A chunk's length
    // is in bytes, so one second at 44100 Hz would be 176400 / 4 = 44100 frames, which equals the
    // rate.
    const double frameBytes = SDL_AUDIO_BITSIZE(format) / 8.0 * deviceChannels;
    ASSERT_NE(Mix_GetChunk(channel), nullptr);
    EXPECT_NEAR(Mix_GetChunk(channel)->alen / frameBytes, rate, 64.0);
    // So does a WAV file the game ships (the music is one).
    auto click = Engine::Resources::LoadAudioClip("Audio/ButtonClick");
    ASSERT_TRUE(click && click->sampleFrames > 0);
    source->clip = click;
    source->Play();
    ASSERT_GE(source->backendChannel, 0);
    // The frame count grows with the ratio of the rates: 2205 frames at 22050 Hz become 4410 at
    // 44100 Hz. The cast comes first so that the product and the division are done in floating
    // point.
    EXPECT_NEAR(Mix_GetChunk(source->backendChannel)->alen / frameBytes,
                static_cast<double>(click->sampleFrames) * rate / click->frequency, 2.0);
    source->Stop();
    EXPECT_EQ(source->backendChannel, -1);
    EXPECT_FALSE(Mix_Playing(channel));
    // A clip that cannot be decoded plays nothing and says so once.
    auto broken = Engine::AudioClip::Create("broken", 10, 1, 22050);
    broken->path = "/nonexistent/sound.wav";
    source->clip = broken;
    // Starts listening only now, so the count covers just the two plays below: both fail, but only
    // one of them warns.
    Engine::LogCapture log;
    source->Play();
    source->Play();
    EXPECT_EQ(source->backendChannel, -1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1u);
}

}  // namespace
