#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/DI/Container.h"
#include "engine/Log/Log.h"
#include "engine/Pools/Factory.h"
#include "engine/Pools/ObjectPool.h"
#include "engine/Pools/Template.h"

using namespace Engine;

namespace {

class Effect : public Component {
  public:
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
    void OnSpawned(float x, std::string text) {
        // Activated before the hook, so the effect may start routines here.
        activeAtSpawn = gameObject()->activeInHierarchy();
        transform()->SetLocalPosition({x, 0, 0});
        label = std::move(text);
    }
    void OnDespawned() { ++despawns; }
    int awakes = 0, enables = 0, disables = 0, despawns = 0;
    bool activeAtSpawn = false;
    std::string label;
};

class EffectPool : public ObjectPool<Effect> {};

// A vehicle whose designer speed comes from its template, with the driver handed in at creation.
class Vehicle : public Component {
  public:
    void OnCreated(std::string driverName) { driver = std::move(driverName); }
    void Awake() override { driverAtAwake = driver; }
    float speed = 0;
    std::string driver, driverAtAwake;
};

class VehicleFactory : public Factory<Vehicle, std::string> {};

// A factory whose caller says where the product goes.
class PlacedFactory : public Factory<Vehicle, Transform*> {
  public:
    Vehicle* Create(Transform* parent) override { return CreateUnder(parent); }
};

Template EffectTemplate() {
    return Template("Effect", [](GameObject& root) {
        // The pooled component may sit below the root.
        root.transform();
        GameObject* body = root.scene()->CreateGameObject("Body", root.transform());
        body->AddComponent<Effect>();
    });
}

class Pools : public ::testing::Test {
  protected:
    Runtime runtime;
    Scene scene{runtime, "Test"};
};

TEST_F(Pools, InitialItemsAreMadeAsleepAndSpawnGrowsWithoutLimit) {
    EffectPool pool;
    pool.Setup(scene, EffectTemplate(), 2);
    EXPECT_EQ(pool.NumTotal(), 2);
    EXPECT_EQ(pool.NumInactive(), 2);

    std::vector<Effect*> out;
    for (int i = 0; i < 5; ++i)
        out.push_back(pool.Spawn(1.0f, "hi"));
    EXPECT_EQ(pool.NumTotal(), 5);
    EXPECT_EQ(pool.NumActive(), 5);
    for (Effect* e : out) {
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->awakes, 1) << "woken on first use";
        EXPECT_TRUE(e->activeAtSpawn);
        EXPECT_EQ(e->label, "hi");
    }
    EXPECT_FLOAT_EQ(out[0]->transform()->localPosition().x, 1.0f);
}

TEST_F(Pools, DespawnDeactivatesReturnsHomeAndTheItemIsReused) {
    GameObject* home = scene.CreateGameObject("Home");
    GameObject* elsewhere = scene.CreateGameObject("Elsewhere");
    EffectPool pool;
    pool.Setup(scene, EffectTemplate(), 1, home->transform());

    Effect* e = pool.Spawn(0.0f, "a");
    GameObject* itemRoot = e->gameObject()->parentObject();
    itemRoot->transform()->SetParent(elsewhere->transform());
    pool.Despawn(e);
    EXPECT_EQ(e->despawns, 1);
    EXPECT_FALSE(itemRoot->activeSelf());
    EXPECT_EQ(itemRoot->transform()->parent(), home->transform());

    Object::DestroyImmediate(elsewhere);  // must not take the returned item with it
    Effect* again = pool.Spawn(2.0f, "b");
    EXPECT_EQ(again, e);
    EXPECT_EQ(again->awakes, 1);
    EXPECT_EQ(again->enables, 2);
    EXPECT_EQ(pool.NumTotal(), 1);
}

TEST_F(Pools, WrongReturnsAreLoggedAndIgnored) {
    EffectPool pool, other;
    pool.Setup(scene, EffectTemplate(), 1);
    other.Setup(scene, EffectTemplate(), 1);
    Effect* e = pool.Spawn(0.0f, "");
    Effect* foreign = other.Spawn(0.0f, "");
    LogCapture log;
    pool.Despawn(e);
    pool.Despawn(e);        // twice: would hand one object to two users
    pool.Despawn(foreign);  // never ours
    pool.Despawn(nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    EXPECT_EQ(e->despawns, 1);
    EXPECT_EQ(pool.NumInactive(), 1);
    EXPECT_NE(pool.Spawn(0.0f, ""), pool.Spawn(0.0f, ""));
}

TEST_F(Pools, AnItemDestroyedByItsUserDropsOutOfThePool) {
    EffectPool pool;
    pool.Setup(scene, EffectTemplate(), 2);
    Effect* e = pool.Spawn(0.0f, "");
    Object::DestroyImmediate(e->gameObject()->parentObject());
    EXPECT_EQ(pool.NumTotal(), 1);
    EXPECT_NE(pool.Spawn(0.0f, ""), nullptr);
    EXPECT_NE(pool.Spawn(0.0f, ""), nullptr);
    EXPECT_EQ(pool.NumTotal(), 2);
}

// The pool finds its items, the latest returned and the never-used ones without a look at
// all of them: the order it hands them out in must stay the latest returned first, then the
// never used in the order they were made, skipping items that went some other way, across
// the sweep that drops those from a grown pool.
TEST_F(Pools, HandsOutTheLatestReturnedThenTheNeverUsedInOrder) {
    EffectPool pool;
    pool.Setup(scene, EffectTemplate(), 10);
    std::vector<Effect*> out;
    for (int i = 0; i < 32; ++i)  // enough for the next hand-out to sweep
        out.push_back(pool.Spawn(0.0f, ""));
    for (int i : {4, 9, 2, 7})
        pool.Despawn(out[static_cast<size_t>(i)]);
    Object::DestroyImmediate(out[2]->gameObject()->parentObject());   // returned, then gone
    Object::DestroyImmediate(out[12]->gameObject()->parentObject());  // in use, then gone
    EXPECT_EQ(pool.Spawn(0.0f, ""), out[7]);
    EXPECT_EQ(pool.Spawn(0.0f, ""), out[9]);
    pool.Despawn(out[20]);
    EXPECT_EQ(pool.Spawn(0.0f, ""), out[20]);
    EXPECT_EQ(pool.Spawn(0.0f, ""), out[4]);
    EXPECT_NE(pool.Spawn(0.0f, ""), nullptr);  // none free: a new one
    EXPECT_EQ(pool.NumTotal(), 31);
    for (int i = 0; i < 9; ++i)
        EXPECT_NE(pool.Spawn(0.0f, ""), nullptr);
    EXPECT_EQ(pool.NumTotal(), 40);  // 42 made, two gone
    EXPECT_EQ(pool.NumActive(), 40);
    pool.Despawn(out[5]);
    EXPECT_EQ(pool.Spawn(0.0f, ""), out[5]);
}

TEST_F(Pools, TemplatesWithoutTheComponentOrThatThrowLeaveNothingBehind) {
    LogCapture log;
    EffectPool empty;
    empty.Setup(scene, Template("Nothing", [](GameObject&) {}), 2);
    EXPECT_EQ(empty.Spawn(0.0f, ""), nullptr);

    Template broken("Broken", [](GameObject& root) {
        root.AddComponent<Effect>();
        throw std::runtime_error("bad colour");
    });
    EXPECT_EQ(broken.Instantiate(scene), nullptr);
    EXPECT_TRUE(log.Contains("Template 'Broken' failed to build: bad colour"));
    EXPECT_TRUE(scene.GetRootGameObjects().empty());
    EXPECT_EQ(Template{}.Instantiate(scene), nullptr);
}

TEST_F(Pools, FactoryBuildsFromTemplateValuesAndPassesArgumentsBeforeAwake) {
    DI::Container c;
    c.SetScene(&scene);
    Template vehicle(
        "Vehicle",
        [](GameObject& root, const nlohmann::json& values) {
            root.AddComponent<Vehicle>()->speed = values.value("speed", 1.0f);
        },
        nlohmann::json{{"speed", 3.5}});
    c.BindFactory<VehicleFactory>(vehicle);
    Vehicle* v = c.Resolve<VehicleFactory>().Create("Ann");
    ASSERT_NE(v, nullptr);
    EXPECT_FLOAT_EQ(v->speed, 3.5f);
    EXPECT_EQ(v->driverAtAwake, "Ann");
    EXPECT_EQ(v->gameObject()->name, "Vehicle");
}

TEST_F(Pools, FactoryPlacesTheProductUnderTheGivenParentInThatParentsScene) {
    Scene other(runtime, "Other");
    GameObject* holder = other.CreateGameObject("Holder");
    DI::Container c;
    c.SetScene(&scene);
    c.BindFactory<PlacedFactory>(Template("Spinner", [](GameObject& root) { root.AddComponent<Vehicle>(); }));
    Vehicle* v = c.Resolve<PlacedFactory>().Create(holder->transform());
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->transform()->parent(), holder->transform());
    EXPECT_EQ(v->gameObject()->scene(), &other);
}

TEST_F(Pools, FactoryWhoseTemplateLacksTheProductAnswersNull) {
    DI::Container c;
    c.SetScene(&scene);
    c.BindFactory<VehicleFactory>(Template("Empty", [](GameObject&) {}));
    LogCapture log;
    EXPECT_EQ(c.Resolve<VehicleFactory>().Create("x"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(scene.GetRootGameObjects().empty()) << "the useless object is not left in the scene";
}

}  // namespace

namespace {

// Counts asked for every frame stay true through every way an item can change: handed out,
// given back, made anew, or destroyed by somebody else between two looks.
TEST_F(Pools, CountsAskedAgainFollowEveryChange) {
    EffectPool pool;
    pool.Setup(scene, EffectTemplate(), 2);
    auto counts = [&] {
        const PoolBase::Counts c = pool.Count();
        EXPECT_EQ(c.total, pool.NumTotal());
        return std::vector<int>{c.total, c.active, c.inactive()};
    };
    EXPECT_EQ(counts(), (std::vector<int>{2, 0, 2}));
    Effect* a = pool.Spawn(0.0f, "");
    EXPECT_EQ(counts(), (std::vector<int>{2, 1, 1}));
    Effect* b = pool.Spawn(0.0f, "");
    Effect* c = pool.Spawn(0.0f, "");  // made on demand
    EXPECT_EQ(counts(), (std::vector<int>{3, 3, 0}));
    pool.Despawn(b);
    EXPECT_EQ(counts(), (std::vector<int>{3, 2, 1}));
    Object::DestroyImmediate(a->gameObject()->parentObject());
    EXPECT_EQ(counts(), (std::vector<int>{2, 1, 1}));
    Object::DestroyImmediate(c);  // the pooled component alone
    EXPECT_EQ(counts(), (std::vector<int>{1, 0, 1}));
}

}  // namespace
