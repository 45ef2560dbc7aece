// The city as the player sees it through the shipped camera and interface: every road can be
// brought clear of the coin counters and the upgrade bar, the widest zoom shows the whole city,
// the start view shows the open district's edge roads, and a district's price button can be
// seen whole. A change of the camera's boundary, zoom range or start, of the road network or of
// the interface's layout that hides something the player must tap fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Input/InputSystem.h"
#include "engine/Input/KeyCode.h"
#include "engine/Random/Random.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Screen.h"
#include "engine/Scenes/SceneManager.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/RectTransform.h"
#include "game/Core/Camera/CameraBoundaryController.h"
#include "game/Core/Scene/SceneTypes.h"
#include "game/DI/GameBoot.h"
#include "game/DI/MapGameInstaller.h"
#include "game/Map/Graphs/WPManager.h"
#include "game/Scenes/MapGameScene.h"

using namespace Engine;

namespace {

std::string ViewPathOf(GameObject* go) {
    std::string path = go->name;
    for (GameObject* p = go->parentObject(); p; p = p->parentObject())
        path = p->name + "/" + path;
    return path;
}

// How far a marker and its customer's face stand above the road point (the pin's tip is on
// the road), how far the road reaches below it and a marker to the side, in world units.
constexpr float kMarkerAbove = 3.0f;
constexpr float kRoadBelow = 0.5f;
constexpr float kMarkerSide = 1.3f;

class MapViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::SetSize(540, 960);
        Random::InitState(5);
        DI::BootGame(runtime);
        SceneManager& scenes = runtime.Get<SceneManager>();
        scenes.LoadScene(static_cast<int>(Olvan::Core::SceneTypes::MAIN));
        for (int i = 0; i < 3; ++i)
            runtime.loop().Step(1.0f / 60.0f);
        scene = scenes.activeScene();
        ASSERT_NE(scene, nullptr);
        for (GameObject* go : scene->AllObjects()) {
            if (go->name == "PlayButton" && go->activeInHierarchy()) {
                ASSERT_TRUE(runtime.Get<EventSystem>().TapObject(ViewPathOf(go)));
            }
            if (auto* b = go->GetComponent<Olvan::Core::CameraBoundaryController>(); b && !boundary)
                boundary = b;
            if (auto* w = go->GetComponent<Olvan::Map::WPManager>())
                roads = w;
        }
        ASSERT_NE(boundary, nullptr);
        ASSERT_NE(roads, nullptr);
        camera = boundary->GetComponent<Camera>();
        // The world map closes and the clouds part.
        for (int frame = 0; frame < 90; ++frame)
            runtime.loop().Step(1.0f / 30.0f);
        counterBottom = std::max(ScreenRectOf("StandartCurrencyCounter").max().y,
                                 ScreenRectOf("PremiumCurrencyCounter").max().y);
        barTop = ScreenRectOf(Scenes::MapGameScene::kBottomUIName).min().y;
        ASSERT_GT(counterBottom, 0.0f);
        ASSERT_LT(barTop, static_cast<float>(Screen::height()));
    }

    Rect ScreenRectOf(const std::string& name) const {
        for (GameObject* go : scene->AllObjects())
            if (go->name == name && go->activeInHierarchy())
                if (auto* rt = dynamic_cast<RectTransform*>(go->transform()))
                    return rt->GetScreenRect();
        ADD_FAILURE() << "no " << name;
        return {};
    }

    // The road point with its marker lies on screen, below the counters and above the bar.
    bool Clear(const Vector3& p) const {
        const Vector3 top = camera->WorldToScreenPoint(p + Vector3{0.0f, kMarkerAbove, 0.0f});
        const Vector3 bottom = camera->WorldToScreenPoint(p - Vector3{0.0f, kRoadBelow, 0.0f});
        const Vector3 left = camera->WorldToScreenPoint(p - Vector3{kMarkerSide, 0.0f, 0.0f});
        const Vector3 right = camera->WorldToScreenPoint(p + Vector3{kMarkerSide, 0.0f, 0.0f});
        return top.y >= counterBottom && bottom.y <= barTop && left.x >= 0.0f &&
               right.x <= static_cast<float>(Screen::width());
    }

    std::vector<Vector3> RoadPoints() const {
        std::vector<Vector3> out;
        for (const auto* node : roads->graph().GetNodes())
            out.push_back(node->GetPosition());
        return out;
    }

    Runtime runtime;
    Scene* scene = nullptr;
    Olvan::Core::CameraBoundaryController* boundary = nullptr;
    Olvan::Map::WPManager* roads = nullptr;
    Camera* camera = nullptr;
    float counterBottom = 0.0f;
    float barTop = 0.0f;
};

TEST_F(MapViewTest, AtTheDefaultZoomEveryRoadCanBeBroughtClearOfTheCountersAndTheBar) {
    EXPECT_NEAR(boundary->Zoom(), 1.0f, 1e-3f);  // the clouds have parted
    for (const Vector3& p : RoadPoints()) {
        boundary->ApplyPosition({p.x, p.y, boundary->transform()->position().z});
        EXPECT_TRUE(Clear(p)) << "road point " << p.x << ", " << p.y;
    }
}

TEST_F(MapViewTest, TheWidestZoomShowsTheWholeCityClearOfTheInterface) {
    boundary->ApplyZoom(boundary->zoomRange.y, true);
    const std::vector<Vector3> points = RoadPoints();
    float cx = 0.0f, cy = 0.0f;
    for (const Vector3& p : points) {
        cx += p.x / static_cast<float>(points.size());
        cy += p.y / static_cast<float>(points.size());
    }
    // The boundary leaves the widest view little room; some place in it must show everything.
    int bestHidden = static_cast<int>(points.size());
    for (float y = cy - 10.0f; y <= cy + 10.0f; y += 0.05f) {
        boundary->ApplyPosition({cx, y, boundary->transform()->position().z});
        const auto hidden =
            std::count_if(points.begin(), points.end(), [&](const Vector3& p) { return !Clear(p); });
        bestHidden = std::min(bestHidden, static_cast<int>(hidden));
    }
    EXPECT_EQ(bestHidden, 0) << "road points hidden from the best widest view";
}

TEST_F(MapViewTest, TheStartViewShowsTheOpenDistrictsEdgeRoadsClear) {
    // The first district's leftmost column and its bottom road: where a new player's first
    // orders may appear, not hidden under the bar nor cut by the screen's edge.
    float left = 1e9f, bottomRow = 1e9f;
    for (const Vector3& p : RoadPoints()) {
        left = std::min(left, p.x);
        bottomRow = std::min(bottomRow, p.y);
    }
    const Vector3 bottomLeft{left, bottomRow, 0.0f};
    EXPECT_TRUE(Clear(bottomLeft));
    EXPECT_TRUE(Clear(bottomLeft + Vector3{0.0f, 12.0f, 0.0f}));
}

TEST_F(MapViewTest, AtTheDefaultZoomEveryDistrictPriceButtonCanBeSeenWhole) {
    for (const char* name : {"ButtonSECOND", "ButtonTHIRD", "ButtonFOURTH"}) {
        GameObject* button = nullptr;
        for (GameObject* go : scene->AllObjects())
            if (go->name == name)
                button = go;
        ASSERT_NE(button, nullptr) << name;
        const Vector3 at = button->transform()->position();
        boundary->ApplyPosition({at.x, at.y, boundary->transform()->position().z});
        Rect r = ScreenRectOf(name);
        const Rect lock = ScreenRectOf("Lock");  // the first lock is enough for its size
        const float lockHeight = lock.height;
        EXPECT_GE(r.min().x, 0.0f) << name;
        EXPECT_LE(r.max().x, static_cast<float>(Screen::width())) << name;
        EXPECT_GE(r.min().y - lockHeight, counterBottom) << name;
        EXPECT_LE(r.max().y, barTop) << name;
    }
}

TEST_F(MapViewTest, ACtrlDragOfHalfTheScreenTowardsTheCentreShowsTwiceAsMuch) {
    // Half the short side of a 540 x 960 window, from above the centre down past it (the second
    // finger starts mirrored below the centre, clear of the bar).
    InputSystem& input = runtime.Get<InputSystem>();
    const float before = boundary->Zoom();
    input.PushKey(KeyCode::LeftControl, true);
    input.PushMouse({270.0f, 300.0f}, true);
    runtime.loop().Step(1.0f / 30.0f);
    for (int i = 1; i <= 20; ++i) {
        input.PushMouse({270.0f, 300.0f + 270.0f * static_cast<float>(i) / 20.0f}, true);
        runtime.loop().Step(1.0f / 30.0f);
    }
    input.PushMouse({270.0f, 570.0f}, false);
    input.PushKey(KeyCode::LeftControl, false);
    runtime.loop().Step(1.0f / 30.0f);
    EXPECT_NEAR(boundary->Zoom() / before, 2.0f, 0.15f);
}

TEST_F(MapViewTest, AnEdgeArrowPointsAtTheNearestPriceButtonWhileNoneIsOnScreen) {
    GameObject* arrow = nullptr;
    for (GameObject* go : scene->AllObjects())
        if (go->name == "EdgeArrow")
            arrow = go;
    ASSERT_NE(arrow, nullptr);
    // The start view shows the open district; the cheapest cloud lies to its right.
    ASSERT_TRUE(arrow->activeInHierarchy());
    EXPECT_NEAR(std::remainder(arrow->transform()->localEulerAngles().z, 360.0f), 0.0f, 30.0f)
        << "points right";
    const Rect at = ScreenRectOf("EdgeArrow");
    EXPECT_GT(at.min().x, static_cast<float>(Screen::width()) * 0.7f);
    EXPECT_LE(at.max().x, static_cast<float>(Screen::width()));

    GameObject* button = nullptr;
    for (GameObject* go : scene->AllObjects())
        if (go->name == "ButtonSECOND")
            button = go;
    ASSERT_NE(button, nullptr);
    const Vector3 p = button->transform()->position();
    boundary->ApplyPosition({p.x, p.y, boundary->transform()->position().z});
    runtime.loop().Step(1.0f / 30.0f);
    EXPECT_FALSE(arrow->activeInHierarchy()) << "the button itself is on screen";
}

}  // namespace
