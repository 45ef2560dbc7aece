/*
 * Checks how SFXManager plays configured sounds through a pool of audio players, and how SFXConfig
 * reads its JSON. The fixture wires config, pool and manager in a container; a test first fills
 * the config, then calls Start, then plays sounds and moves the game clock with Steps. The pool's
 * counts show the path of a player: taken when a sound begins, and given back when the clip's
 * length has passed in game time or when Dispose is called. The JSON test needs none of this
 * wiring and compares the logged errors word for word.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Audio/AudioClip.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Core/Time.h"
#include "engine/DI/Container.h"
#include "engine/Log/Log.h"
#include "engine/Pools/Template.h"
#include "game/Core/SFX/PooledAudioComponent.h"
#include "game/Core/SFX/SFXManager.h"

using namespace Olvan::Core::SFX;
using Olvan::Map::Configs::SFXConfig;
using Olvan::Map::Configs::SFXData;
using Olvan::Map::Configs::SFXType;

namespace {

Engine::Template AudioPlayer() {
    return Engine::Template("AudioPlayer", [](Engine::GameObject& root) {
        auto* source = root.AddComponent<Engine::AudioSource>();
        root.AddComponent<PooledAudioComponent>()->SetAudioSource(source);
    });
}

std::shared_ptr<Engine::AudioClip> Clip(float seconds) {
    // The length is given in samples, so 2.5 s becomes 55125 samples at 22050 per second; the cast
    // drops a fraction of a sample.
    return Engine::AudioClip::Create("clip", static_cast<int64_t>(seconds * 22050), 1, 22050);
}

class Sound : public ::testing::Test {
  protected:
    // The time scale is static and outlives the fixture. Without this reset, a test that ended at
    // scale 0 would leave the clock frozen for the next one.
    void TearDown() override { Engine::Time::SetTimeScale(1.0f); }
    // The manager wired as the map scene wires it: pool of 10 under "AudioPool".
    SFXManager& Start() {
        scene.SetContainer(&container);
        container.SetScene(&scene);
        // Fill config before calling this: a GAME_MUSIC entry is already playing when Start
        // returns.
        container.Bind<SFXConfig>().FromInstance(&config);
        container.BindPool<PooledAudioComponent::Pool>(AudioPlayer(), 10).Under("AudioPool");
        container.Bind<SFXManager>().AsSingle().WithInterfaces();
        container.Start();
        return container.Resolve<SFXManager>();
    }
    PooledAudioComponent::Pool& pool() { return container.Resolve<PooledAudioComponent::Pool>(); }
    void Steps(int n, float dt) {
        for (int i = 0; i < n; ++i)
            runtime.loop().Step(dt);
    }

    // The order of these members matters: scene is built from runtime, so runtime must be declared
    // first, and it is then also destroyed after scene.
    Engine::Runtime runtime;
    Engine::Scene scene{runtime, "Map"};
    DI::Container container;
    SFXConfig config;
};

TEST_F(Sound, DefaultDataListsEveryTypeSilently) {
    config.CreateDefaultData();
    ASSERT_EQ(config.config.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // The index of a default entry equals its enum value, which lets other code reach an entry
        // by casting its type to an index.
        EXPECT_EQ(static_cast<int>(config.config[i].type), i);
        EXPECT_EQ(config.config[i].clip, nullptr);
        EXPECT_EQ(config.config[i].volume, 0.0f);
    }
    SFXManager& sfx = Start();
    // An entry without a clip takes no player from the pool, so four calls leave all ten players
    // idle.
    for (int i = 0; i < 4; ++i)
        sfx.Play(static_cast<SFXType>(i));
    EXPECT_EQ(pool().NumActive(), 0);
    EXPECT_EQ(pool().NumTotal(), 10);
    ASSERT_NE(scene.Find("AudioPool"), nullptr);
}

TEST_F(Sound, PlayerReturnsAfterTheClipsLengthOfGameTime) {
    config.config.push_back(SFXData{SFXType::UPGRADE, Clip(2.5f), 0.8f});
    SFXManager& sfx = Start();
    sfx.Play(SFXType::UPGRADE);
    ASSERT_EQ(pool().NumActive(), 1);
    Engine::Time::SetTimeScale(0.0f);
    // Twenty steps of 0.5 s are 10 s of unscaled time, four times the clip's length, yet at scale
    // 0 the player stays out.
    Steps(20, 0.5f);
    EXPECT_EQ(pool().NumActive(), 1) << "time stands still";
    Engine::Time::SetTimeScale(1.0f);
    Steps(4, 0.5f);  // 2.0 s
    EXPECT_EQ(pool().NumActive(), 1);
    // The fifth step brings the total to exactly 2.5 s. Halves add up without rounding error in
    // binary, so the test can demand the return on this very step.
    Steps(1, 0.5f);  // 2.5 s
    EXPECT_EQ(pool().NumActive(), 0);
}

TEST_F(Sound, MusicStartsOnceAndFirstEntryOfATypeWins) {
    config.config.push_back(SFXData{SFXType::GAME_MUSIC, Clip(1.0f), 0.3f});
    config.config.push_back(SFXData{SFXType::GAME_MUSIC, Clip(9.0f), 1.0f});  // ignored
    Start();
    ASSERT_EQ(pool().NumActive(), 1);
    Steps(1, 0.1f);
    // False leaves out inactive children, so index 0 is the one player in use and not one of the
    // nine idle ones.
    auto* player = scene.Find("AudioPool")->GetComponentsInChildren<PooledAudioComponent>(false).at(0);
    EXPECT_FLOAT_EQ(player->audioSource()->volume(), 0.3f);
    EXPECT_TRUE(player->audioSource()->isPlaying());
    // With the step before, this makes 1.1 s. That is past the 1 s clip even if the sum of tenths
    // rounds low, but far short of the 9 s clip of the second entry.
    Steps(10, 0.1f);
    EXPECT_EQ(pool().NumActive(), 0) << "the 1 s clip ended and was not restarted";
    Steps(30, 0.1f);
    EXPECT_EQ(pool().NumActive(), 0);
}

TEST_F(Sound, ElevenSoundsAtOnceGrowThePoolByOne) {
    config.config.push_back(SFXData{SFXType::BUTTON_CLICK, Clip(0.2f), 1.0f});
    SFXManager& sfx = Start();
    // Ten players are made in advance; the eleventh call finds none free, and the pool makes one
    // more instead of dropping the sound.
    for (int i = 0; i < 11; ++i)
        sfx.Play(SFXType::BUTTON_CLICK);
    EXPECT_EQ(pool().NumActive(), 11);
    EXPECT_EQ(pool().NumTotal(), 11);
    Steps(3, 0.1f);
    EXPECT_EQ(pool().NumActive(), 0);
    // True includes inactive children, and that is where returned players are found. Each must
    // have stopped and let go of its clip.
    auto players = scene.Find("AudioPool")->GetComponentsInChildren<PooledAudioComponent>(true);
    for (auto* p : players) {
        EXPECT_FALSE(p->audioSource()->isPlaying());
        EXPECT_EQ(p->audioSource()->clip, nullptr);
    }
    for (int i = 0; i < 11; ++i)
        sfx.Play(SFXType::BUTTON_CLICK);
    EXPECT_EQ(pool().NumTotal(), 11) << "reused, not made again";
}

TEST_F(Sound, DisposeReturnsAtOnce) {
    config.config.push_back(SFXData{SFXType::BUTTON_CLICK, Clip(5.0f), 1.0f});
    SFXManager& sfx = Start();
    sfx.Play(SFXType::BUTTON_CLICK);
    auto* player = scene.Find("AudioPool")->GetComponentsInChildren<PooledAudioComponent>(false).at(0);
    // No step has run and the clip lasts 5 s, so the return can come from Dispose alone.
    player->Dispose();
    EXPECT_EQ(pool().NumActive(), 0);
    player->Dispose();  // a second time is harmless
    // Ten is the size of the pool. An eleventh would mean that the same player was put back twice
    // and could be handed out to two sounds.
    EXPECT_EQ(pool().NumInactive(), 10);
}

TEST(SFXConfigTest, ReadsContentAndNamesTheBadField) {
    Engine::LogCapture log;
    // Volume and clip may be left out: the second entry has neither, and still loads with a null
    // clip.
    auto good = SFXConfig::FromJson(
        nlohmann::json::parse(R"({"config": [{"type": "UPGRADE", "volume": 0.5}, {"type": "GAME_MUSIC"}]})"),
        "SFX.json");
    ASSERT_TRUE(good);
    ASSERT_EQ(good->config.size(), 2u);
    EXPECT_EQ(good->config[0].type, SFXType::UPGRADE);
    EXPECT_FLOAT_EQ(good->config[0].volume, 0.5f);
    EXPECT_EQ(good->config[1].clip, nullptr);

    // Each row breaks one rule, and its line gives the source name, the path to the field and the
    // rule. For a repeated type the error points at the later entry, config[2], and names the
    // earlier one, config[0].
    struct Bad {
        const char* json;
        const char* line;
    } bad[] = {
        {R"([])", "SFX.json: top level: must be an object"},
        {R"({"config": [{"type": "BOOM"}]})", "SFX.json: config[0].type: unknown sound \"BOOM\""},
        {R"({"config": [{"type": "UPGRADE"}, {"type": "GAME_MUSIC", "volume": 2}]})",
         "SFX.json: config[1].volume: must be a number from 0 to 1"},
        {R"({"config": [{"type": "UPGRADE"}, {"type": "GAME_MUSIC"}, {"type": "UPGRADE"}]})",
         "SFX.json: config[2].type: \"UPGRADE\" is already the sound of config[0]"},
        {R"({"config": [{"type": "UPGRADE", "clip": 5}]})",
         "SFX.json: config[0].clip: must be a path under content/"},
    };
    for (const Bad& b : bad) {
        // Lines from the row before would otherwise still be in the log, and the check below wants
        // exactly one error.
        log.Clear();
        EXPECT_FALSE(SFXConfig::FromJson(nlohmann::json::parse(b.json), "SFX.json")) << b.json;
        EXPECT_EQ(log.Lines(Engine::LogLevel::Error), std::vector<std::string>{b.line});
    }
}

}  // namespace
