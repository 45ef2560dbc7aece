/*
 * Drives tweens and sequences through a real runtime loop with hand-picked frame lengths and
 * checks the values they set, when their callbacks run and what their handles do afterwards. A
 * tween reads its start through a getter and writes through a setter, and it advances only when
 * the loop is stepped, so results follow from the step sizes. Expected numbers depend on the
 * curve: OutQuad applies unless a test sets another. Callback order is recorded as text with the
 * frame number attached.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Core/Time.h"
#include "engine/Log/Log.h"
#include "engine/Tweens/Sequence.h"
#include "engine/Tweens/Tween.h"
#include "engine/Tweens/TweenManager.h"

using namespace Engine;

namespace {

// Gives tests an object-owned value to animate and a hook that runs inside the frame's update,
// which is needed to create a tween in the middle of a frame.
class Target : public Component {
  public:
    float value = 0.0f;
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate)
            onUpdate();
    }
};

class Tweens : public ::testing::Test {
  protected:
    Runtime runtime;
    Scene scene{runtime, "Test"};
    float value = 0.0f;
    std::vector<std::string> log;

    std::function<float()> Get() {
        return [this] { return value; };
    }
    std::function<void(float)> Set() {
        return [this](float v) { value = v; };
    }
    // The frame number is read when the callback runs, not when it is made, so "A@4" means that A
    // fired during the fourth frame.
    std::function<void()> Note(std::string what) {
        return [this, what] { log.push_back(what + "@" + std::to_string(Time::frameCount())); };
    }
    void Step(int frames, float dt) {
        for (int i = 0; i < frames; ++i)
            runtime.loop().Step(dt);
    }
};

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// The middle values can be worked out by hand: OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375.
// OutBack passes 1 before it settles, hence 1.0876975 at the halfway point.
TEST(Easing, CurvesHitTheirKnownValues) {
    const EaseCase cases[] = {
        {Ease::Linear, 0.25f, 0.25f},      {Ease::InQuad, 0.5f, 0.25f},      {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 0.25f, 0.4375f},   {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::OutBack, 0.5f, 1.0876975f},
    };
    for (const EaseCase& c : cases)
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f) << c.t;
    // The ends must be exact, not merely near, so that a finished tween lands on its target. Times
    // outside 0 to 1 are clamped, so 7 gives 1.
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::OutBack}) {
        EXPECT_EQ(Easing::Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 1.0f), 1.0f);
        EXPECT_EQ(Easing::Evaluate(e, -3.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 7.0f), 1.0f);
    }
    EXPECT_EQ(Easing::FromName("InOutQuad"), Ease::InOutQuad);
    EXPECT_FALSE(Easing::FromName("Bounce").has_value());
}

TEST_F(Tweens, FloatTweenEasesOutByDefaultAndCompletesOnce) {
    int completed = 0;
    Tween t = Tween::To(Get(), Set(), 10.0f, 1.0f).OnComplete([&] { ++completed; });
    EXPECT_FLOAT_EQ(t.Duration(), 1.0f);
    Step(1, 0.25f);
    // A quarter of the way in, OutQuad gives 0.4375, and 10 times that is 4.375. Halfway gives
    // 0.75, hence 7.5 next.
    EXPECT_FLOAT_EQ(value, 4.375f);
    Step(1, 0.25f);
    EXPECT_FLOAT_EQ(value, 7.5f);
    Step(2, 0.25f);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    Step(3, 0.25f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(runtime.Get<TweenManager>().activeCount(), 0u);
    t.SetEase(Ease::Linear).OnComplete([&] { ++completed; }).Kill(true);  // inert handle
    EXPECT_EQ(completed, 1);
}

// 0.1 and 0.3 are both rounded in binary, so three steps need not add up to exactly the duration.
// The tween must still finish on the third frame and not wait for a fourth.
TEST_F(Tweens, ThirdOfASecondInTenthsEndsOnTheThirdFrame) {
    bool done = false;
    Tween::To(Get(), Set(), 1.0f, 0.3f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    Step(2, 0.1f);
    EXPECT_NEAR(value, 2.0f / 3.0f, 1e-5f);
    EXPECT_FALSE(done);
    Step(1, 0.1f);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(Tweens, MadeDuringAFrameFirstMovesInTheNext) {
    Target* target = scene.CreateGameObject("T")->AddComponent<Target>();
    Step(1, 0.5f);
    // The hook clears itself after one run, so just one tween is made, during the second frame. It
    // must leave the value at 0 in that frame and reach 0.5 in the next.
    target->onUpdate = [&] {
        Tween::To(Get(), Set(), 1.0f, 1.0f).SetEase(Ease::Linear);
        target->onUpdate = nullptr;
    };
    Step(1, 0.5f);
    EXPECT_EQ(value, 0.0f);
    Step(1, 0.5f);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(Tweens, KillStopsWithoutCompletingAndKillCompleteJumpsToTheEnd) {
    int completed = 0;
    Tween t = Tween::To(Get(), Set(), 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Step(1, 0.5f);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    Step(2, 0.5f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(completed, 0);

    Tween u = Tween::To(Get(), Set(), 3.0f, 1.0f).OnComplete([&] { ++completed; });
    // No frame is stepped after this tween is made, so the final value and the completion callback
    // both come from the kill itself.
    u.Kill(true);
    EXPECT_FLOAT_EQ(value, 3.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(Tweens, LinkedTweenDiesSilentlyWithItsObject) {
    GameObject* go = scene.CreateGameObject("Fading");
    Target* target = go->AddComponent<Target>();
    int completed = 0;
    Tween t =
        Tween::To([target] { return target->value; }, [target](float v) { target->value = v; }, 1.0f, 1.0f)
            .SetLink(go)
            .OnComplete([&] { ++completed; });
    Step(1, 0.25f);
    Object::DestroyImmediate(go);
    Step(4, 0.25f);  // the setter would write into freed memory here
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completed, 0);
}

TEST_F(Tweens, ColourDelayAndUnscaledTime) {
    Color c = Color::black();
    Tween::To([&] { return c; }, [&](Color v) { c = v; }, Color::white(), 1.0f).SetEase(Ease::Linear);
    Step(1, 0.5f);
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    // Black and white are both opaque, so alpha stays at 1 while the other channels move.
    EXPECT_FLOAT_EQ(c.a, 1.0f);

    // The start value is read when the delay ends, not when the tween is made.
    Tween::To(Get(), Set(), 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(1.0f);
    Step(1, 0.5f);
    value = 6.0f;
    // The first of these frames ends the delay and the second plays half of the tween: from 6
    // towards 10 gives 8. A start read at creation would have been 0 and given 5.
    Step(2, 0.5f);
    EXPECT_FLOAT_EQ(value, 8.0f);

    float a = 0.0f, b = 0.0f;
    Tween::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    Tween::To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    // With time stopped, only the tween set to unscaled time may move.
    Time::SetTimeScale(0.0f);
    Step(1, 0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.0f);
}

TEST_F(Tweens, SequencePlacesAppendJoinPrependAndCallbacks) {
    float other = 0.0f;
    Tween a = Tween::To(Get(), Set(), 1.0f, 1.0f).OnComplete(Note("A"));
    Tween b = Tween::To(Get(), Set(), 2.0f, 1.0f).SetEase(Ease::Linear).OnComplete(Note("B"));
    Tween c = Tween::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.5f).OnComplete(Note("C"));
    Tween d =
        Tween::To([&] { return other; }, [&](float v) { other = v; }, -1.0f, 1.0f).OnComplete(Note("D"));
    Sequence s = Sequence::Create()
                     .Append(a)                  // A 0..1
                     .Append(b)                  // B 1..2
                     .Join(c)                    // C 1..1.5
                     .AppendCallback(Note("X"))  // X at 2
                     .Prepend(d)                 // D 0..1, the rest one second later
                     .PrependCallback(Note("P"))
                     .OnComplete(Note("seq"));
    // D pushes everything else back by one second: A runs 1..2, B 2..3, C 2..2.5 and X sits at 3.
    // P has no length and moves nothing. At half a second per frame, A therefore ends in frame 4
    // and C in frame 5.
    EXPECT_FLOAT_EQ(s.Duration(), 3.0f);
    Step(5, 0.5f);
    EXPECT_FLOAT_EQ(value, 1.5f) << "B starts from where A ended";
    Step(1, 0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"P@1", "D@2", "A@4", "C@5", "B@6", "X@6", "seq@6"}));
    EXPECT_FALSE(s.IsActive());

    // One long frame plays the whole timeline in the same order.
    log.clear();
    value = 0.0f;
    Sequence::Create()
        .Append(Tween::To(Get(), Set(), 1.0f, 1.0f).OnComplete(Note("A")))
        .AppendInterval(0.5f)
        .Append(Tween::To(Get(), Set(), 2.0f, 1.0f).OnComplete(Note("B")))
        .PrependCallback(Note("P"))
        .OnComplete(Note("seq"));
    // The timeline is 2.5 seconds long, so this one step passes all of it. The frame count carries
    // on from the six steps above, hence 7.
    Step(1, 10.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"P@7", "A@7", "B@7", "seq@7"}));
    EXPECT_FLOAT_EQ(value, 2.0f);
}

TEST_F(Tweens, SequenceKillAndMisuse) {
    Sequence s = Sequence::Create()
                     .Append(Tween::To(Get(), Set(), 1.0f, 1.0f).OnComplete(Note("A")))
                     .AppendCallback(Note("X"))
                     .OnComplete(Note("seq"));
    Step(1, 0.5f);
    s.Kill();
    Step(4, 0.5f);
    EXPECT_TRUE(log.empty());

    LogCapture capture;
    Tween playing = Tween::To(Get(), Set(), 1.0f, 1.0f);
    Step(1, 0.1f);
    // A tween that has already played a frame cannot join a sequence. The append is refused with
    // the first warning, so only the interval counts and the duration is 2, not 3.
    Sequence late = Sequence::Create().Append(playing).AppendInterval(2.0f);
    EXPECT_FLOAT_EQ(late.Duration(), 2.0f);
    Step(1, 0.1f);
    late.AppendInterval(1.0f);  // the sequence itself is playing now
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(playing.IsActive()) << "refused tweens keep playing on their own";
}

// The handle is declared outside the block so that it outlives the runtime that played its tween.
// If Kill(true) still reached the tween it would set v to 1, so the 0 shows that nothing ran.
TEST(TweenHandles, StayInertAfterTheirRuntime) {
    Tween t;
    float v = 0.0f;
    {
        Runtime rt;
        t = Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
    }
    EXPECT_FALSE(t.IsActive());
    t.Kill(true);
    EXPECT_EQ(v, 0.0f);
}

}  // namespace
