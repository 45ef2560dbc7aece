/*
 * Plays a half-second clip through an AudioSource, with a recording backend in place of a real
 * one, and checks when playback starts and ends. The fixture installs the recorder and creates a
 * scene with one source; Run() then steps the runtime's loop, which moves playback on. The backend
 * and master volume are set through static calls on AudioSystem and the time scale through one on
 * Time, so a test that changes them puts them back before it ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Audio/AudioSource.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Core/Time.h"

using namespace Engine;

namespace {

class RecordingAudio : public AudioSystem {
  public:
    void Play(AudioSource& s) override { calls.push_back("play " + s.clip->name); }
    void Stop(AudioSource& s) override { calls.push_back("stop " + s.clip->name); }
    void PlayOneShot(AudioSource&, const AudioClip& clip, float volume) override {
        calls.push_back("shot " + clip.name + " " + std::to_string(static_cast<int>(volume * 100)));
    }
    std::vector<std::string> calls;
};

class AudioModel : public ::testing::Test {
  protected:
    void SetUp() override {
        AudioSystem::Install(&audio);
        source = scene.CreateGameObject("Sfx")->AddComponent<AudioSource>();
        source->clip = AudioClip::Create("coin", 22050, 1, 44100);  // half a second
    }
    // Runs before the fixture's members are destroyed, so the installed pointer does not outlive
    // the recorder.
    void TearDown() override { AudioSystem::Install(nullptr); }
    void Run(float seconds) {
        // Run(0.4f) makes 8 steps of 0.05 s. The float sum drifts, and the 1e-4 margin keeps a t
        // just short of the end from adding a ninth.
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f)
            runtime.loop().Step(0.05f);
    }
    RecordingAudio audio;
    Runtime runtime;
    Scene scene{runtime, "Test"};
    AudioSource* source = nullptr;
};

TEST_F(AudioModel, StopsByItselfAfterTheClipUnlessLooping) {
    EXPECT_FLOAT_EQ(source->clip->length(), 0.5f);
    source->Play();
    Run(0.4f);
    EXPECT_TRUE(source->isPlaying());
    Run(0.2f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio.calls, (std::vector<std::string>{"play coin", "stop coin"}));

    source->loop = true;
    source->Play();
    Run(2.0f);
    EXPECT_TRUE(source->isPlaying());
    // Two seconds are four lengths of the clip, so time() must have wrapped.
    EXPECT_LT(source->time(), 0.5f);
}

TEST_F(AudioModel, RunsOnRealTimeAndStopsWhenSwitchedOff) {
    source->Play();
    Time::SetTimeScale(0.0f);
    Run(0.6f);
    EXPECT_FALSE(source->isPlaying()) << "a paused game still hears its sounds end";
    Time::SetTimeScale(1.0f);

    source->Play();
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio.calls.back(), "stop coin");
}

TEST_F(AudioModel, VolumeOneShotsAndNoClip) {
    source->SetVolume(3.0f);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    source->SetVolume(0.5f);
    AudioSystem::SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(source->effectiveVolume(), 0.25f);
    source->SetMute(true);
    EXPECT_FLOAT_EQ(source->effectiveVolume(), 0.0f);
    AudioSystem::SetMasterVolume(1.0f);

    // The source is still muted and at volume 0.5, yet the backend receives the argument alone:
    // 0.5 * 100 is recorded as 50, not 25 or 0.
    source->PlayOneShot(AudioClip::Create("pop", 100, 1, 44100), 0.5f);
    EXPECT_EQ(audio.calls.back(), "shot pop 50");
    EXPECT_FALSE(source->isPlaying()) << "one-shots are fire and forget";

    source->clip = nullptr;
    source->Play();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioModel, UnknownLengthPlaysUntilABackendThatTracksEndsSaysSo) {
    source->clip = AudioClip::Create("music", 0, 2, 44100);
    source->Play();
    runtime.loop().Step(0.05f);
    EXPECT_FALSE(source->isPlaying()) << "nothing would ever end it";

    struct Tracking : RecordingAudio {
        bool ReportsEnds() const override { return true; }
    } tracking;
    AudioSystem::Install(&tracking);
    source->Play();
    Run(5.0f);
    EXPECT_TRUE(source->isPlaying());
    source->NotifyFinished();
    EXPECT_FALSE(source->isPlaying());
    // tracking is destroyed when this body returns, before TearDown, so the fixture's recorder
    // goes back in first.
    AudioSystem::Install(&audio);
}

}  // namespace
