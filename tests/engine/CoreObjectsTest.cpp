#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Core/Time.h"

using namespace Engine;

namespace {

std::vector<std::string>* gCalls = nullptr;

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
    void TearDown() override { gCalls = nullptr; }
    Runtime runtime;
    Scene scene{runtime, "Test"};
    std::vector<std::string> calls;
};

TEST_F(CoreObjects, LifecycleRunsInOrderAcrossFrames) {
    GameObject* go = scene.CreateGameObject("A");
    go->AddComponent<Recorder>();
    EXPECT_EQ(calls, (std::vector<std::string>{"Awake", "OnEnable"}));
    runtime.loop().Step(0.1f);
    runtime.loop().Step(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update", "LateUpdate", "Update",
                                               "LateUpdate"}));
    calls.clear();
    Object::Destroy(go);
    EXPECT_TRUE(calls.empty()) << "Destroy waits for the end of the frame";
    runtime.loop().Step(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"Update", "LateUpdate", "OnDisable", "OnDestroy"}));
}

TEST_F(CoreObjects, CreatedInactiveWakesOnFirstActivation) {
    GameObject* parent = scene.CreateGameObject("Parent");
    parent->SetActive(false);
    GameObject* child = scene.CreateGameObject("Child", parent->transform());
    child->AddComponent<Recorder>();
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    runtime.loop().Step(0.1f);
    EXPECT_TRUE(calls.empty());
    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"Awake", "OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(calls.back(), "OnDisable");
}

TEST_F(CoreObjects, HeldWakeInjectsEverythingBeforeAnyAwake) {
    runtime.HoldWake();
    GameObject* a = scene.CreateGameObject("A");
    a->AddComponent<Recorder>("a.");
    GameObject* b = scene.CreateGameObject("B", a->transform());
    b->AddComponent<Recorder>("b.");
    EXPECT_TRUE(calls.empty());
    runtime.ReleaseWake();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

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
    Object::SetBuildingLayout(true);
    GameObject* layoutMade = scene.CreateGameObject("B");
    Object::SetBuildingLayout(false);
    EXPECT_LT(runtimeMade->GetInstanceID(), 0);
    EXPECT_GT(layoutMade->GetInstanceID(), 0);
    EXPECT_NE(runtimeMade->transform()->GetInstanceID(), runtimeMade->GetInstanceID());
}

TEST_F(CoreObjects, LookUpsFollowHierarchyOrderAndActiveFilter) {
    GameObject* root = scene.CreateGameObject("Root");
    GameObject* c1 = scene.CreateGameObject("C1", root->transform());
    GameObject* c1a = scene.CreateGameObject("C1a", c1->transform());
    GameObject* c2 = scene.CreateGameObject("C2", root->transform());
    auto* r2 = c2->AddComponent<Recorder>();
    auto* r1a = c1a->AddComponent<Recorder>();
    auto* r1 = c1->AddComponent<Recorder>();
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{r1, r1a, r2}));
    c1->SetActive(false);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{r2}));
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true), (std::vector<Recorder*>{r1, r1a, r2}));
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), r2);
    EXPECT_EQ(c1a->transform()->GetComponentInParent<Transform>(), root->transform())
        << "inactive objects are skipped";
    EXPECT_EQ(scene.Find("Root/C1/C1a"), c1a);
}

TEST_F(CoreObjects, TransformWorldPositionRotationAndReparenting) {
    GameObject* parent = scene.CreateGameObject("P");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetEulerAngles({0, 0, 90});
    GameObject* child = scene.CreateGameObject("C", parent->transform());
    child->transform()->SetLocalPosition({1, 0, 0});
    Vector3 w = child->transform()->position();
    EXPECT_NEAR(w.x, 10.0f, 1e-5f);
    EXPECT_NEAR(w.y, 1.0f, 1e-5f);
    EXPECT_NEAR(child->transform()->eulerAngles().z, 90.0f, 1e-3f);

    child->transform()->SetParent(nullptr, true);
    EXPECT_NEAR(child->transform()->position().y, 1.0f, 1e-5f);
    child->transform()->SetParent(parent->transform(), false);
    EXPECT_NEAR(child->transform()->localPosition().y, 1.0f, 1e-5f) << "local values kept";
    EXPECT_NEAR(child->transform()->position().x, 9.0f, 1e-5f);
}

TEST_F(CoreObjects, QuaternionSlerpAndEulerZ) {
    Quaternion a = Quaternion::Euler(0, 0, 10);
    Quaternion b = Quaternion::Euler(0, 0, 350);
    Quaternion mid = Quaternion::Slerp(a, b, 0.5f);
    float z = mid.eulerAngles().z;
    EXPECT_TRUE(z < 1e-3f || z > 360.0f - 1e-3f) << "short way round through 0, got " << z;
    EXPECT_NEAR(Quaternion::Angle(a, b), 20.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Euler(0, 0, -90).eulerAngles().z, 270.0f, 1e-3f);
}

TEST_F(CoreObjects, TimeScaleZeroStopsScaledTime) {
    runtime.loop().Step(0.5f);
    Time::SetTimeScale(0.0f);
    runtime.loop().Step(0.5f);
    EXPECT_DOUBLE_EQ(Time::time(), 0.5);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.5f);
    runtime.loop().SetMaxStep(1.0f / 3.0f);
    Time::SetTimeScale(1.0f);
    runtime.loop().Step(5.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
}

}  // namespace
