/*
 * Checks how SceneManager loads, switches, reloads and rejects scenes, and how long scene objects
 * and their services live. The fixture registers a small "Loading" scene and a "Map" scene with
 * its own container bindings, and tests request loads and step the runtime so that the switch can
 * happen. Components and the per-scene service add notes to one shared event list, whose order
 * shows that injection comes before Awake and that objects go before the services they use. Update
 * counters show which frames a scene really took part in.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/DI/Container.h"
#include "engine/Log/Log.h"
#include "engine/Scenes/SceneManager.h"

using namespace Engine;

namespace {

// A global, because the service and the components have no link to the fixture. While it is null,
// notes are dropped.
std::vector<std::string>* gSceneEvents = nullptr;
void NoteScene(std::string what) {
    if (gSceneEvents)
        gSceneEvents->push_back(std::move(what));
}

// Per-scene services: one set per load of the map scene.
struct EventBus {
    EventBus() { ++made; }
    ~EventBus() {
        ++gone;
        NoteScene("bus gone");
    }
    // Static counts carry over from one test to the next, so SetUp sets them back to zero.
    static inline int made = 0, gone = 0;
};

struct ProjectStorage {};

// Subscribes in Awake, unsubscribes in OnDestroy: both need the bus.
class Subscriber : public Component {
  public:
    // Runs while the scene is being filled, before Awake. Both services are looked up through the
    // container passed in: the bus is bound per scene, the storage in the project container that
    // is its parent.
    void Inject(DI::Container& c) override {
        bus = &c.Resolve<EventBus>();
        storage = &c.Resolve<ProjectStorage>();
        NoteScene(gameObject()->name + " injected");
    }
    void Awake() override { NoteScene(gameObject()->name + " awake"); }
    void Update() override { ++updates; }
    void OnDestroy() override {
        // The pointer is not cleared when the bus goes, so this text shows only that injection
        // took place. That the bus still existed is read from "bus gone" coming later in the list.
        NoteScene(gameObject()->name + (bus ? " destroyed with bus" : " destroyed"));
    }
    EventBus* bus = nullptr;
    ProjectStorage* storage = nullptr;
    int updates = 0;
};

class Sleeper : public Component {
  public:
    void Update() override { ++updates; }
    int updates = 0;
};

// events is declared before runtime and so is destroyed after it, and scenes refers to a system
// that runtime owns.
class SceneManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gSceneEvents = &events;
        EventBus::made = EventBus::gone = 0;
        scenes.projectContainer().Bind<ProjectStorage>().AsSingle().NonLazy();
        scenes.projectContainer().Start();
        scenes.RegisterScene(0, "Loading",
                             [](Scene& s) { s.CreateGameObject("Spinner")->AddComponent<Sleeper>(); });
        // The last callback fills the scene's own container, so each load of the map gets a new
        // EventBus. "Loading" has no such callback because its component needs no service.
        scenes.RegisterScene(
            1, "Map",
            [](Scene& s) {
                GameObject* root = s.CreateGameObject("Controller");
                root->AddComponent<Subscriber>();
                s.CreateGameObject("Marker", root->transform())->AddComponent<Subscriber>();
            },
            [](DI::Container& c, Scene&) { c.Bind<EventBus>().AsSingle(); });
    }
    // Runs before the members are destroyed, so notes made while the runtime shuts down are
    // dropped and the global does not keep pointing at a dead list.
    void TearDown() override { gSceneEvents = nullptr; }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            runtime.loop().Step(0.1f);
    }

    std::vector<std::string> events;
    Runtime runtime;
    SceneManager& scenes = runtime.Get<SceneManager>();
};

TEST_F(SceneManagerTest, LoadSceneSwitchesAtTheEndOfTheFrame) {
    scenes.LoadScene(0);
    EXPECT_EQ(scenes.activeScene(), nullptr) << "nothing happens before the frame ends";
    Step();
    ASSERT_NE(scenes.activeScene(), nullptr);
    EXPECT_EQ(scenes.activeScene()->name(), "Loading");
    EXPECT_EQ(scenes.activeScene()->buildIndex(), 0);
    EXPECT_EQ(scenes.sceneCount(), 1);
    EXPECT_EQ(scenes.sceneCountInBuildSettings(), 2);
    GameObject* spinner = scenes.activeScene()->Find("Spinner");
    ASSERT_NE(spinner, nullptr);
    EXPECT_GT(spinner->GetInstanceID(), 0) << "layout objects get positive ids";
    EXPECT_FALSE(Object::BuildingLayout());
    Step();
    // The scene arrived after the updates of the first frame, so only the second frame counts.
    EXPECT_EQ(spinner->GetComponent<Sleeper>()->updates, 1);
}

TEST_F(SceneManagerTest, BackgroundLoadBuildsOverFramesAndHoldsAtNinetyPercent) {
    scenes.LoadScene(0);
    Step();
    Ref<Sleeper> spinner = scenes.activeScene()->Find("Spinner")->GetComponent<Sleeper>();

    std::shared_ptr<AsyncOperation> op = scenes.LoadSceneAsync(1);
    ASSERT_NE(op, nullptr);
    // Must come before the first step, or the scene would activate as soon as it was ready and the
    // hold could not be seen.
    op->SetAllowSceneActivation(false);
    std::vector<float> progress;
    for (int i = 0; i < 6; ++i) {
        Step();
        progress.push_back(op->progress());
    }
    EXPECT_LT(progress[0], progress[1]) << "progress climbs over several frames";
    EXPECT_EQ(progress.back(), AsyncOperation::kReadyProgress);
    // Building is finished by the fifth frame, and the value stays at 0.9 until activation is
    // allowed.
    EXPECT_EQ(progress[4], 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(scenes.activeScene()->name(), "Loading") << "the old scene keeps running";
    // The spinner got no update in the frame that loaded it, then one in each of the six frames of
    // the loop.
    EXPECT_EQ(spinner->updates, 6);
    EXPECT_EQ(scenes.sceneCount(), 2);
    EXPECT_EQ(events, (std::vector<std::string>{"Controller injected", "Marker injected"}))
        << "the new scene is filled early but nothing in it wakes yet";

    op->SetAllowSceneActivation(true);
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(scenes.activeScene()->name(), "Map");
    EXPECT_FALSE(spinner) << "the old scene's objects are gone";
    EXPECT_EQ(events, (std::vector<std::string>{"Controller injected", "Marker injected", "Controller awake",
                                                "Marker awake"}));
    Subscriber* controller = scenes.activeScene()->Find("Controller")->GetComponent<Subscriber>();
    EXPECT_EQ(controller->storage, &scenes.projectContainer().Resolve<ProjectStorage>());
    EXPECT_EQ(controller->updates, 0) << "activation happens after this frame's updates";
    Step();
    EXPECT_EQ(controller->updates, 1);
}

TEST_F(SceneManagerTest, ReloadingDiscardsTheOldContainerAfterItsObjectsAndMakesFreshSingles) {
    scenes.LoadScene(1);
    Step();
    EventBus* first = scenes.activeScene()->Find("Controller")->GetComponent<Subscriber>()->bus;
    EXPECT_EQ(EventBus::made, 1);
    // Drops the notes of the first load, so that the list below holds just the reload.
    events.clear();

    scenes.LoadScene(1);
    Step();
    EXPECT_EQ(EventBus::made, 2);
    EXPECT_EQ(EventBus::gone, 1);
    // The new scene is built and filled first (so a failure would leave the old one running);
    // then the old objects go while their services still exist, then the old container.
    EXPECT_EQ(events, (std::vector<std::string>{"Controller injected", "Marker injected",
                                                "Controller destroyed with bus", "Marker destroyed with bus",
                                                "bus gone", "Controller awake", "Marker awake"}));
    // The old bus is destroyed only after the new one is made, so the two addresses cannot
    // coincide. The old pointer is compared here and not followed.
    EXPECT_NE(scenes.activeScene()->Find("Controller")->GetComponent<Subscriber>()->bus, first);
}

TEST_F(SceneManagerTest, UnknownIndexLogsAndChangesNothing) {
    scenes.LoadScene(0);
    Step();
    Scene* before = scenes.activeScene();
    LogCapture log;
    scenes.LoadScene(7);
    EXPECT_EQ(scenes.LoadSceneAsync(-1), nullptr);
    // Gives a wrongly queued load several frames in which to show itself.
    Step(3);
    EXPECT_EQ(log.Lines(LogLevel::Error),
              (std::vector<std::string>{"SceneManager: no scene has build index 7",
                                        "SceneManager: no scene has build index -1"}));
    EXPECT_EQ(scenes.activeScene(), before);
}

TEST_F(SceneManagerTest, ASceneThatFailsToLoadLeavesThePlayerWhereTheyWere) {
    // Registered without a binding callback, so the lookup reaches the project container, which
    // holds only ProjectStorage, and the load fails while the scene is being filled.
    scenes.RegisterScene(2, "Broken", [](Scene& s) {
        s.CreateGameObject("Needy")->AddComponent<Subscriber>();  // EventBus is bound nowhere
    });
    scenes.RegisterScene(3, "Throws", [](Scene&) { throw std::runtime_error("missing layout"); });
    scenes.LoadScene(0);
    Step();
    Scene* loading = scenes.activeScene();
    LogCapture log;
    auto broken = scenes.LoadSceneAsync(2);
    Step(4);
    EXPECT_TRUE(broken->failed());
    scenes.LoadScene(3);
    Step();
    EXPECT_EQ(scenes.activeScene(), loading);
    // The failed scenes are not left behind in the count.
    EXPECT_EQ(scenes.sceneCount(), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 3u) << "the resolve error, then one line per failed scene";
    EXPECT_TRUE(log.Contains("SceneManager: scene 'Throws' (build index 3) failed to load: missing layout"));
}

TEST_F(SceneManagerTest, ProjectSceneAndContainerOutliveSwitches) {
    Scene& keep = scenes.dontDestroyOnLoadScene();
    EXPECT_EQ(keep.name(), "DontDestroyOnLoad");
    Ref<Sleeper> persistent = keep.CreateGameObject("Music")->AddComponent<Sleeper>();
    scenes.LoadScene(0);
    Step();
    scenes.LoadScene(1);
    Step(2);
    ASSERT_TRUE(persistent);
    // One frame for the first load and two for the second; the frames in which scenes switch count
    // too.
    EXPECT_EQ(persistent->updates, 3) << "it ran through every frame";
    EXPECT_EQ(keep.container(), &scenes.projectContainer());
    EXPECT_EQ(scenes.activeContainer()->parent(), &scenes.projectContainer());
}

}  // namespace
