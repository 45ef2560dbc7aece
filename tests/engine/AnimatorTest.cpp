#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorSystem.h"
#include "engine/Animation/LoopTime.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Core/Time.h"
#include "engine/Log/Log.h"
#include "engine/Render/Sprite.h"
#include "engine/Render/SpriteRenderer.h"
#include "engine/UI/CanvasGroup.h"

using namespace Engine;

namespace {

// Idle <-> Move on the bool IsMoving; Click from any state into Clicked, which plays once and
// goes back to Idle at its end. Clicked calls OnHalf at 0.25 s and OnDone at its end (0.5 s).
std::shared_ptr<AnimatorController> MakeButtonController() {
    auto idle = std::make_shared<AnimationClip>();
    idle->loop = true;
    idle->AddCurve(AnimatedProperty::Scale, {{0.0f, 1.0f}, {1.0f, 1.0f}});
    auto move = std::make_shared<AnimationClip>();
    move->loop = true;
    move->AddCurve(AnimatedProperty::PositionX, {{0.0f, 0.0f}, {1.0f, 1.0f}});
    auto clicked = std::make_shared<AnimationClip>();
    clicked->AddCurve(AnimatedProperty::Scale, {{0.0f, 1.0f}, {0.25f, 1.5f}, {0.5f, 1.0f}});
    clicked->AddEvent(0.25f, "OnHalf").AddEvent(0.5f, "OnDone");

    auto c = std::make_shared<AnimatorController>();
    c->name = "Button";
    c->AddBool("IsMoving").AddTrigger("Click");
    c->AddState("Idle", idle).AddState("Move", move).AddState("Clicked", clicked);
    c->AddTransition({"Idle", "Move", {{"IsMoving", AnimatorConditionMode::If}}});
    c->AddTransition({"Move", "Idle", {{"IsMoving", AnimatorConditionMode::IfNot}}});
    c->AddTransition({"Any", "Clicked", {{"Click", AnimatorConditionMode::If}}, false, 1.0f, true});
    c->AddTransition({"Clicked", "Idle", {}, true});
    return c;
}

class Animators : public ::testing::Test {
  protected:
    Runtime runtime;
    Scene scene{runtime, "Test"};
    GameObject* go = scene.CreateGameObject("Button");
    Animator* animator = go->AddComponent<Animator>(MakeButtonController());
    std::vector<std::string> calls;

    void Step(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i)
            runtime.loop().Step(dt);
    }
    std::function<void()> Note(std::string what) {
        return [this, what] { calls.push_back(what + "@" + std::to_string(Time::frameCount())); };
    }
};

TEST(AnimatorHash, IsStableFnv1a) {
    static_assert(Animator::StringToHash("a") == -468965076);
    EXPECT_EQ(Animator::StringToHash("IsMoving"), Animator::StringToHash(std::string("IsMoving")));
    EXPECT_NE(Animator::StringToHash("IsMoving"), Animator::StringToHash("isMoving"));
}

TEST_F(Animators, BoolParametersMoveBetweenStates) {
    EXPECT_EQ(animator->currentStateName(), "Idle");
    static const int32_t kIsMoving = Animator::StringToHash("IsMoving");
    animator->SetBool(kIsMoving, true);
    Step(1);
    EXPECT_EQ(animator->currentStateName(), "Move");
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 0.0f) << "the new state shows its first pose at once";
    Step(3, 0.25f);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 0.75f);
    EXPECT_TRUE(animator->GetBool("IsMoving"));
    animator->SetBool("IsMoving", false);
    Step(1);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(Animators, TriggersAreUsedUpByTheTransitionTheyFire) {
    animator->SetTrigger("Click");
    animator->ResetTrigger("Click");
    Step(1);
    EXPECT_EQ(animator->currentStateName(), "Idle");

    animator->SetTrigger("Click");
    Step(1);
    EXPECT_EQ(animator->currentStateName(), "Clicked");
    Step(2);
    EXPECT_NEAR(animator->stateTime(), 0.2f, 1e-5f) << "used up: no restart on the next frame";
    animator->SetTrigger(Animator::StringToHash("Click"));
    Step(1);
    EXPECT_EQ(animator->stateTime(), 0.0f) << "a set trigger restarts Clicked from Any";
}

TEST_F(Animators, EventsFireAtClipTimeAndAtEndLeavesTheState) {
    animator->AddEventHandler("OnHalf", Note("half"));
    animator->AddEventHandler("OnDone", go, Note("done"));
    animator->SetTrigger("Click");
    Step(1);  // frame 1: enters Clicked at 0
    Step(2);
    EXPECT_TRUE(calls.empty());
    EXPECT_NEAR(go->transform()->localScale().x, 1.4f, 1e-5f);
    Step(1);  // 0.3: past the half mark
    Step(2);  // 0.5: the end, then back to Idle in the same frame
    EXPECT_EQ(calls, (std::vector<std::string>{"half@4", "done@6"}));
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.0f);
}

TEST_F(Animators, LoopsFireEventsEveryCycleAndLeaveAtTheEndOfOne) {
    auto pulse = std::make_shared<AnimationClip>();
    pulse->loop = true;
    pulse->SetLength(1.0f);
    pulse->AddEvent(0.0f, "OnBeat");
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("Stop").AddState("Pulse", pulse).AddState("Rest", nullptr);
    c->AddTransition({"Pulse", "Rest", {{"Stop", AnimatorConditionMode::If}}, true});
    Animator* a = scene.CreateGameObject("Pulse")->AddComponent<Animator>(c);
    a->AddEventHandler("OnBeat", Note("beat"));
    Step(4, 0.5f);  // 2 s: cycles began at 0, 1 and 2
    a->SetBool("Stop", true);
    Step(1, 0.5f);
    EXPECT_TRUE(a->IsInState("Pulse")) << "a loop leaves only as a cycle ends";
    Step(1, 0.5f);
    EXPECT_TRUE(a->IsInState("Rest"));
    EXPECT_EQ(calls, (std::vector<std::string>{"beat@1", "beat@2", "beat@4", "beat@6"}));
}

TEST_F(Animators, UnknownNamesWarnOnceAndDeadHandlersAreSkipped) {
    LogCapture capture;
    animator->SetBool("Missing", true);
    animator->SetBool("Missing", true);
    animator->SetTrigger("IsMoving");  // a bool, not a trigger
    EXPECT_EQ(capture.Lines(LogLevel::Warning),
              (std::vector<std::string>{"Animator on 'Button': no parameter 'Missing'",
                                        "Animator on 'Button': parameter 'IsMoving' is a bool"}));

    GameObject* listener = scene.CreateGameObject("Listener");
    animator->AddEventHandler("OnHalf", listener, Note("listener"));
    Object::DestroyImmediate(listener);
    // The handler of OnDone destroys the animated object itself mid-frame.
    animator->AddEventHandler("OnDone", [this] { Object::DestroyImmediate(go); });
    capture.Clear();
    animator->SetTrigger("Click");
    Step(10);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(capture.Lines(LogLevel::Warning),
              (std::vector<std::string>{"Animator on 'Button': no handler for animation event 'OnHalf'"}));
    EXPECT_EQ(runtime.Get<AnimatorSystem>().count(), 0u);
}

TEST_F(Animators, AlphaAndSpriteIndexReachTheirComponents) {
    GameObject* car = scene.CreateGameObject("Car");
    auto* group = car->AddComponent<CanvasGroup>();
    auto* renderer = car->AddComponent<SpriteRenderer>();
    auto clip = std::make_shared<AnimationClip>();
    for (int i = 0; i < 3; ++i)
        clip->sprites.push_back(Sprite::Create("car" + std::to_string(i), "", 8, 8));
    clip->AddCurve(AnimatedProperty::Alpha, {{0.0f, 1.0f}, {1.0f, 0.0f}});
    clip->AddCurve(AnimatedProperty::SpriteIndex, {{0.0f, 0.0f}, {1.0f, 1e30f}});  // far past the end
    clip->AddCurve(AnimatedProperty::RotationZ, {{0.0f, 0.0f}, {1.0f, 90.0f}});
    float fill = -1.0f;
    auto c = std::make_shared<AnimatorController>();
    clip->AddCurve("fill", {{0.0f, 0.0f}, {1.0f, 2.0f}});
    c->AddState("Drive", clip);
    Animator* a = car->AddComponent<Animator>(c);
    a->BindFloat("fill", [&](float v) { fill = v; });
    Step(1, 0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    EXPECT_FLOAT_EQ(fill, 1.0f);
    EXPECT_EQ(renderer->sprite(), clip->sprites[2]);
    EXPECT_NEAR(car->transform()->localEulerAngles().z, 45.0f, 1e-3f);
    EXPECT_FLOAT_EQ(renderer->color().a, 1.0f) << "alpha goes to the canvas group when there is one";
}

TEST_F(Animators, ReactivatingStartsOverInTheDefaultState) {
    animator->SetBool("IsMoving", true);
    Step(2);
    go->SetActive(false);
    Step(3);
    EXPECT_TRUE(animator->IsInState("Move")) << "an inactive animator does not advance";
    go->SetActive(true);
    EXPECT_TRUE(animator->IsInState("Idle"));
    Step(1);
    EXPECT_TRUE(animator->IsInState("Move")) << "parameters keep their values";
}

constexpr const char* kButtonJson = R"({
  "name": "Door",
  "parameters": [{"name": "Open", "type": "trigger"}],
  "defaultState": "Closed",
  "states": [
    {"name": "Closed"},
    {"name": "Opening", "clip": {"curves": [{"property": "scale.y", "keys": [[0, 0], [0.2, 1]]}],
                                "events": [{"time": 0.2, "function": "OnOpenCompleted"}]}},
    {"name": "Open", "clip": {"loop": true, "length": 1, "curves": [{"property": "alpha", "keys": [{"time": 0, "value": 1}]}]}}
  ],
  "transitions": [
    {"from": "Closed", "to": "Opening", "conditions": [{"parameter": "Open"}]},
    {"from": "Opening", "to": "Open", "atEnd": true}
  ]
})";

TEST_F(Animators, ControllerFromJsonPlaysLikeOneBuiltInCode) {
    std::string error;
    auto controller = AnimatorController::FromJson(nlohmann::json::parse(kButtonJson), &error);
    ASSERT_TRUE(controller) << error;
    Animator* door = scene.CreateGameObject("Door")->AddComponent<Animator>(controller);
    door->AddEventHandler("OnOpenCompleted", Note("opened"));
    door->SetTrigger("Open");
    Step(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"opened@3"}));
    EXPECT_TRUE(door->IsInState("Open"));
}

struct BadJsonCase {
    const char* json;
    const char* error;
};

TEST(AnimatorControllerJson, ReportsTheFieldAndTheProblem) {
    const BadJsonCase cases[] = {
        {R"({"states": []})", "states: expected a non-empty array"},
        // Beyond the float range: converting would be undefined.
        {R"({"states": [{"name": "A", "speed": 1e300}]})", "states[0].speed: expected a number from 0 up"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "atEnd": true, "exitTime": 1e39}]})",
         "transitions[0].exitTime: expected a number of clip lengths from 0 up"},
        {R"({"states": [{"name": "A", "clip": {"curves": [{"property": "alpha", "keys": []}]}}]})",
         "states[0].clip.curves[0].keys: expected a non-empty array of keys"},
        {R"({"states": [{"name": "A", "clip": {"events": [{"time": -1, "function": "F"}]}}]})",
         "states[0].clip.events[0].time: expected seconds from 0 up"},
        {R"({"parameters": [{"name": "P", "type": "int"}], "states": [{"name": "A"}]})",
         "parameters[0].type: expected \"bool\" or \"trigger\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "atEnd": true}]})",
         "transitions[0].to: no state 'B'"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "Any", "to": "A"}]})",
         "transitions[0]: needs conditions or \"atEnd\", or it would fire every frame"},
        {R"({"parameters": [{"name": "T", "type": "trigger"}], "states": [{"name": "A"}],
            "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "T", "mode": "ifNot"}]}]})",
         "transitions[0].conditions[0].mode: a trigger only takes \"if\""},
    };
    for (const BadJsonCase& c : cases) {
        std::string error;
        EXPECT_EQ(AnimatorController::FromJson(nlohmann::json::parse(c.json), &error), nullptr) << c.json;
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace

// The loop position replaces fmod in the frame path, so it must agree to the bit wherever a clip
// can be: frame times summed as the animator sums them, exact multiples of the length and their
// neighbours, and times far beyond any session.
TEST(AnimatorLoopTime, MatchesFmodToTheBit) {
    const float lengths[] = {0.1f, 1.0f / 3.0f, 0.35f, 1.0f, 1.7f, 2.5f, 7.0f, 1e-3f};
    auto same = [](double time, double length) {
        const double want = std::fmod(time, length);
        const double got = Engine::LoopTime(time, length);
        return std::bit_cast<uint64_t>(want) == std::bit_cast<uint64_t>(got);
    };
    for (const float lf : lengths) {
        const double length = lf;
        double time = 0.0;
        for (int frame = 0; frame < 400000; ++frame) {
            time += static_cast<double>(1.0f / 60.0f);
            ASSERT_TRUE(same(time, length)) << "length " << length << " time " << time;
        }
        for (int k = 1; k < 100000; k += 7) {
            const double mark = static_cast<double>(k) * length;
            for (const double t : {mark, std::nextafter(mark, 0.0), std::nextafter(mark, 1e300)})
                ASSERT_TRUE(same(t, length)) << "length " << length << " time " << t;
        }
        for (const double t : {1e9, 1e12, 1e300})
            EXPECT_TRUE(same(t, length)) << "length " << length << " time " << t;
    }
    EXPECT_TRUE(std::isnan(Engine::LoopTime(std::numeric_limits<double>::infinity(), 1.0)));
}

// A custom curve nobody bound is reported once, not every frame, and a binding made later on
// still receives the curve from the next frame.
TEST(AnimatorCustomCurves, UnboundIsToldOnceAndALaterBindingIsFed) {
    Runtime runtime;
    Scene scene{runtime, "Test"};
    auto clip = std::make_shared<AnimationClip>();
    clip->loop = true;
    clip->AddCurve("glow", {{0.0f, 0.0f}, {1.0f, 1.0f}});
    auto c = std::make_shared<AnimatorController>();
    c->name = "Glow";
    c->AddState("Idle", clip);
    GameObject* go = scene.CreateGameObject("Lamp");
    auto* animator = go->AddComponent<Animator>(c);
    LogCapture capture;
    for (int i = 0; i < 5; ++i)
        runtime.loop().Step(0.1f);
    EXPECT_EQ(capture.Lines(LogLevel::Warning),
              (std::vector<std::string>{"Animator on 'Lamp': nothing bound to animated property 'glow'"}));
    std::vector<float> seen;
    animator->BindFloat("glow", [&](float v) { seen.push_back(v); });
    runtime.loop().Step(0.1f);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0], 0.6f, 1e-4f);
}

// A state that has waited for many frames still leaves on the very frame a parameter changes,
// whether the game set it between frames or an event handler set it mid-frame, and a trigger
// set and taken back while waiting leaves nothing behind.
TEST_F(Animators, WaitingStatesSeeEveryParameterChange) {
    Step(20);
    animator->SetTrigger("Click");
    animator->ResetTrigger("Click");
    Step(20);
    EXPECT_TRUE(animator->IsInState("Idle"));
    animator->SetBool("IsMoving", true);
    Step(1);
    EXPECT_TRUE(animator->IsInState("Move"));

    // Another animator's event sets this one's trigger during the animators phase.
    auto beat = std::make_shared<AnimationClip>();
    beat->loop = true;
    beat->SetLength(1.0f);
    beat->AddEvent(0.5f, "OnBeat");
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Beat", beat);
    Animator* drum = scene.CreateGameObject("Drum")->AddComponent<Animator>(c);
    drum->AddEventHandler("OnBeat", [this] { animator->SetTrigger("Click"); });
    Step(6);  // the beat falls on the fifth frame, after this animator's turn in it
    EXPECT_TRUE(animator->IsInState("Clicked"));
    EXPECT_NEAR(animator->stateTime(), 0.0f, 1e-6f) << "entered on the sixth frame, not later";
}

// A bound setter hears of a value as each state starts and then only when the value moves;
// a curve shared by many animators keeps its place per animator.
TEST(AnimatorCustomCurves, SettersHearChangesAndEachStateStart) {
    Runtime runtime;
    Scene scene{runtime, "Test"};
    auto hold = std::make_shared<AnimationClip>();
    hold->loop = true;
    hold->SetLength(1.0f);
    hold->AddCurve("shown", {{0.0f, 1.0f}});
    auto ramp = std::make_shared<AnimationClip>();
    ramp->AddCurve("shown", {{0.0f, 0.0f}, {0.2f, 1.0f}, {0.2f, 3.0f}, {0.4f, 1.0f}});
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("Go").AddState("Hold", hold).AddState("Ramp", ramp);
    c->AddTransition({"Any", "Hold", {{"Go", AnimatorConditionMode::If}}, false, 1.0f, true});
    c->AddTransition({"Hold", "Ramp", {}, true});
    std::vector<float> first, second;
    Animator* a = scene.CreateGameObject("A")->AddComponent<Animator>(c);
    a->BindFloat("shown", [&](float v) { first.push_back(v); });
    Animator* b = scene.CreateGameObject("B")->AddComponent<Animator>(c);
    b->BindFloat("shown", [&](float v) { second.push_back(v); });
    for (int i = 0; i < 5; ++i)
        runtime.loop().Step(0.1f);
    EXPECT_EQ(first, (std::vector<float>{1.0f})) << "a value that holds still is sent once";
    a->SetTrigger("Go");  // restarts Hold: sent again though unchanged
    runtime.loop().Step(0.1f);
    EXPECT_EQ(first, (std::vector<float>{1.0f, 1.0f}));
    for (int i = 0; i < 14; ++i)
        runtime.loop().Step(0.1f);
    // B entered Ramp at the end of its first second and walked the step at 0.2 s: 0, 0.5, 3,
    // 2, 1, then held.
    ASSERT_EQ(second.size(), 6u);
    EXPECT_NEAR(second[2], 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(second[3], 3.0f) << "a step takes the later key";
    EXPECT_NEAR(second[4], 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(second[5], 1.0f);
}

// The remembered segment gives what a fresh search gives, whatever it was left at.
TEST(AnimationCurveSegment, MatchesTheSearchFromAnyStart) {
    const AnimationCurve curve{{0.0f, 0.0f}, {0.3f, 2.0f}, {0.3f, 5.0f}, {0.7f, -1.0f}, {1.0f, 4.0f}};
    for (uint32_t start : {0u, 1u, 3u, 4u, 5u, 99u})
        for (float t : {-1.0f, 0.0f, 0.1f, 0.3f, 0.31f, 0.69f, 0.7f, 0.99f, 1.0f, 2.0f}) {
            uint32_t segment = start;
            EXPECT_EQ(std::bit_cast<uint32_t>(curve.Evaluate(t, segment)),
                      std::bit_cast<uint32_t>(curve.Evaluate(t)))
                << "t " << t << " from segment " << start;
        }
}

// A clip played to its end holds its last pose against outside changes as before, and events
// past its set length still fire.
TEST_F(Animators, FinishedClipsKeepTheirPoseAndLateEvents) {
    auto grow = std::make_shared<AnimationClip>();
    grow->SetLength(0.2f);
    grow->AddCurve(AnimatedProperty::Scale, {{0.0f, 1.0f}, {0.2f, 2.0f}});
    grow->AddEvent(0.2f, "OnGrown").AddEvent(1.0f, "OnLate");
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Grow", grow);
    GameObject* plant = scene.CreateGameObject("Plant");
    Animator* a = plant->AddComponent<Animator>(c);
    Transform* tr = plant->transform();
    // The handler squashes the plant after the curve wrote the end pose in the same frame.
    a->AddEventHandler("OnGrown", [&] { tr->SetLocalScale({5.0f, 5.0f, 1.0f}); });
    a->AddEventHandler("OnLate", Note("late"));
    Step(2);
    EXPECT_FLOAT_EQ(tr->localScale().x, 5.0f);
    Step(1);
    EXPECT_FLOAT_EQ(tr->localScale().x, 2.0f) << "the next frame shows the end pose again";
    Step(3);
    tr->SetLocalScale({3.0f, 3.0f, 1.0f});
    tr->SetLocalPosition({1.0f, 0.0f, 0.0f});
    Step(1);
    EXPECT_FLOAT_EQ(tr->localScale().x, 2.0f) << "a finished clip still overrides its property";
    EXPECT_FLOAT_EQ(tr->localPosition().x, 1.0f);
    Step(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"late@10"}));
}

// The colour target is looked up as a state starts: a canvas group added or destroyed later is
// seen by the next state entry.
TEST_F(Animators, ColourTargetsFollowComponentsComingAndGoing) {
    auto fade = std::make_shared<AnimationClip>();
    fade->AddCurve(AnimatedProperty::Alpha, {{0.0f, 0.25f}});
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("Again").AddState("Fade", fade);
    c->AddTransition({"Any", "Fade", {{"Again", AnimatorConditionMode::If}}, false, 1.0f, true});
    GameObject* sign = scene.CreateGameObject("Sign");
    auto* renderer = sign->AddComponent<SpriteRenderer>();
    Animator* a = sign->AddComponent<Animator>(c);
    Step(1);
    EXPECT_FLOAT_EQ(renderer->color().a, 0.25f);
    auto* group = sign->AddComponent<CanvasGroup>();
    a->SetTrigger("Again");
    Step(1);
    EXPECT_FLOAT_EQ(group->alpha, 0.25f) << "the group added since is found";
    renderer->SetColor(renderer->color().WithAlpha(1.0f));
    Step(1);
    EXPECT_FLOAT_EQ(renderer->color().a, 1.0f);
    Object::DestroyImmediate(group);
    a->SetTrigger("Again");
    Step(1);
    EXPECT_FLOAT_EQ(renderer->color().a, 0.25f) << "and once it is gone, the renderer again";
}

// Many objects that played a clip to its end and wait on a trigger (tips nobody taps) must not
// cost the frame anything; each must still answer its trigger, its transform and its clock
// exactly as an animator that never slept.
TEST_F(Animators, SettledAnimatorsSleepUntilSomethingCanChange) {
    auto pop = std::make_shared<AnimationClip>();
    pop->AddCurve(AnimatedProperty::Scale, {{0.0f, 0.0f}, {0.2f, 1.0f}});
    auto gone = std::make_shared<AnimationClip>();
    gone->AddCurve(AnimatedProperty::Scale, {{0.0f, 1.0f}, {0.2f, 0.5f}});
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("Tap").AddState("Pop", pop).AddState("Gone", gone);
    c->AddTransition({"Pop", "Gone", {{"Tap", AnimatorConditionMode::If}}});
    std::vector<Animator*> bubbles;
    for (int i = 0; i < 40; ++i)
        bubbles.push_back(scene.CreateGameObject("Bubble")->AddComponent<Animator>(c));
    const AnimatorSystem& system = runtime.Get<AnimatorSystem>();
    Step(4);
    EXPECT_EQ(system.sleeping(), bubbles.size()) << "the looping button never sleeps";
    Step(10);
    EXPECT_NEAR(bubbles[0]->stateTime(), 1.4f, 1e-5f) << "time goes on while asleep";

    bubbles[1]->SetTrigger("Tap");
    Transform* moved = bubbles[2]->transform();
    moved->SetLocalScale({3.0f, 3.0f, 1.0f});
    moved->SetLocalPosition({2.0f, 0.0f, 0.0f});
    EXPECT_EQ(system.sleeping(), bubbles.size() - 2);
    Step(1);
    EXPECT_EQ(bubbles[1]->currentStateName(), "Gone");
    EXPECT_FLOAT_EQ(bubbles[1]->transform()->localScale().x, 1.0f) << "the new state's first pose at once";
    EXPECT_FLOAT_EQ(moved->localScale().x, 1.0f) << "the settled pose wins again";
    EXPECT_FLOAT_EQ(moved->localPosition().x, 2.0f);
    Step(3);
    EXPECT_FLOAT_EQ(bubbles[1]->transform()->localScale().x, 0.5f);
    EXPECT_EQ(system.sleeping(), bubbles.size());

    // Put away or gone while asleep: nothing is left to wake.
    bubbles[3]->gameObject()->SetActive(false);
    Transform* hidden = bubbles[3]->transform();
    hidden->SetLocalScale({4.0f, 4.0f, 1.0f});
    Object::DestroyImmediate(bubbles[4]->gameObject());
    EXPECT_EQ(system.sleeping(), bubbles.size() - 2);
    EXPECT_EQ(system.count(), bubbles.size() - 1);  // with the button, less the two
    bubbles[3]->gameObject()->SetActive(true);
    Step(1);
    EXPECT_FLOAT_EQ(hidden->localScale().x, 0.5f) << "played from the start again";
}

namespace {

// The pass finds an animator by its slot, and leaving animators leave a hole that the next
// pass closes: off and on again between passes, or several leaving at once, must each still be
// advanced exactly once a pass, in their order, and counted once.
TEST_F(Animators, AnimatorsComingAndGoingBetweenPassesAreAdvancedOncePerPass) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 4; ++i) {
        objects.push_back(scene.CreateGameObject("Loop"));
        objects.back()->AddComponent<Animator>(MakeButtonController());
    }
    AnimatorSystem& system = runtime.Get<AnimatorSystem>();
    Step(1);
    ASSERT_EQ(system.count(), 5u);
    auto stateTime = [&](int i) {
        return objects[static_cast<size_t>(i)]->GetComponent<Animator>()->stateTime();
    };

    objects[1]->SetActive(false);
    objects[1]->SetActive(true);  // starts over, in one slot only
    objects[2]->SetActive(false);
    objects[3]->SetActive(false);
    system.Add(objects[0]->GetComponent<Animator>());  // already in: no second entry
    EXPECT_EQ(system.count(), 3u);
    Step(2);
    EXPECT_NEAR(stateTime(0), 0.3f, 1e-5f);
    EXPECT_NEAR(stateTime(1), 0.2f, 1e-5f);
    EXPECT_NEAR(stateTime(2), 0.1f, 1e-5f) << "not advanced while off";
    system.Remove(objects[2]->GetComponent<Animator>());  // not in: nothing happens
    objects[3]->SetActive(true);
    EXPECT_EQ(system.count(), 4u);
    Step(1);
    EXPECT_NEAR(stateTime(0), 0.4f, 1e-5f);
    EXPECT_NEAR(stateTime(3), 0.1f, 1e-5f);
}

}  // namespace
