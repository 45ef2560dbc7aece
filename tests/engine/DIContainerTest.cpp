/*
 * Checks the dependency container from binding through resolving to discarding, and how it works
 * with scenes, factories and pools. The helper services report being made, filled, woken and
 * destroyed through Note, which appends to the fixture's events list, so most orderings are
 * checked by comparing that list as a whole. Plain services get what they need in Inject, which
 * asks the container in turn and may thereby cause another service to be made. Ticking is driven
 * by stepping the runtime by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/DI/Container.h"
#include "engine/Log/Log.h"
#include "engine/Pools/Factory.h"
#include "engine/Pools/ObjectPool.h"

using namespace Engine;

namespace {

// Points at the running test's list and is null otherwise, when Note drops what it is given.
std::vector<std::string>* gEvents = nullptr;
void Note(std::string what) {
    if (gEvents)
        gEvents->push_back(std::move(what));
}

// Reports nothing, so tests can use it without adding to the events.
struct Counter {
    int value = 0;
};

struct Bus {
    Bus() { Note("Bus made"); }
    ~Bus() { Note("Bus gone"); }
    int published = 0;
};

// Needs the bus; goes away before it because it was made after it.
struct Storage {
    Storage() { Note("Storage made"); }
    ~Storage() { Note("Storage gone"); }
    // Runs after the constructor, so if the bus does not exist yet, "Storage made" is noted before
    // "Bus made".
    void Inject(DI::Container& c) { bus = &c.Resolve<Bus>(); }
    Bus* bus = nullptr;
};

// Initialize and Tick are reached through the two interfaces, so a binding of it needs
// WithInterfaces.
struct Sound : DI::IInitializable, DI::ITickable {
    void Inject(DI::Container& c) { bus = &c.Resolve<Bus>(); }
    void Initialize() override {
        ++initialized;
        Note("Sound initialized");
    }
    void Tick() override { ++ticks; }
    Bus* bus = nullptr;
    int initialized = 0;
    int ticks = 0;
};

// Abstract, so a binding has to name a concrete type with To. The virtual destructor lets a Square
// be deleted through a Shape pointer.
struct Shape {
    virtual ~Shape() = default;
    virtual int Corners() const = 0;
};
struct Square : Shape {
    int Corners() const override { return 4; }
};

// A component that records what it had been given by the time it woke.
class Listener : public Component {
  public:
    void Inject(DI::Container& c) override {
        // TryResolve gives null when there is no bus, so a listener can still wake and report that
        // it went without. The note follows it, so a bus made on the way is listed first.
        bus = c.TryResolve<Bus>();
        Note(tag() + " injected");
    }
    void Awake() override {
        Note(tag() + (bus ? " awake with bus" : " awake without bus"));
        if (bus)
            ++bus->published;
    }
    std::string tag() const { return gameObject()->name; }
    Bus* bus = nullptr;
};

// Empty subclasses give this factory and this pool types of their own to be bound and resolved by.
class ListenerFactory : public Factory<Listener> {};
class ListenerPool : public ObjectPool<Listener> {};

class DIContainer : public ::testing::Test {
  protected:
    void SetUp() override { gEvents = &events; }
    void TearDown() override { gEvents = nullptr; }
    std::vector<std::string> events;
    Runtime runtime;
};

TEST_F(DIContainer, SingleIsSharedTransientIsFreshInstanceIsHandedOut) {
    DI::Container c;
    Counter given;
    c.Bind<Bus>().AsSingle();
    // The unnamed Counter and the one called "given" are separate bindings of the same type.
    c.Bind<Counter>().AsTransient();
    c.Bind<Counter>("given").FromInstance(&given);

    EXPECT_EQ(&c.Resolve<Bus>(), &c.Resolve<Bus>());
    EXPECT_NE(&c.Resolve<Counter>(), &c.Resolve<Counter>());
    EXPECT_EQ(&c.Resolve<Counter>("given"), &given);
    EXPECT_EQ(events, (std::vector<std::string>{"Bus made"})) << "a single is made once, on request";
}

TEST_F(DIContainer, LazySingleWaitsForRequestNonLazyIsMadeAtStart) {
    DI::Container c;
    c.Bind<Bus>().AsSingle().NonLazy();
    c.Bind<Storage>().AsSingle();
    EXPECT_TRUE(events.empty());
    c.Start();
    // Start makes the non-lazy bus and leaves Storage for the first request.
    EXPECT_EQ(events, (std::vector<std::string>{"Bus made"}));
    c.Resolve<Storage>();
    // Storage is the last entry because the bus its Inject asks for already exists.
    EXPECT_EQ(events.back(), "Storage made");
}

TEST_F(DIContainer, ToAndFromMethodChooseHowTheServiceIsMade) {
    DI::Container c;
    c.Bind<Shape>().To<Square>().AsSingle();
    Counter made;
    int calls = 0;
    // The method hands back the same object both times, so it is the number of calls that shows a
    // transient asks it anew for each request.
    c.Bind<Counter>("method").AsTransient().FromMethod([&](DI::Container&) {
        ++calls;
        return &made;
    });
    EXPECT_EQ(c.Resolve<Shape>().Corners(), 4);
    c.Resolve<Counter>("method");
    c.Resolve<Counter>("method");
    EXPECT_EQ(calls, 2);
}

TEST_F(DIContainer, IdsKeepBindingsOfOneTypeApart) {
    DI::Container c;
    Counter a{1}, b{2};
    c.Bind<Counter>("A").FromInstance(&a);
    c.Bind<Counter>("B").FromInstance(&b);
    EXPECT_EQ(c.Resolve<Counter>("A").value, 1);
    EXPECT_EQ(c.Resolve<Counter>("B").value, 2);
    EXPECT_EQ(c.TryResolve<Counter>(), nullptr) << "no binding without an id";
}

TEST_F(DIContainer, SceneContainerFallsBackToParentAndParentServicesStayInTheParent) {
    DI::Container project;
    project.Bind<Bus>().AsSingle();
    project.Bind<Storage>().AsSingle();
    // Declared after its parent, and therefore destroyed before it.
    DI::Container scene(&project);
    scene.Bind<Counter>().AsSingle();

    EXPECT_EQ(&scene.Resolve<Bus>(), &project.Resolve<Bus>());
    // Storage is bound in the project, so it is filled with the project's bus even though the
    // request came through the scene's container.
    EXPECT_EQ(scene.Resolve<Storage>().bus, &project.Resolve<Bus>());
    EXPECT_EQ(project.TryResolve<Counter>(), nullptr) << "a parent never sees its child's bindings";
}

TEST_F(DIContainer, UnboundRequestLogsTheTypeAndIdAndThrows) {
    DI::Container c;
    LogCapture log;
    // A failed Resolve both logs and throws; the log line has to name the type and the id so the
    // missing binding can be found.
    EXPECT_THROW(c.Resolve<Bus>("Main"), DI::ResolveError);
    ASSERT_EQ(log.Lines(LogLevel::Error).size(), 1u);
    const std::string line = log.Lines(LogLevel::Error)[0];
    EXPECT_NE(line.find("'(anonymous namespace)::Bus'"), std::string::npos) << line;
    EXPECT_NE(line.find("\"Main\""), std::string::npos) << line;

    EXPECT_EQ(c.TryResolve<Bus>(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "TryResolve stays quiet";
}

TEST_F(DIContainer, InstallerMistakesAreCaughtAtBindTime) {
    DI::Container c;
    LogCapture log;
    // Bind by itself already registers the type, with no lifetime chosen, so the next line counts
    // as a duplicate.
    c.Bind<Bus>();
    EXPECT_THROW(c.Bind<Bus>(), DI::BindError);
    EXPECT_THROW(c.Bind<Counter>().FromInstance(nullptr), DI::BindError);
    EXPECT_THROW(c.BindFactory<ListenerFactory>(Template{}), DI::BindError);
    // One error for each of the three refusals: the duplicate, the null instance and the empty
    // template.
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
}

TEST_F(DIContainer, AnInstanceThatWasDestroyedIsAnErrorNotADanglingReference) {
    Scene scene(runtime);
    Listener* l = scene.CreateGameObject("L")->AddComponent<Listener>();
    DI::Container c;
    c.Bind<Listener>().FromInstance(l);
    EXPECT_EQ(&c.Resolve<Listener>(), l);
    // The container was given the component, not ownership of it, so it can disappear while still
    // bound. The binding must notice this when asked.
    Object::DestroyImmediate(l->gameObject());
    LogCapture log;
    EXPECT_THROW(c.Resolve<Listener>(), DI::ResolveError);
    EXPECT_EQ(c.TryResolve<Listener>(), nullptr);
}

TEST_F(DIContainer, AServiceThatNeedsItselfThrowsInsteadOfRecursing) {
    struct Loop {
        // Being transient, Loop would need a new Loop for each one made, without end, so the
        // container has to detect the request for a type it is still making.
        void Inject(DI::Container& c) { c.Resolve<Loop>(); }
    };
    DI::Container c;
    c.Bind<Loop>().AsTransient();
    LogCapture log;
    EXPECT_THROW(c.Resolve<Loop>(), DI::ResolveError);
}

TEST_F(DIContainer, InitializeRunsOnceAfterStartAndTickRunsEveryFrameUntilDiscarded) {
    Sound* sound = nullptr;
    {
        DI::Container c;
        c.Bind<Bus>().AsSingle().NonLazy();
        c.Bind<Sound>().AsSingle().WithInterfaces();
        // A frame before Start leaves no trace: the ticks counted below come from the two frames
        // after it.
        runtime.loop().Step(0.1f);
        c.Start();
        sound = &c.Resolve<Sound>();
        EXPECT_EQ(sound->initialized, 1);
        EXPECT_EQ(events, (std::vector<std::string>{"Bus made", "Sound initialized"}))
            << "non-lazy singles exist before anybody is initialized";
        runtime.loop().Step(0.1f);
        runtime.loop().Step(0.1f);
        c.Start();  // a second start adds nothing
        EXPECT_EQ(sound->initialized, 1);
        EXPECT_EQ(sound->ticks, 2);
    }
    // The Sound was destroyed with its container, so a tick hook left behind in the loop would
    // call into freed memory here. The pointer sound must not be used any more either.
    runtime.loop().Step(0.1f);  // the hook went with the container; nothing dangles
}

TEST_F(DIContainer, AGivenComponentThatTicksStopsTickingOnceDestroyed) {
    class Ticker : public Component, public DI::ITickable {
      public:
        void Tick() override { ++(*ticks); }
        // The count lives in the test rather than in the component, so it can still be read after
        // the component is destroyed.
        int* ticks = nullptr;
    };
    Scene scene(runtime);
    int ticks = 0;
    Ticker* t = scene.CreateGameObject("T")->AddComponent<Ticker>();
    t->ticks = &ticks;
    DI::Container c;
    c.Bind<Ticker>().FromInstance(t).WithInterfaces();
    c.Start();
    runtime.loop().Step(0.1f);
    Object::DestroyImmediate(t->gameObject());
    runtime.loop().Step(0.1f);
    EXPECT_EQ(ticks, 1);
}

TEST_F(DIContainer, DiscardDestroysWhatItMadeNewestFirstAndLeavesGivenInstances) {
    Bus given;
    // Drops the "Bus made" that given has just noted.
    events.clear();
    {
        DI::Container c;
        c.Bind<Bus>().AsSingle();
        c.Bind<Storage>().AsSingle();
        c.Bind<Bus>("given").FromInstance(&given);
        c.Resolve<Storage>();  // makes the bus on the way
    }
    // Storage's constructor ran first, yet it is also destroyed first, before the bus it points
    // to. There is one "Bus gone" because given outlives the container and lasts to the end of the
    // test.
    EXPECT_EQ(events, (std::vector<std::string>{"Storage made", "Bus made", "Storage gone", "Bus gone"}));
}

TEST_F(DIContainer, SceneComponentsAreAllInjectedBeforeAnyAwake) {
    Scene scene(runtime);
    DI::Container c;
    c.Bind<Bus>().AsSingle();
    // Set before the objects are created, so their components are filled from this container; the
    // hold then keeps them all from waking until the last is in place.
    scene.SetContainer(&c);
    runtime.HoldWake();
    GameObject* a = scene.CreateGameObject("A");
    a->AddComponent<Listener>();
    scene.CreateGameObject("B", a->transform())->AddComponent<Listener>();
    runtime.ReleaseWake();
    EXPECT_EQ(events, (std::vector<std::string>{"Bus made", "A injected", "B injected", "A awake with bus",
                                                "B awake with bus"}));
}

TEST_F(DIContainer, InjectSceneFillsEachComponentOnce) {
    Scene scene(runtime);
    DI::Container c;
    c.Bind<Bus>().AsSingle();
    scene.HoldWake();
    scene.CreateGameObject("A")->AddComponent<Listener>();
    // Fills the listener while the scene has no container yet. Setting one afterwards and
    // releasing the hold must not fill it again, so "A injected" appears once.
    c.InjectScene(scene);
    scene.SetContainer(&c);
    scene.ReleaseWake();
    EXPECT_EQ(events, (std::vector<std::string>{"Bus made", "A injected", "A awake with bus"}));
}

TEST_F(DIContainer, FactoryProductsAreFilledFromTheFactoryContainerBeforeTheyWake) {
    Scene scene(runtime);  // a scene without a container of its own
    DI::Container c;
    // Tells the container where to put what its factories make. The scene has no container, so the
    // listener's bus can come from nowhere but c.
    c.SetScene(&scene);
    c.Bind<Bus>().AsSingle();
    c.BindFactory<ListenerFactory>(
        Template("Agent", [](GameObject& root) { root.AddComponent<Listener>(); }));

    ListenerFactory& factory = c.Resolve<ListenerFactory>();
    EXPECT_EQ(&factory, &c.Resolve<ListenerFactory>()) << "one factory per container";
    Listener* made = factory.Create();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->scene(), &scene);
    EXPECT_LT(made->GetInstanceID(), 0) << "made while the game runs";
    // The product is filled before Awake although the scene holds nothing back here.
    EXPECT_EQ(events, (std::vector<std::string>{"Bus made", "Agent injected", "Agent awake with bus"}));
}

TEST_F(DIContainer, PoolIsMadeWithItsItemsUnderItsNamedParent) {
    Scene scene(runtime);
    DI::Container c;
    c.SetScene(&scene);
    scene.SetContainer(&c);
    c.Bind<Bus>().AsSingle();
    // Two items are made along with the pool, and NonLazy has that happen in Start instead of at
    // the first Resolve.
    c.BindPool<ListenerPool>(Template("Tip", [](GameObject& root) { root.AddComponent<Listener>(); }), 2)
        .Under("AudioPool")
        .NonLazy();
    c.Start();

    // The test never creates this object; it comes into being with the pool.
    GameObject* holder = scene.Find("AudioPool");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->transform()->childCount(), 2);
    ListenerPool& pool = c.Resolve<ListenerPool>();
    EXPECT_EQ(pool.NumTotal(), 2);
    EXPECT_EQ(events, (std::vector<std::string>{"Bus made", "Tip injected", "Tip injected"}))
        << "pool items wait asleep, already filled";
    // Spawning wakes an item that was filled earlier, so Awake already finds the bus.
    Listener* item = pool.Spawn();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->bus, &c.Resolve<Bus>());
    EXPECT_EQ(events.back(), "Tip awake with bus");
}

}  // namespace
