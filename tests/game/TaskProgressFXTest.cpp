/*
 * Tests the reactions shown while an order progresses and when it ends. A queue controller on a
 * marker draws its plan and end reactions from a config when activated; progress reports then play
 * entries through the spawner, which takes reaction objects from the pool. An object goes back
 * when its effect ends, so the pool's active count shows what was played. Recorders ended by hand
 * serve where timing does not matter, one effect runs a real animator, and the last test plays the
 * shipped object without a pool.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Log/Log.h"
#include "engine/Pools/Template.h"
#include "engine/Random/Random.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/UISystem.h"
#include "game/Map/TaskFXs/Implementations/TaskProgressAnimatorControllerFX.h"
#include "game/Map/TaskFXs/TaskProgressFXController.h"
#include "game/Map/TaskFXs/TaskProgressFXPool.h"
#include "game/Map/TaskFXs/TaskProgressFXSpawner.h"
#include "game/Map/TaskFXs/TaskProgressQueueController.h"
#include "game/Scenes/TaskTemplates.h"

using namespace Olvan::Map::Task;
using Olvan::Map::Configs::ProgressActionFX;
using Olvan::Map::Configs::ProgressActionList;
using Olvan::Map::Configs::ProgressActionTypeFX;
using Olvan::Map::Configs::RandomProgressTriggerFX;
using Type = ProgressActionTypeFX;

namespace {

// A reaction that remembers being played and ends when the test says so.
class RecordingFX : public AbstractTaskProgressFX {
  public:
    // Playing only counts. Nothing here signals the end, so the object stays out of the pool and
    // NumActive adds up the plays until a test ends one.
    void PlayAction() override { ++plays; }
    int plays = 0;
};

std::shared_ptr<Engine::AnimatorController> MessageGraph() {
    auto graph = std::make_shared<Engine::AnimatorController>();
    graph->AddTrigger("Message").AddTrigger("Emoji");
    auto clip = std::make_shared<Engine::AnimationClip>();
    clip->SetLength(0.5f);
    // The event sits exactly at the end of the 0.5 s clip. It carries the name the animated effect
    // takes as its end, which sends the reaction back to the pool.
    clip->AddEvent(0.5f, TaskProgressAnimatorControllerFX::kCompletedEvent);
    graph->AddState("Hidden", nullptr).AddState("Message", clip);
    graph->AddTransition({"Any", "Message", {{"Message"}}});
    graph->AddTransition({"Message", "Hidden", {}, true});
    return graph;
}

// The tests pass chances of 0 or 1, and the list holds a single reaction, so neither the hit nor
// the type drawn depends on the seed.
RandomProgressTriggerFX Trigger(float at, float chance, Type type) {
    RandomProgressTriggerFX t;
    t.progressTrigger = at;
    t.probability = chance;
    t.actionList = {ProgressActionFX(type, 1)};
    return t;
}

class TaskProgressFXTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Random::InitState(3);
        pool.Setup(scene, ReactionTemplate(), 2);
        spawner = scene.CreateGameObject("TaskProgressFXSpawner")->AddComponent<TaskProgressFXSpawner>();
        spawner->SetPool(&pool);
    }

    Engine::Template ReactionTemplate(bool duplicate = false) {
        // The builder can run after this call has returned, so it captures duplicate by value; a
        // reference would dangle. The inner add may capture by reference because it is used only
        // during the builder's own run.
        return Engine::Template("ReactionFX", [duplicate](Engine::GameObject& root) {
            auto* controller = root.AddComponent<TaskProgressFXController>();
            controller->animator = root.AddComponent<Engine::Animator>(MessageGraph());
            auto add = [&](const char* name, Type type) {
                auto* fx =
                    root.scene()->CreateGameObject(name, root.transform())->AddComponent<RecordingFX>();
                fx->type = type;
                controller->fxActions.emplace_back(fx);
            };
            auto* heart = root.scene()
                              ->CreateGameObject("Heart", root.transform())
                              ->AddComponent<TaskProgressAnimatorControllerFX>();
            heart->type = Type::MESSAGE_HEART;
            heart->animationType = TaskProgressFXAnimationType::MESSAGE;
            controller->fxActions.emplace_back(heart);
            add("Curse", Type::CURSE);
            if (duplicate)
                add("SecondCurse", Type::CURSE);
        });
    }

    // A queue controller on a fresh marker, its plan drawn from `config`.
    TaskProgressQueueController* Queue(const ProgressActionList& config) {
        Engine::GameObject* marker = scene.CreateGameObject("Marker");
        marker->SetActive(false);  // so the plan is drawn with the config in place
        auto* queue = marker->AddComponent<TaskProgressQueueController>();
        queue->SetConfig(&config);
        queue->SetSpawner(spawner);
        // Activation draws both the plan and the end reactions, so tests can read queue(),
        // successfulEndAction() and failEndAction() as soon as this returns.
        marker->SetActive(true);
        return queue;
    }

    Engine::Runtime runtime;
    Engine::Scene scene{runtime, "Map"};
    TaskProgressFXPool pool;
    TaskProgressFXSpawner* spawner = nullptr;
};

TEST_F(TaskProgressFXTest, PlanWalkStopsAtTheFirstMissedChance) {
    struct Case {
        float first, second;
        size_t planned;
    };
    // With {1, 0} the first entry is planned and the second misses, giving 1. With {0, 1} the
    // first miss ends the walk, so the second is never reached despite its certain chance, giving
    // 0. With {1, 1} both are planned.
    for (const Case& c : {Case{1, 0, 1}, Case{0, 1, 0}, Case{1, 1, 2}}) {
        ProgressActionList config;
        config.fxList = {Trigger(0.3f, c.first, Type::CURSE), Trigger(0.6f, c.second, Type::CURSE)};
        TaskProgressQueueController* queue = Queue(config);
        EXPECT_EQ(queue->queue().size(), c.planned) << "chances " << c.first << ", " << c.second;
    }
}

TEST_F(TaskProgressFXTest, EntriesPlayStrictlyInOrderOnePerReport) {
    ProgressActionList config;
    config.fxList = {Trigger(0.3f, 1, Type::CURSE), Trigger(0.6f, 1, Type::CURSE)};
    TaskProgressQueueController* queue = Queue(config);
    queue->SetProgress(0.29f);
    EXPECT_EQ(pool.NumActive(), 0);
    queue->SetProgress(0.9f);  // past both thresholds at once
    EXPECT_EQ(pool.NumActive(), 1) << "only the first entry on this report";
    // Repeating the same value is enough: the head is now the 0.6 entry and 0.9 is past it. A
    // report need not bring new progress to play something.
    queue->SetProgress(0.9f);
    EXPECT_EQ(pool.NumActive(), 2);
    EXPECT_TRUE(queue->queue().empty());

    ProgressActionList reversed;
    reversed.fxList = {Trigger(0.6f, 1, Type::CURSE), Trigger(0.3f, 1, Type::CURSE)};
    TaskProgressQueueController* held = Queue(reversed);
    // The head needs 0.6, so 0.5 falls short, and the 0.3 entry behind it is due but not
    // considered. The second report rules out the one-per-report limit as the cause.
    held->SetProgress(0.5f);
    held->SetProgress(0.5f);
    EXPECT_EQ(held->queue().size(), 2u) << "a later, lower threshold waits behind the head";
}

TEST_F(TaskProgressFXTest, EndingsFollowTheirOwnChances) {
    ProgressActionList config;
    config.postActionSuccess.probability = 1;
    config.postActionSuccess.actionList = {ProgressActionFX(Type::CURSE, 1)};
    config.postActionFail.probability = 0;
    config.postActionFail.actionList = {ProgressActionFX(Type::CURSE, 1)};
    config.fxList = {Trigger(0.5f, 1, Type::CURSE)};

    TaskProgressQueueController* expired = Queue(config);
    EXPECT_EQ(expired->failEndAction(), Type::NONE);
    expired->TryPlayPostActions(false);
    EXPECT_EQ(pool.NumActive(), 0) << "no failure reaction, and the queue is dropped";
    // 1.0 is past the 0.5 entry, which would play now if the failed ending had left it queued.
    expired->SetProgress(1.0f);
    EXPECT_EQ(pool.NumActive(), 0);

    TaskProgressQueueController* delivered = Queue(config);
    EXPECT_EQ(delivered->successfulEndAction(), Type::CURSE);
    delivered->TryPlayPostActions(true);
    EXPECT_EQ(pool.NumActive(), 1);

    // The probability is still 1, but the sole reaction now has 0 as its second argument and
    // cannot be picked. Queue makes a new marker, so the draw sees the changed config.
    config.postActionSuccess.actionList = {ProgressActionFX(Type::CURSE, 0)};  // draws nothing
    EXPECT_EQ(Queue(config)->successfulEndAction(), Type::NONE);
}

TEST_F(TaskProgressFXTest, SpawnedReactionsSitUnderTheSpawnerAtTheMarker) {
    ProgressActionList config;
    TaskProgressQueueController* queue = Queue(config);
    // Three different values show which coordinates reach the reaction: x = 4 and y = 5 do, while
    // z = 6 does not and the reaction stays at 0.
    queue->transform()->SetPosition({4, 5, 6});
    queue->PlayAction(Type::NONE);
    EXPECT_EQ(pool.NumActive(), 0) << "NONE spawns nothing";

    queue->PlayAction(Type::CURSE);
    ASSERT_EQ(pool.NumActive(), 1);
    Engine::GameObject* fx = scene.Find("TaskProgressFXSpawner")->children().back().get();
    EXPECT_EQ(fx->name, "ReactionFX");
    EXPECT_EQ(fx->transform()->position().x, 4.0f);
    EXPECT_EQ(fx->transform()->position().y, 5.0f);
    EXPECT_EQ(fx->transform()->position().z, 0.0f) << "keeps its own depth";
}

TEST_F(TaskProgressFXTest, AnimatedReactionReturnsToThePoolWhenItsAnimationEnds) {
    for (int round = 0; round < 2; ++round) {  // the second round runs after OnDisable
        TaskProgressFXController* fx = spawner->Spawn({0, 0, 0});
        ASSERT_NE(fx, nullptr);
        auto* heart = fx->transform()->Find("Heart")->gameObject();
        EXPECT_FALSE(heart->activeSelf()) << "hidden until played";
        fx->TryPlayAction(Type::MESSAGE_HEART);
        EXPECT_TRUE(heart->activeSelf());
        // At most ten steps of 0.1 s, 1 s in all, twice the length of the clip. The limit keeps a
        // reaction that never ends from hanging the test.
        for (int i = 0; i < 10 && pool.NumActive() > 0; ++i)
            runtime.loop().Step(0.1f);
        EXPECT_EQ(pool.NumActive(), 0) << "round " << round;
        EXPECT_FALSE(heart->activeSelf());
    }
}

TEST_F(TaskProgressFXTest, MissingOrDuplicateEffectsAreHandled) {
    TaskProgressFXController* fx = spawner->Spawn({0, 0, 0});
    // The template holds only a heart and a curse. With no effect to wait for, the controller must
    // end the reaction itself, or the object would stay out of the pool.
    fx->TryPlayAction(Type::EMOJI_NEGATIVE);  // no effect of that type on the object
    EXPECT_EQ(pool.NumActive(), 0) << "back in the pool at once";

    TaskProgressFXPool dupes;
    // Capturing starts before Setup, so the warning is caught whether the object is built there or
    // at the spawn.
    Engine::LogCapture log;
    dupes.Setup(scene, ReactionTemplate(true), 1);
    TaskProgressFXController* d = dupes.Spawn({0, 0, 0}, nullptr);
    EXPECT_EQ(log.Lines(Engine::LogLevel::Warning),
              (std::vector<std::string>{"CURSEalready exist:SecondCurse"}));
    d->TryPlayAction(Type::CURSE);
    auto* first =
        dynamic_cast<RecordingFX*>(d->transform()->Find("Curse")->gameObject()->GetComponent<RecordingFX>());
    auto* second = d->transform()->Find("SecondCurse")->gameObject()->GetComponent<RecordingFX>();
    EXPECT_EQ(first->plays, 1) << "the first effect of a type is kept";
    EXPECT_EQ(second->plays, 0);
    // The recorder never ends by itself; this call is the signal on which the controller gives the
    // object back to its own pool.
    first->OnActionEnd();
    EXPECT_EQ(dupes.NumActive(), 0);
}

// The shipped reaction object: a face pops up at marker size, switches mid-animation through its
// animation event, and the reaction still ends and hides, with nothing left unheard in the log.
TEST(TaskProgressEmojiFX, ShippedFaceHearsItsMidAnimationEventAndEnds) {
    Engine::Runtime runtime;
    Engine::Scene scene{runtime, "Map"};
    Engine::Random::InitState(5);
    Engine::LogCapture log;
    // Instantiated directly, with no pool behind it, so the end of the reaction is read from the
    // root's active flag instead of a pool count.
    Engine::GameObject* root = Scenes::TaskTemplates::TaskProgressFX().Instantiate(scene);
    ASSERT_NE(root, nullptr);
    auto* controller = root->GetComponent<TaskProgressFXController>();
    ASSERT_NE(controller, nullptr);
    controller->TryPlayAction(Type::EMOJI_POSITIVE);
    // 30 frames of 1/60 s make 0.5 s, a point where the face is still showing. The 90 frames
    // further down bring the total to 2 s, by which time the reaction must have ended.
    for (int frame = 0; frame < 30; ++frame)
        runtime.loop().Step(1.0f / 60.0f);
    // Mid-pop the face is marker-sized in the world, not a hundred times that: the animation
    // scales its own object, never the canvas's pixel-to-world scale.
    Engine::Transform* face = root->transform()->Find("View/Content/EmojiPositive");
    ASSERT_NE(face, nullptr);
    // lossyScale includes the scales of the parents, so the canvas scale counts too. The lower
    // bound rejects a face shrunk to nothing, which the upper one alone would accept.
    EXPECT_LT(face->lossyScale().x, 0.05f);
    EXPECT_GT(face->lossyScale().x, 0.001f);
    // And it is drawn: the face is in the interface's draw list, above the markers, and it
    // stands on the point it was played at rather than being centred on it.
    const Engine::UIDrawItem* drawn = nullptr;
    for (const Engine::UIDrawItem& item : runtime.Get<Engine::UISystem>().BuildDrawList())
        if (item.graphic && item.graphic->gameObject() == face->gameObject())
            drawn = &item;
    ASSERT_NE(drawn, nullptr) << "the reaction is never drawn";
    EXPECT_GT(drawn->canvas->sortingOrder(), 40);
    Engine::Vector3 corners[4];
    drawn->rect->GetWorldCorners(corners);
    // Taking the lowest corner means the whole face must be above the root's point, whatever order
    // the corners come in. A centred face would have its lower edge below that point.
    EXPECT_GT(std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y}),
              root->transform()->position().y);
    for (int frame = 0; frame < 90; ++frame)
        runtime.loop().Step(1.0f / 60.0f);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0u)
        << (log.Lines(Engine::LogLevel::Warning).empty() ? "" : log.Lines(Engine::LogLevel::Warning).front());
    EXPECT_FALSE(root->activeSelf()) << "the reaction ended and its object went back";
}

}  // namespace
