/*
 * Checks the engine's object model by driving it by hand: component callbacks, references and ids,
 * look-ups, sibling order, transforms and time. A Recorder appends the names of its callbacks to
 * the vector gCalls points at, and the fixture points that at its own list while a test runs, so a
 * test can compare the exact sequence. Frames pass when a test calls Step with a length it
 * chooses. Transform results are compared within a small tolerance where the numbers are worked
 * out by hand, and bit by bit where a quicker path must equal the full computation.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Core/Time.h"

using namespace Engine;

namespace {

// Set by the fixture for the length of one test. While it is null, Recorder drops its calls
// instead of writing through it.
std::vector<std::string>* gCalls = nullptr;

// Joins its tag and the callback's name into one entry, so "a." gives "a.Awake". With the default
// tag the entry is the bare name; tags are needed once two recorders share a test.
class Recorder : public Component {
  public:
    explicit Recorder(std::string tag = "") : _tag(std::move(tag)) {}
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

  private:
    void Log(const char* what) {
        if (gCalls)
            gCalls->push_back(_tag + what);
    }
    std::string _tag;
};

class CoreObjects : public ::testing::Test {
  protected:
    void SetUp() override { gCalls = &calls; }
    // Members are destroyed in reverse order, so calls dies before scene. Clearing the pointer
    // here keeps a callback that runs while the scene is torn down from writing into a dead
    // vector.
    void TearDown() override { gCalls = nullptr; }
    Runtime runtime;
    // Declared after runtime because it is built from it; this also makes it go first.
    Scene scene{runtime, "Test"};
    std::vector<std::string> calls;
};

TEST_F(CoreObjects, LifecycleRunsInOrderAcrossFrames) {
    GameObject* go = scene.CreateGameObject("A");
    go->AddComponent<Recorder>();
    // No frame has run yet: on an active object both callbacks come from within AddComponent.
    EXPECT_EQ(calls, (std::vector<std::string>{"Awake", "OnEnable"}));
    runtime.loop().Step(0.1f);
    runtime.loop().Step(0.1f);
    // Start comes once, in the first frame and ahead of that frame's Update; the second frame adds
    // just Update and LateUpdate.
    EXPECT_EQ(calls, (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update", "LateUpdate", "Update",
                                               "LateUpdate"}));
    calls.clear();
    Object::Destroy(go);
    EXPECT_TRUE(calls.empty()) << "Destroy waits for the end of the frame";
    runtime.loop().Step(0.1f);
    // The object still gets the whole frame in which it dies. OnDisable comes before OnDestroy, as
    // it was enabled until then.
    EXPECT_EQ(calls, (std::vector<std::string>{"Update", "LateUpdate", "OnDisable", "OnDestroy"}));
}

// Awake is tied to the first time the object is active in the hierarchy, not to its creation or to
// a frame passing.
TEST_F(CoreObjects, CreatedInactiveWakesOnFirstActivation) {
    GameObject* parent = scene.CreateGameObject("Parent");
    parent->SetActive(false);
    GameObject* child = scene.CreateGameObject("Child", parent->transform());
    child->AddComponent<Recorder>();
    EXPECT_TRUE(calls.empty());
    // The child's own flag stays on; it is the parent's that makes it inactive in the hierarchy.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    runtime.loop().Step(0.1f);
    EXPECT_TRUE(calls.empty());
    parent->SetActive(true);
    // Turning the parent on reaches down to the child at once, without a Step in between.
    EXPECT_EQ(calls, (std::vector<std::string>{"Awake", "OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(calls.back(), "OnDisable");
}

TEST_F(CoreObjects, HeldWakeInjectsEverythingBeforeAnyAwake) {
    // From here until ReleaseWake, adding a component to an active object runs none of its
    // callbacks. The release then wakes a completely, Awake and OnEnable, before it goes on to b.
    runtime.HoldWake();
    GameObject* a = scene.CreateGameObject("A");
    a->AddComponent<Recorder>("a.");
    GameObject* b = scene.CreateGameObject("B", a->transform());
    b->AddComponent<Recorder>("b.");
    EXPECT_TRUE(calls.empty());
    runtime.ReleaseWake();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

// Destroying the object also clears references to its component. The raw pointers go and rec are
// not cleared and must not be followed after that, which is why the checks go through Ref.
TEST_F(CoreObjects, RefReadsNullAfterDestroyImmediate) {
    GameObject* go = scene.CreateGameObject("A");
    auto* rec = go->AddComponent<Recorder>();
    Ref<Recorder> ref(rec);
    Ref<GameObject> goRef(go);
    EXPECT_TRUE(ref);
    Object::DestroyImmediate(go);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(CoreObjects, RunTimeObjectsGetNegativeIdsAndLayoutObjectsPositive) {
    GameObject* runtimeMade = scene.CreateGameObject("A");
    // The switch is static, not part of one scene, so it has to be turned off again right after
    // the layout object is made or later objects would get positive ids too.
    Object::SetBuildingLayout(true);
    GameObject* layoutMade = scene.CreateGameObject("B");
    Object::SetBuildingLayout(false);
    EXPECT_LT(runtimeMade->GetInstanceID(), 0);
    EXPECT_GT(layoutMade->GetInstanceID(), 0);
    // A transform is an object with an id of its own, not a view of its GameObject's.
    EXPECT_NE(runtimeMade->transform()->GetInstanceID(), runtimeMade->GetInstanceID());
}

TEST_F(CoreObjects, LookUpsFollowHierarchyOrderAndActiveFilter) {
    GameObject* root = scene.CreateGameObject("Root");
    GameObject* c1 = scene.CreateGameObject("C1", root->transform());
    GameObject* c1a = scene.CreateGameObject("C1a", c1->transform());
    GameObject* c2 = scene.CreateGameObject("C2", root->transform());
    // Added in the order C2, C1a, C1 on purpose: the results below must come in hierarchy order,
    // parent before child and sibling by sibling, not in the order of adding.
    auto* r2 = c2->AddComponent<Recorder>();
    auto* r1a = c1a->AddComponent<Recorder>();
    auto* r1 = c1->AddComponent<Recorder>();
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{r1, r1a, r2}));
    c1->SetActive(false);
    // C1a's own flag is still on, but it is left out along with its inactive parent. Passing true
    // brings both back.
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{r2}));
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true), (std::vector<Recorder*>{r1, r1a, r2}));
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), r2);
    // The search starts at C1a itself; it and C1 are both inactive, so the first match going up is
    // Root.
    EXPECT_EQ(c1a->transform()->GetComponentInParent<Transform>(), root->transform())
        << "inactive objects are skipped";
    // A path look-up, unlike the filtered searches above, still goes through the inactive C1.
    EXPECT_EQ(scene.Find("Root/C1/C1a"), c1a);
}

TEST_F(CoreObjects, TransformWorldPositionRotationAndReparenting) {
    GameObject* parent = scene.CreateGameObject("P");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetEulerAngles({0, 0, 90});
    GameObject* child = scene.CreateGameObject("C", parent->transform());
    child->transform()->SetLocalPosition({1, 0, 0});
    // The parent's quarter turn takes the local (1, 0, 0) to (0, 1, 0), and its position adds 10
    // on x, giving (10, 1, 0).
    Vector3 w = child->transform()->position();
    EXPECT_NEAR(w.x, 10.0f, 1e-5f);
    EXPECT_NEAR(w.y, 1.0f, 1e-5f);
    EXPECT_NEAR(child->transform()->eulerAngles().z, 90.0f, 1e-3f);

    // Keeping the world pose rewrites the local one: with no parent, the local position becomes
    // (10, 1, 0).
    child->transform()->SetParent(nullptr, true);
    EXPECT_NEAR(child->transform()->position().y, 1.0f, 1e-5f);
    // Now the local (10, 1, 0) is kept and the world pose changes: the quarter turn makes it (-1,
    // 10, 0), and adding the parent's 10 gives x = 9.
    child->transform()->SetParent(parent->transform(), false);
    EXPECT_NEAR(child->transform()->localPosition().y, 1.0f, 1e-5f) << "local values kept";
    EXPECT_NEAR(child->transform()->position().x, 9.0f, 1e-5f);
}

// Children leave from anywhere (front, middle, back, after being moved among their siblings,
// by re-parenting or destruction) and the rest keep their order, at the root as well.
TEST_F(CoreObjects, SiblingsKeepTheirOrderWhateverLeaves) {
    GameObject* parent = scene.CreateGameObject("P");
    GameObject* other = scene.CreateGameObject("Other");
    // The second pass, with home null, works on the root list, which already holds P, Other and
    // the children that left for the root in the first pass.
    for (Transform* home : {parent->transform(), static_cast<Transform*>(nullptr)}) {
        auto now = [&] {
            if (!home)
                return scene.GetRootGameObjects();
            std::vector<GameObject*> kids;
            for (const auto& c : parent->children())
                kids.push_back(c.get());
            return kids;
        };
        // Starts from what is there rather than from an empty list, since the roots are not empty.
        // From here on, each change to the scene is repeated on this vector.
        std::vector<GameObject*> model = now();
        for (int i = 0; i < 12; ++i)
            model.push_back(scene.CreateGameObject("C" + std::to_string(i), home));
        // Takes one entry out of the model and the scene alike. Those not destroyed go to the
        // other kind of place: children to the root, roots under Other.
        auto leave = [&](size_t at, bool destroy) {
            GameObject* go = model[at];
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
            if (destroy)
                Object::DestroyImmediate(go);
            else
                go->transform()->SetParent(home ? nullptr : other->transform(), false);
        };
        leave(model.size() - 1, false);  // the back
        leave(model.size() - 3, true);   // the middle
        leave(model.size() - 8, false);  // further down, past the ones gone
        // Moved to the front: every sibling before it moves one place up.
        model.back()->transform()->SetSiblingIndex(0);
        // Repeats the move on the model: the last entry is copied to the front and its old place
        // dropped.
        model.insert(model.begin(), model.back());
        model.pop_back();
        leave(model.size() - 2, true);
        leave(0, false);
        leave(model.size() / 2, false);
        EXPECT_EQ(now(), model) << (home ? "children" : "roots");
        // Every one left is still found where it is.
        for (size_t i = 0; i < model.size(); ++i)
            EXPECT_EQ(model[i]->transform()->GetSiblingIndex(), static_cast<int>(i));
    }
}

// World poses are remembered between reads; every change above a transform must show in it
// exactly as composing the chain afresh gives it, to the bit.
TEST_F(CoreObjects, RememberedWorldPoseFollowsEveryChangeAbove) {
    // Three levels, so that a change at the top has to reach the leaf through a transform that was
    // not itself touched.
    GameObject* top = scene.CreateGameObject("Top");
    GameObject* mid = scene.CreateGameObject("Mid", top->transform());
    GameObject* leaf = scene.CreateGameObject("Leaf", mid->transform());
    GameObject* other = scene.CreateGameObject("Other");
    other->transform()->SetPosition({-3, 4, 0});
    other->transform()->SetEulerAngles({0, 0, 30});
    mid->transform()->SetLocalPosition({1, 2, 0});
    mid->transform()->SetLocalEulerAngles({0, 0, 45});
    leaf->transform()->SetLocalPosition({0.5f, -1, 2});
    leaf->transform()->SetLocalEulerAngles({0, 0, 10});

    // Works out the leaf's pose from local values and its parent, then compares it with what the
    // leaf reports. Without a parent the local values are the world pose.
    auto expectFresh = [&](const char* step) {
        Transform* t = leaf->transform();
        Transform* p = t->parent();
        const Vector3 position = p ? p->TransformPoint(t->localPosition()) : t->localPosition();
        // Composed from the top down, each step normalised, as the chain defines it.
        std::function<Quaternion(Transform*)> fresh = [&](Transform* x) {
            Transform* up = x->parent();
            return up ? (fresh(up) * x->localRotation()).normalized() : x->localRotation();
        };
        const Quaternion rotation = fresh(t);
        const Vector3 got = t->position();
        const Quaternion gotRotation = t->rotation();
        // Comparing bytes allows no rounding difference and tells 0.0 from -0.0, which == would
        // not.
        EXPECT_EQ(std::memcmp(&got, &position, sizeof got), 0) << step;
        EXPECT_EQ(std::memcmp(&gotRotation, &rotation, sizeof rotation), 0) << step;
    };
    // The steps build on one another and must stay in this order: "other moved" matters to the
    // leaf because mid was put under Other just before, and the last step leaves the leaf without
    // a parent.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"first read", [] {}},
        {"top moved",
         [&] {
             top->transform()->SetPosition({7, -2, 1});
         }},
        {"top turned",
         [&] {
             top->transform()->SetLocalEulerAngles({0, 0, 120});
         }},
        {"top scaled",
         [&] {
             top->transform()->SetLocalScale({2, 0.5f, 1});
         }},
        {"mid set in world",
         [&] {
             mid->transform()->SetPosition({0, 0, 0});
         }},
        {"mid turned in world", [&] { mid->transform()->SetRotation(Quaternion::Euler(0, 0, -60)); }},
        {"leaf itself",
         [&] {
             leaf->transform()->SetLocalPosition({3, 3, 3});
         }},
        {"mid under other, world kept", [&] { mid->transform()->SetParent(other->transform(), true); }},
        {"other moved",
         [&] {
             other->transform()->SetPosition({100, 0, 0});
         }},
        {"mid back, locals kept", [&] { mid->transform()->SetParent(top->transform(), false); }},
        {"top moved again",
         [&] {
             top->transform()->SetPosition({-5, 5, 0});
         }},
        {"leaf to the root", [&] { leaf->transform()->SetParent(nullptr, true); }},
    };
    for (const auto& [name, change] : steps) {
        // Without this read there might be nothing remembered, and a change that fails to drop an
        // old value would go unnoticed.
        leaf->transform()->position();  // remembered before the change
        change();
        expectFresh(name);
    }
}

// Containers at the origin pass points through to the bit as the general sum would: signed
// zeros, tiny and huge values, and values that are not finite at all.
TEST_F(CoreObjects, PlainContainersPassPointsThroughToTheBit) {
    GameObject* city = scene.CreateGameObject("City");
    GameObject* layer = scene.CreateGameObject("Layer", city->transform());
    GameObject* van = scene.CreateGameObject("Van", layer->transform());
    van->transform()->SetLocalEulerAngles({0, 0, 33});
    // One level of the chain written out in full: scale, then turn, then shift. Nesting it from
    // van outwards to city gives the expected result.
    auto general = [](const Transform* t, const Vector3& v) {
        return t->localPosition() + t->localRotation() * Vector3::Scale(t->localScale(), v);
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float tiny = std::numeric_limits<float>::denorm_min();
    // Adding 0.0 to -0.0 gives 0.0, so a container at the origin can change a sign bit in the
    // general sum, and the passed-through result has to match that.
    const std::vector<Vector3> points = {{0.0f, -0.0f, 0.0f},  {-0.0f, 0.0f, -0.0f},   {3.5f, -2.25f, -0.0f},
                                         {tiny, -tiny, 1e30f}, {-1e38f, 1e-30f, 7.0f}, {inf, 1.0f, 0.0f},
                                         {1.0f, nan, -0.0f},   {-inf, -0.0f, inf}};
    for (const Vector3& v : points) {
        const Vector3 expected =
            general(city->transform(), general(layer->transform(), general(van->transform(), v)));
        const Vector3 got = van->transform()->TransformPoint(v);
        // Bytes are compared because a NaN is unequal to itself under ==.
        EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << v.x << " " << v.y << " " << v.z;
    }
    // TransformPoint has already been used with this layer unscaled, so the new scale must take
    // effect after earlier reads as well.
    layer->transform()->SetLocalScale({1.0f, -1.0f, 1.0f});  // no longer plain: the general sum
    const Vector3 v{-0.0f, 2.0f, 0.0f};
    const Vector3 expected =
        general(city->transform(), general(layer->transform(), general(van->transform(), v)));
    const Vector3 got = van->transform()->TransformPoint(v);
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0);
}

TEST_F(CoreObjects, EulerZIsTheZOfEulerAngles) {
    // Besides plain turns about z, these take in mixed axes, a quarter turn about x, the zero
    // quaternion, and one whose squared length is 0.95 rather than 1.
    const Quaternion cases[] = {Quaternion::identity(),
                                Quaternion::Euler(0, 0, 37.5f),
                                Quaternion::Euler(0, 0, -179.9f),
                                Quaternion::Euler(10, 20, 30),
                                Quaternion::Euler(90, 0, 45),
                                Quaternion(0, 0, 0, 0),
                                Quaternion(0.3f, -0.2f, 0.9f, 0.1f)};
    for (const Quaternion& q : cases) {
        const float z = q.eulerAngles().z;
        const float fast = q.eulerZ();
        EXPECT_EQ(std::memcmp(&z, &fast, sizeof z), 0) << q.x << " " << q.y << " " << q.z << " " << q.w;
    }
}

// Starting is skipped in frames where nothing could have become ready; whatever becomes ready
// in any way still starts on the next frame.
TEST_F(CoreObjects, ComponentsReadiedLaterStillStart) {
    // Makes another component ready from inside a Start, that is, while the frame is already busy
    // starting things.
    class Activator : public Component {
      public:
        GameObject* target = nullptr;
        void Start() override { target->SetActive(true); }
    };
    GameObject* waiting = scene.CreateGameObject("Waiting");
    waiting->SetActive(false);
    auto* early = waiting->AddComponent<Recorder>("early");
    GameObject* go = scene.CreateGameObject("Go");
    go->AddComponent<Activator>()->target = waiting;
    auto* disabled = go->AddComponent<Recorder>("disabled");
    // Disabled after Awake and OnEnable but before its first frame, so its Start is still owed.
    disabled->SetEnabled(false);

    runtime.loop().Step(0.1f);  // the activator starts and wakes the earlier component
    // It was woken during this frame's starting, and its own Start waits for the next frame.
    EXPECT_FALSE(early->started());
    runtime.loop().Step(0.1f);
    EXPECT_TRUE(early->started());
    // Frames in which nothing new becomes ready, so that the enabling below comes after starting
    // has gone idle.
    for (int i = 0; i < 3; ++i)
        runtime.loop().Step(0.1f);
    EXPECT_FALSE(disabled->started());
    disabled->SetEnabled(true);  // between frames, from outside
    runtime.loop().Step(0.1f);
    EXPECT_TRUE(disabled->started());
}

TEST_F(CoreObjects, QuaternionSlerpAndEulerZ) {
    Quaternion a = Quaternion::Euler(0, 0, 10);
    Quaternion b = Quaternion::Euler(0, 0, 350);
    // 350 is the same as -10, so halfway from 10 is 0 by the short way; averaging the numbers
    // would give 180. Rounding may put the result just above 0 or just below 360, hence the
    // two-sided check.
    Quaternion mid = Quaternion::Slerp(a, b, 0.5f);
    float z = mid.eulerAngles().z;
    EXPECT_TRUE(z < 1e-3f || z > 360.0f - 1e-3f) << "short way round through 0, got " << z;
    EXPECT_NEAR(Quaternion::Angle(a, b), 20.0f, 1e-3f);
    // Angles are read back in the range from 0 to 360, so -90 comes out as 270.
    EXPECT_NEAR(Quaternion::Euler(0, 0, -90).eulerAngles().z, 270.0f, 1e-3f);
}

TEST_F(CoreObjects, TimeScaleZeroStopsScaledTime) {
    runtime.loop().Step(0.5f);
    Time::SetTimeScale(0.0f);
    runtime.loop().Step(0.5f);
    // The first half second counts and the second adds nothing, while the unscaled step still
    // reports 0.5.
    EXPECT_DOUBLE_EQ(Time::time(), 0.5);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.5f);
    runtime.loop().SetMaxStep(1.0f / 3.0f);
    // Back to 1 before the last step; at scale 0 the capped step would read as 0 and the limit
    // could not be seen.
    Time::SetTimeScale(1.0f);
    runtime.loop().Step(5.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
}

}  // namespace
