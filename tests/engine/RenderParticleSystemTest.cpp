/*
 * Steps a runtime by hand in fixed time steps and checks how a particle system emits, ages, stops
 * and reports its end. The fixture builds a burst system and counts its end by two routes, a
 * callback and a handler component on the same object, so a test can tell when a play is over and
 * how often that was said. Random state and time scale are global, so the tests seed the one and
 * restore the other.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Core/Time.h"
#include "engine/Random/Random.h"
#include "engine/Render/IParticleSystemStoppedHandler.h"
#include "engine/Render/ParticleSystem.h"

using namespace Engine;

namespace {

class StopListener : public Component, public IParticleSystemStoppedHandler {
  public:
    void OnParticleSystemStopped() override { ++stops; }
    int stops = 0;
};

class RenderParticles : public ::testing::Test {
  protected:
    void SetUp() override { Random::InitState(7); }
    ParticleSystem* Burst(int count, float lifetime) {
        GameObject* go = scene.CreateGameObject("Fx");
        listener = go->AddComponent<StopListener>();
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->rateOverTime = 0;
        ps->bursts = {{0.0f, count}};
        ps->duration = 0.2f;
        ps->startLifetime = {lifetime, lifetime};
        ps->onStopped = [this] { ++callbacks; };
        return ps;
    }
    void Run(float seconds, float dt = 0.05f) {
        // The margin absorbs rounding in the summed t: Run(0.3f) makes 6 steps of 0.05, not a
        // seventh for a sum just under 0.3.
        for (float t = 0; t < seconds - 1e-4f; t += dt)
            runtime.loop().Step(dt);
    }
    Runtime runtime;
    Scene scene{runtime, "Test"};
    StopListener* listener = nullptr;
    int callbacks = 0;
};

TEST_F(RenderParticles, BurstPlaysThenNotifiesOnceWhenTheLastParticleIsGone) {
    ParticleSystem* ps = Burst(12, 0.5f);
    EXPECT_TRUE(ps->isPlaying()) << "plays on awake";
    runtime.loop().Step(0.05f);
    EXPECT_EQ(ps->particleCount(), 12);
    // Six more steps bring the total to 0.35 s: past the duration of 0.2, short of the lifetime of
    // 0.5.
    Run(0.3f);
    EXPECT_FALSE(ps->isEmitting()) << "the cycle is over";
    EXPECT_TRUE(ps->isPlaying()) << "but particles are still out";
    EXPECT_EQ(callbacks, 0);
    Run(0.4f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(listener->stops, 1);
    Run(1.0f);
    EXPECT_EQ(callbacks, 1) << "once per play";

    ps->Play();
    Run(1.0f);
    EXPECT_EQ(callbacks, 2);
}

TEST_F(RenderParticles, StopOnALoopingSystemWaitsForParticlesUnlessCleared) {
    ParticleSystem* ps = Burst(0, 1.0f);
    ps->looping = true;
    ps->rateOverTime = 20;
    Run(2.0f);
    EXPECT_GT(ps->particleCount(), 10);
    EXPECT_EQ(callbacks, 0);
    ps->Stop();
    Run(0.5f);
    EXPECT_EQ(callbacks, 0);
    // 0.5 + 0.6 = 1.1 s after Stop, longer than the 1 s lifetime, so the last particle emitted has
    // died.
    Run(0.6f);
    EXPECT_EQ(callbacks, 1);

    ps->Play();
    Run(0.5f);
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_EQ(callbacks, 2) << "cleared: stopped at once";
}

TEST_F(RenderParticles, RateEmissionAndLoopedBurstsOverLongSteps) {
    ParticleSystem* ps = Burst(3, 10.0f);
    ps->looping = true;
    ps->rateOverTime = 10;
    ps->duration = 1.0f;
    runtime.loop().Step(2.5f);  // one long step: three bursts (t = 0, 1, 2) and 25 from the rate
    // Particles live 10 s here, so none of the 34 is lost within the step.
    EXPECT_EQ(ps->particleCount(), 3 * 3 + 25);
}

TEST_F(RenderParticles, GravitySizeAndColourOverLifetime) {
    ParticleSystem* ps = Burst(1, 1.0f);
    ps->startSpeed = {0, 0};
    ps->gravity = {0, -10};
    ps->startSize = {2, 2};
    ps->sizeOverLifetime = {1.0f, 0.0f};
    ps->colorOverLifetime = Gradient(Color::white(), Color::white().WithAlpha(0.0f));
    runtime.loop().Step(0.01f);  // born
    // Half of the 1 s lifetime: velocity -10 * 0.5 = -5, size 2 down to 1, alpha down to 0.5, and
    // a fall of about 10 * 0.5 * 0.5 / 2 = 1.25.
    for (int i = 0; i < 50; ++i)
        runtime.loop().Step(0.01f);
    ASSERT_EQ(ps->particleCount(), 1);
    const auto& p = ps->particles()[0];
    EXPECT_NEAR(p.velocity.y, -5.0f, 1e-3f);
    EXPECT_LT(p.position.y, -1.0f);
    EXPECT_NEAR(p.size, 1.0f, 1e-3f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
}

TEST_F(RenderParticles, SameSeedSameParticlesAndPausedTimeFreezesThem) {
    auto positions = [&] {
        // Reseeding in here makes each call independent of earlier draws, and of which side of the
        // comparison runs first.
        Random::InitState(99);
        ParticleSystem* ps = Burst(5, 2.0f);
        ps->spread = 90;
        ps->startSpeed = {1, 3};
        Run(0.5f);
        std::vector<float> out;
        for (const auto& p : ps->particles())
            out.push_back(p.position.x + 10 * p.position.y);
        Object::DestroyImmediate(ps->gameObject());
        return out;
    };
    EXPECT_EQ(positions(), positions());

    ParticleSystem* ps = Burst(5, 1.0f);
    runtime.loop().Step(0.1f);
    Time::SetTimeScale(0.0f);
    Run(5.0f);
    EXPECT_EQ(ps->particleCount(), 5);
    // The scale outlives this test, and the check above does not abort, so it is restored even
    // when that fails.
    Time::SetTimeScale(1.0f);
}

}  // namespace
