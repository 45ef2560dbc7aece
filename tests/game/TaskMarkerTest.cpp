/*
 * Takes orders through their whole life in a small city: the generator makes an order and its
 * marker, the storage keeps the order, and events on the bus move the marker on, finish it or
 * announce that time ran out. The fixture binds these services in a container and adds a Listener
 * that counts creations and records expiries. A test sets the kinds before it asks a generator for
 * an order, then steps the loop to let time pass or publishes events under the order's id. The
 * random seed is fixed in SetUp, so runs repeat.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Animation/Animator.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/DI/Container.h"
#include "engine/Log/Log.h"
#include "engine/Random/Random.h"
#include "engine/Resources/Resources.h"
#include "engine/UI/Image.h"
#include "game/Configs/ProgressActionFX/ProgressActionList.h"
#include "game/Configs/ProgressActionFX/ProgressMessageDictionary.h"
#include "game/Core/AvatarLoader.h"
#include "game/Core/Events/EventManager.h"
#include "game/Core/Utils/RandomUtils.h"
#include "game/Map/MapGameEvents.h"
#include "game/Map/Storages/TaskActionFactory.h"
#include "game/Map/Storages/TaskFactory.h"
#include "game/Map/Storages/TaskStorage.h"
#include "game/Map/TaskFXs/TaskProgressFXPool.h"
#include "game/Map/TaskFXs/TaskProgressFXSpawner.h"
#include "game/Map/Tasks/TaskGenerator.h"
#include "game/Map/Tasks/View/TaskAnimationController.h"
#include "game/Map/Tasks/View/TaskController.h"
#include "game/Map/Tasks/View/TaskControllerFactory.h"
#include "game/Map/Tasks/View/TaskViewController.h"
#include "game/Scenes/TaskTemplates.h"
#include "game/TaskFixtures.h"

using namespace Olvan::Map;
using namespace Olvan::Map::Task;
using Olvan::Core::Events::CustomEventArgs;
using Olvan::Core::Events::EventArgs;
using Olvan::Core::Events::EventManager;
using Olvan::Map::Configs::ProgressActionFX;
using Olvan::Map::Configs::ProgressActionTypeFX;
using StringArgs = CustomEventArgs<std::string>;

namespace {

// Records what the bus carries.
class Listener : public Engine::Component {
  public:
    void OnCreated(Engine::Object*, EventArgs*) { ++created; }
    // The callback runs while the event is still being delivered, so a test can look at the state
    // of that very moment and not only at what is left after the step. A missing payload is
    // recorded as "?" and shows up as a wrong id instead of a crash.
    void OnExpired(Engine::Object* sender, StringArgs* args) {
        expired.push_back(args ? args->Data : "?");
        if (onExpired)
            onExpired(sender);
    }
    int created = 0;
    std::vector<std::string> expired;
    std::function<void(Engine::Object*)> onExpired;
};

// The map scene's order services, with the real marker and reaction templates.
class TaskMarkerTest : public ::testing::Test {
  protected:
    // Binds the services, then gives the scene its container, and only then adds the spawner, so
    // that the container is in place when that component is made.
    void SetUp() override {
        Engine::Random::InitState(17);
        // The open flag is read here, so a derived fixture has to set it before it calls this
        // version.
        wp = TaskFixtures::BuildSquareCity(scene, open);
        // A certain chance and a single choice make the failure ending predictable: one CURSE each
        // time.
        reactions.postActionFail.probability = 1;
        reactions.postActionFail.actionList = {ProgressActionFX(ProgressActionTypeFX::CURSE, 1)};
        container.SetScene(&scene);
        container.Bind<EventManager>().AsSingle();
        container.Bind<TaskStorage>().AsSingle();
        container.Bind<WPManager>().FromInstance(wp);
        // Bound by address, which lets a test refill the list after SetUp.
        container.Bind<Configs::TaskListConfig>().FromInstance(&list);
        messages.ImpatientMessages = {"Hurry!"};
        messages.PositiveReviewMessages = {"Thanks!"};
        container.Bind<Configs::ProgressMessageDictionary>().FromInstance(&messages);
        container.BindFactory<TaskActionFactory>();
        container.BindFactory<TaskFactory>();
        container.BindFactory<TaskControllerFactory>(Scenes::TaskTemplates::TaskMarker(&reactions));
        container.BindPool<TaskProgressFXPool>(Scenes::TaskTemplates::TaskProgressFX(), 2);
        scene.SetContainer(&container);
        container.Bind<TaskProgressFXSpawner>().FromInstance(
            scene.CreateGameObject("TaskProgressFXSpawner")->AddComponent<TaskProgressFXSpawner>());
        // Both are bound as single instances, so the tests use the same bus and storage as the
        // markers.
        events = &container.Resolve<EventManager>();
        storage = &container.Resolve<TaskStorage>();
        listener = scene.CreateGameObject("Listener")->AddComponent<Listener>();
        events->Subscribe(MapGameEvents::TASK_CREATED, listener, &Listener::OnCreated);
        events->Subscribe(MapGameEvents::TASK_EXPIRED, listener, &Listener::OnExpired);
    }

    // Assigns into the list the container already points to, so it applies to orders made
    // afterwards.
    void Kinds(std::vector<Configs::TaskConfig> kinds) { list.taskList = std::move(kinds); }

    // Waking is held until the settings are written, so that the generator starts with them and
    // not with its defaults. The range is the time between attempts in seconds; equal ends make it
    // exact.
    TaskGenerator* Generator(bool autoStart, Engine::Vector2 range = {5, 5}, int limit = 3) {
        runtime.HoldWake();
        auto* g = scene.CreateGameObject("TaskGenerator")->AddComponent<TaskGenerator>();
        g->AutoStart = autoStart;
        g->_taskGenerationRange = range;
        g->_maxTaskAmount = limit;
        runtime.ReleaseWake();
        return g;
    }

    // The newest marker in the scene.
    TaskController* Marker() const {
        // Keeps the last match, which is the newest as long as the scene lists its objects in
        // order of creation. Destroyed markers are skipped, and null means that no live one is
        // left.
        TaskController* found = nullptr;
        for (Engine::GameObject* go : scene.AllObjects())
            if (auto* c = go->GetComponent<TaskController>(); c && !c->IsDestroyed())
                found = c;
        return found;
    }

    // The small slack absorbs rounding: after fifty additions of 0.1 the sum may fall a hair short
    // of 5 and would otherwise bring a 51st step. A length that is no multiple of dt is rounded up
    // to a whole step.
    void Step(float seconds, float dt = 0.1f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt)
            runtime.loop().Step(dt);
    }

    // Sends the order's id as the payload, which is what markers compare with their own, and no
    // sender.
    void Publish(std::string_view name, const std::string& id) {
        events->Publish(name, StringArgs(id), nullptr);
    }

    bool open = true;
    // Comes first because the container and the scene are both built on it and must be gone before
    // it is.
    Engine::Runtime runtime;
    // Before the scene, so the scene's objects go first while their services still exist.
    DI::Container container{nullptr, &runtime};
    Engine::Scene scene{runtime, "Map"};
    WPManager* wp = nullptr;
    Configs::TaskListConfig list;
    Configs::ProgressActionList reactions;
    Configs::ProgressMessageDictionary messages;
    EventManager* events = nullptr;
    TaskStorage* storage = nullptr;
    Listener* listener = nullptr;
};

using Step = Configs::TaskActionConfig;
// The alias serves these constants. Inside the fixture's tests Step still means the method,
// because a class member hides a name from the enclosing namespace.
const Step kPickUp{TaskActionType::PICK_UP, 0};
const Step kDeliver{TaskActionType::DELIVER, 0};
// The wait lasts two seconds.
const Step kAwait{TaskActionType::AWAIT, 2};

TEST_F(TaskMarkerTest, OrderIdIsTheMarkerComponentsInstanceId) {
    Kinds({TaskFixtures::Kind({kDeliver})});
    Generator(false)->Create();
    TaskController* marker = Marker();
    ASSERT_NE(marker, nullptr);
    const TaskVOPtr task = storage->GetTask();
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->id, std::to_string(marker->GetInstanceID()));
    EXPECT_EQ(task->id[0], '-') << "made at run time: a negative id";
    // The object that carries the marker has an id of its own; an order named after that one would
    // not match the component's.
    EXPECT_NE(task->id, std::to_string(marker->gameObject()->GetInstanceID()));
    EXPECT_EQ(listener->created, 1);
}

TEST_F(TaskMarkerTest, LimitCountsWaitingAndActiveOrders) {
    Kinds({TaskFixtures::Kind({kDeliver})});
    TaskGenerator* g = Generator(false, {5, 5}, 3);
    g->Create();
    g->Create();
    g->Create();
    // An activated order leaves the waiting ones, so GetTask no longer stands for it, but it still
    // takes up a place.
    storage->ActivateTask(storage->GetTask()->id);
    // The limit is full, so this adds nothing. Once the active order is deleted the count is 2 and
    // the same call fills the gap.
    g->TryCreate();
    EXPECT_EQ(storage->AvailableTaskCount(), 3) << "two waiting plus one active fill a limit of 3";
    storage->DeleteTask(storage->activeTasks()[0]->id);
    g->TryCreate();
    EXPECT_EQ(storage->AvailableTaskCount(), 3);

    g->IncreaseTaskLimit(1);
    g->Create();  // what a vehicle upgrade does, even at the limit
    EXPECT_EQ(storage->AvailableTaskCount(), 4);
    // The limit is already 4, so adding the largest 32-bit value would overflow a signed integer.
    g->IncreaseTaskLimit(INT32_MAX);
    EXPECT_EQ(g->maxTaskAmount(), INT32_MAX) << "saturates instead of wrapping";
}

TEST_F(TaskMarkerTest, RoutineAttemptsEveryIntervalStartingOneIntervalIn) {
    // A lifespan of 100 seconds and a limit of 10 keep expiry and a full map out of the way of the
    // timing.
    Kinds({TaskFixtures::Kind({kDeliver}, {100, 100})});
    TaskGenerator* g = Generator(true, {5, 5}, 10);
    EXPECT_TRUE(g->IsRunning());
    // 49 steps of 0.1 leave the first interval one step short; the next step completes it.
    Step(4.9f);
    EXPECT_EQ(listener->created, 0) << "no order at once";
    Step(0.1f);
    EXPECT_EQ(listener->created, 1);
    Step(5.0f);
    EXPECT_EQ(listener->created, 2);

    // A second generator in the same scene; the listener counts the orders of both.
    TaskGenerator* manual = Generator(false, {5, 5}, 10);
    EXPECT_FALSE(manual->IsRunning());
    manual->RunStart();
    EXPECT_EQ(listener->created, 3) << "RunStart makes one at once";
    EXPECT_TRUE(manual->IsRunning());
    manual->RunStart();
    g->RunStart();
    EXPECT_EQ(listener->created, 3) << "a running generator ignores RunStart";
}

TEST_F(TaskMarkerTest, AvatarsRunFromZeroToEighteen) {
    TaskGenerator* g = Generator(false);
    std::set<std::string> seen;
    // With 19 names, 3000 draws make it practically impossible for one to be missed.
    for (int i = 0; i < 3000; ++i)
        seen.insert(g->CreateAvatar());
    EXPECT_EQ(seen.size(), 19u);
    EXPECT_TRUE(seen.count("Sprites/CartoonAvatars/Avatar_0"));
    EXPECT_TRUE(seen.count("Sprites/CartoonAvatars/Avatar_18"));
    EXPECT_FALSE(seen.count("Sprites/CartoonAvatars/Avatar_19"));
}

// Replays the generator's random draws from the same seed and compares the results one by one. The
// calls below must match the real ones in number, kind and order; one draw more or less would
// shift everything after it.
TEST_F(TaskMarkerTest, AvatarIsDrawnAfterTheOrder) {
    Kinds({TaskFixtures::Kind({kPickUp, kDeliver}, {10, 60}), TaskFixtures::Kind({kDeliver}, {10, 60})});
    TaskGenerator* g = Generator(false);
    Engine::Random::InitState(99);
    g->Create();
    const TaskVOPtr task = storage->GetTask();

    using Olvan::Core::Utils::RandomUtils;
    Engine::Random::InitState(99);
    // The new marker draws its customer's reactions first: here the two ending chances and the
    // failure reaction.
    RandomUtils::GetRandomChance(reactions.postActionSuccess.probability);
    RandomUtils::GetRandomChance(reactions.postActionFail.probability);
    RandomUtils::RandomWeight(reactions.postActionFail.actionList);
    // The upper bound is left out for whole numbers: 0 or 1 for the two kinds here, and 0 to 18
    // for the avatar below.
    EXPECT_EQ(task->configId, RandomUtils::Random(0, 2));
    EXPECT_EQ(task->lifespan, RandomUtils::Random(Engine::Vector2{10, 60}));
    // One point is drawn per step, in step order.
    for (const TaskAction& a : task->actions)
        EXPECT_EQ(a.payload.point, wp->GetRandomPoint());
    const std::string avatar = "Sprites/CartoonAvatars/Avatar_" + std::to_string(RandomUtils::Random(0, 19));
    auto* loader = Marker()
                       ->transform()
                       ->Find("View/Content/Avatar")
                       ->gameObject()
                       ->GetComponent<Olvan::Core::AvatarLoader>();
    ASSERT_NE(loader, nullptr);
    // Relies on LoadSprite giving equal results when the same path is loaded twice.
    EXPECT_EQ(loader->image()->sprite, Engine::Resources::LoadSprite(avatar));
}

TEST_F(TaskMarkerTest, OrdersThatCannotBePlacedAreDroppedWithTheirMarker) {
    // A list read by the loader could not hold this kind, since it refuses one without a DELIVER
    // step. Set directly, it reaches the check made when the order is created.
    Kinds({TaskFixtures::Kind({kPickUp, kAwait})});
    TaskGenerator* g = Generator(false);
    Engine::LogCapture log;
    g->Create();
    EXPECT_EQ(storage->AvailableTaskCount(), 0);
    // The marker exists before the order does, because the order's id comes from it, so a failed
    // order has to take it away again.
    EXPECT_EQ(Marker(), nullptr) << "the marker made for it is gone";
    EXPECT_EQ(listener->created, 0);
    ASSERT_EQ(log.Lines(Engine::LogLevel::Warning).size(), 1u);
    EXPECT_NE(log.Lines(Engine::LogLevel::Warning)[0].find("has no DELIVER step"), std::string::npos);
}

// The same services over a city without an available zone.
class ClosedCityTest : public TaskMarkerTest {
  protected:
    void SetUp() override {
        // Must come before the base version, which builds the city.
        open = false;
        TaskMarkerTest::SetUp();
    }
};

TEST_F(ClosedCityTest, NoOpenRoadMeansNoOrder) {
    // The kind itself is sound, so the closed roads alone stop the order.
    Kinds({TaskFixtures::Kind({kDeliver})});
    Engine::LogCapture log;
    Generator(false)->Create();
    EXPECT_EQ(storage->AvailableTaskCount(), 0);
    EXPECT_EQ(Marker(), nullptr);
    ASSERT_EQ(log.Lines(Engine::LogLevel::Warning).size(), 1u);
    EXPECT_NE(log.Lines(Engine::LogLevel::Warning)[0].find("no open road"), std::string::npos);
}

TEST_F(TaskMarkerTest, DeliveryOnlyOrderShowsItsBarAndExpiresOnce) {
    Kinds({TaskFixtures::Kind({kDeliver}, {10, 10})});
    Generator(false)->Create();
    TaskController* marker = Marker();
    const TaskVOPtr task = marker->data();
    // With no pick-up in front, the delivery is the current step from the start, so the marker
    // stands at its point and the bar runs at once.
    EXPECT_EQ(marker->transform()->position(), task->actions[0].payload.point->point);
    TaskViewController* view = marker->viewController();
    EXPECT_EQ(view->viewState(), TaskViewState::PROGRESS_BAR);

    auto& pool = container.Resolve<TaskProgressFXPool>();
    // No pool can report -1, so the check below also fails if the expiry is never announced.
    int reactionsAtExpiry = -1;
    listener->onExpired = [&](Engine::Object* sender) {
        EXPECT_EQ(sender, marker);
        reactionsAtExpiry = pool.NumActive();
    };
    Engine::Animator* animator = view->AnimatorController()->animator();
    // 7.9 of 10 seconds is 0.79, and the next two steps bring it to 0.81, so the two checks lie on
    // either side of 0.8.
    Step(7.9f);
    EXPECT_FALSE(animator->GetBool(TaskAnimationController::BAR_LOW_TIME));
    Step(0.2f);
    EXPECT_TRUE(animator->GetBool(TaskAnimationController::BAR_LOW_TIME)) << "low time from 0.8";
    // 7.9 + 0.2 + 1.9 makes the full 10 seconds.
    Step(1.9f);
    EXPECT_EQ(listener->expired, (std::vector<std::string>{task->id}));
    EXPECT_NEAR(view->progress(), 1.0f, 1e-4f) << "the bar is full when time is up";
    EXPECT_EQ(reactionsAtExpiry, 0) << "expiry is announced before the failure ending plays";
    EXPECT_EQ(pool.NumActive(), 1) << "the failure reaction";
    // A Ref turns false once its object is destroyed, where the plain pointer would be left
    // dangling.
    Engine::Ref<TaskController> ref(marker);
    Step(3.0f);
    EXPECT_EQ(listener->expired.size(), 1u) << "published once";
    EXPECT_FALSE(ref) << "the failure animation ends by removing the marker";
}

TEST_F(TaskMarkerTest, PickUpStopsTheLifespanAndMovesTheMarkerOn) {
    Kinds({TaskFixtures::Kind({kPickUp, kAwait, kDeliver}, {6, 6})});
    Generator(false)->Create();
    TaskController* marker = Marker();
    const TaskVOPtr task = marker->data();
    TaskViewController* view = marker->viewController();
    EXPECT_EQ(marker->transform()->position(), task->actions[0].payload.point->point) << "moved on to step 0";
    EXPECT_EQ(view->viewState(), TaskViewState::IDLE);
    EXPECT_TRUE(view->viewRoutinePaused());

    Step(2.0f);
    // This id and the next contain the real one as a prefix and as a suffix, so the marker has to
    // compare the whole string.
    Publish(MapGameEvents::TASK_ACTION_PROGRESS, task->id + "0");  // someone else's order
    Publish(MapGameEvents::TASK_COMPLETED, "x" + task->id);
    EXPECT_EQ(marker->currentActionIndex(), 0);

    Publish(MapGameEvents::TASK_ACTION_PROGRESS, task->id);  // picked up; the wait is current
    EXPECT_FALSE(marker->lifespanRunning());
    EXPECT_EQ(marker->transform()->position(), task->actions[0].payload.point->point) << "a wait stays put";
    EXPECT_EQ(view->viewState(), TaskViewState::IDLE);

    Publish(MapGameEvents::TASK_ACTION_PROGRESS, task->id);  // the delivery is current
    EXPECT_EQ(marker->transform()->position(), task->actions[2].payload.point->point);
    EXPECT_EQ(view->viewState(), TaskViewState::PROGRESS_BAR);
    Step(3.0f);
    // Three of six seconds since the delivery step began. Counted from creation it would be five
    // of six, about 0.83.
    EXPECT_NEAR(view->progress(), 0.5f, 0.02f) << "the bar counts from the delivery step, not from creation";
    // Nine seconds into the delivery, well past the lifespan of six.
    Step(6.0f);
    EXPECT_TRUE(listener->expired.empty()) << "picked-up goods never expire";

    Engine::Ref<TaskController> ref(marker);
    // The last step is reported first and the completion after it.
    Publish(MapGameEvents::TASK_ACTION_PROGRESS, task->id);
    Publish(MapGameEvents::TASK_COMPLETED, task->id);
    Step(3.0f);
    EXPECT_FALSE(ref) << "the success ending removes the marker";
    EXPECT_TRUE(listener->expired.empty());
}

// A marker listens on the bus for its own order id alone, and lets go of it when it goes.
TEST_F(TaskMarkerTest, EachMarkerHearsItsOwnOrderAndLetsGoWhenRemoved) {
    Kinds({TaskFixtures::Kind({kPickUp, kDeliver}, {30, 30})});
    TaskGenerator* generator = Generator(false);
    generator->Create();
    TaskController* first = Marker();
    generator->Create();
    TaskController* second = Marker();
    ASSERT_NE(first, second);
    // One subscription for each marker.
    EXPECT_EQ(events->SubscriptionCount(MapGameEvents::TASK_ACTION_PROGRESS), 2u);

    Publish(MapGameEvents::TASK_ACTION_PROGRESS, second->data()->id);
    EXPECT_EQ(first->currentActionIndex(), 0);
    EXPECT_EQ(second->currentActionIndex(), 1);

    Engine::Ref<TaskController> gone(first);
    Publish(MapGameEvents::TASK_ACTION_PROGRESS, first->data()->id);
    Publish(MapGameEvents::TASK_COMPLETED, first->data()->id);
    Step(3.0f);
    ASSERT_FALSE(gone);
    // Had the removed marker left its subscription behind, the count would still be 2.
    EXPECT_EQ(events->SubscriptionCount(MapGameEvents::TASK_ACTION_PROGRESS), 1u);
    EXPECT_EQ(events->SubscriptionCount(MapGameEvents::TASK_COMPLETED), 1u);
    Publish(MapGameEvents::TASK_ACTION_PROGRESS, second->data()->id);
    // The order has two steps, so 2 is one past the last. The remaining marker still hears its
    // events after the other has gone.
    EXPECT_EQ(second->currentActionIndex(), 2);
}

TEST_F(TaskMarkerTest, CompletedOrderNeverExpires) {
    Kinds({TaskFixtures::Kind({kDeliver}, {2, 2})});
    Generator(false)->Create();
    TaskController* marker = Marker();
    // Half of the two-second lifespan. The four seconds after completion run well past its end.
    Step(1.0f);
    Publish(MapGameEvents::TASK_ACTION_PROGRESS, marker->data()->id);
    Publish(MapGameEvents::TASK_COMPLETED, marker->data()->id);
    Step(4.0f);
    EXPECT_TRUE(listener->expired.empty());
}

TEST_F(TaskMarkerTest, SameStateChangesNothingAndIdleClearsLowTime) {
    Kinds({TaskFixtures::Kind({kDeliver}, {10, 10})});
    Generator(false)->Create();
    TaskViewController* view = Marker()->viewController();
    // 9 of 10 seconds is above the 0.8 mark, so low time is already set when the state is set
    // again.
    Step(9.0f);
    const float before = view->progress();
    view->SetState(TaskViewState::PROGRESS_BAR);
    Step(0.1f);
    // One step of 0.1 in 10 seconds adds 0.01. A restarted bar would stand near 0.01 instead of
    // 0.91.
    EXPECT_NEAR(view->progress(), before + 0.01f, 1e-4f) << "no restart";

    Engine::Animator* animator = view->AnimatorController()->animator();
    EXPECT_TRUE(animator->GetBool(TaskAnimationController::BAR_LOW_TIME));
    // Called on the animation controller directly, so it is this call that must clear the flag.
    view->AnimatorController()->SetIdle();
    EXPECT_FALSE(animator->GetBool(TaskAnimationController::BAR_LOW_TIME));
}

}  // namespace
