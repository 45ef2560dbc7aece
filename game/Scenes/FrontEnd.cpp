/*
 * Assembles the camera controls, the global map window and the cloud cover of the map scene from
 * JSON values and layouts. BuildFrontEnd runs the steps in an order they depend on: the boundary
 * rectangle comes first because its size is checked against the zoom range, the windows come
 * before their manager, and the clouds come last because they need the camera's boundary
 * controller. Windows and clouds have separate canvases, and the sorting orders decide which one
 * covers the other. Wrong values are reported under the file they came from and building goes on.
 */
#include "game/Scenes/FrontEnd.h"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Scene.h"
#include "engine/Log/Log.h"
#include "engine/Render/Camera.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/ShrinkToFit.h"
#include "engine/UI/Text.h"
#include "game/Core/Camera/Camera2DZoomController.h"
#include "game/Core/Camera/CameraBoundaryController.h"
#include "game/Core/Camera/CameraDragController.h"
#include "game/Core/Camera/CameraZoomInputController.h"
#include "game/Core/Window/WindowController.h"
#include "game/Core/Window/WindowManager.h"
#include "game/Map/GlobalAnimations/CloudAnimatorController.h"
#include "game/Map/GlobalAnimations/CloudTransitionAnimation.h"
#include "game/Scenes/AnimatorGraphs.h"
#include "game/Scenes/ContentJson.h"
#include "game/Scenes/Layout.h"
#include "game/Scenes/Palette.h"
#include "game/Scenes/TemplateValues.h"
#include "game/Scenes/UiKit.h"
#include "game/Windows/GlobalMapWindow/GlobalMapWindow.h"
#include "game/Windows/GlobalMapWindow/Region.h"
#include "game/Windows/GlobalMapWindow/RegionIcon.h"
#include "game/Windows/GlobalMapWindow/RegionIconsManager.h"
#include "game/Windows/GlobalMapWindow/RegionManager.h"

namespace Scenes {

namespace {

using Engine::Color;
using Engine::Vector2;

// Each JSON path here serves twice, for loading the document and as the source named in reports
// about it. The layouts are given by bare name instead.
constexpr const char* kCameraFile = "Configs/Camera/CameraConfig.json";
constexpr const char* kGlobalMapFile = "Configs/Region/GlobalMapLayout.json";
constexpr const char* kGlobalMapLayout = "GlobalMap";
constexpr const char* kCloudsFile = "Templates/Clouds.json";
constexpr const char* kCloudsLayout = "Clouds";

// No render mode is passed, so this relies on the Canvas default, unlike a world canvas, which has
// to ask for WorldSpace.
Engine::Canvas* ScreenCanvas(Engine::Scene& scene, const std::string& name, int sortingOrder) {
    Engine::GameObject* go = scene.CreateGameObject<Engine::RectTransform>(name);
    auto* canvas = go->AddComponent<Engine::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    return canvas;
}

// The rectangle whose own local rectangle is the area in world units the camera may show.
Engine::RectTransform* BuildBoundaries(Engine::Scene& scene, const TemplateValues& v) {
    const TemplateValues b = v.Object("boundary");
    // x and y give the lower left corner, not the centre. The defaults of -30 and 60 cover -30 to
    // 30 on both axes.
    const float x = b.Float("x", -30.0f);
    const float y = b.Float("y", -30.0f);
    float width = b.Float("width", 60.0f);
    float height = b.Float("height", 60.0f);
    // Written as a negated comparison so that NaN is caught along with zero and negatives. The
    // pivot below divides by this value, so it must be above 0 by then.
    if (!(width > 0.0f)) {
        b.Report("width", "must be above 0; using 60");
        width = 60.0f;
    }
    if (!(height > 0.0f)) {
        b.Report("height", "must be above 0; using 60");
        height = 60.0f;
    }
    Engine::GameObject* go = scene.CreateGameObject<Engine::RectTransform>(kCameraBoundariesName);
    auto* rt = static_cast<Engine::RectTransform*>(go->transform());
    rt->SetSizeDelta({width, height});
    // Places the pivot where the world origin falls inside the rectangle, so local coordinates
    // equal world coordinates. For x = -10 and width = 40 the pivot is 0.25, and the local
    // rectangle runs from -0.25 * 40 = -10 to 30. An area that leaves out the origin works too: x
    // = 10 gives -0.25 and a span of 10 to 50.
    rt->SetPivot({-x / width, -y / height});
    // The pivot has to sit exactly at the origin; any offset would shift the local rectangle away
    // from the world area it stands for.
    rt->SetPosition({0.0f, 0.0f, 0.0f});
    return rt;
}

// Adds the four camera components to the map camera and returns the boundary controller, which the
// cloud transition needs later. The width and height passed in are used only for the check of the
// zoom range.
Olvan::Core::CameraBoundaryController* BuildCameraControls(Engine::GameObject& camera,
                                                           const TemplateValues& v, float boundaryWidth,
                                                           float boundaryHeight) {
    auto* boundary = camera.AddComponent<Olvan::Core::CameraBoundaryController>();
    Vector2 range = v.Vec2("zoomRange", {0.5f, 1.5f});
    // The pair is replaced as a whole if either half is wrong: [1.5, 0.5] becomes [0.5, 1.5].
    // Equal values pass and leave a single zoom level. The negated form also rejects NaN.
    if (!(range.x > 0.0f) || !(range.y >= range.x)) {
        v.Report("zoomRange", "must be [smallest, largest] with 0 < smallest <= largest; using [0.5, 1.5]");
        range = {0.5f, 1.5f};
    }
    boundary->zoomRange = range;
    boundary->zoomScale = v.Float("zoomScale", 0.5f, 0.0f, 1.0f);
    // A view wider than the rectangle has nowhere to go: the clamp pins it to an edge.
    if (const Engine::Camera* cam = camera.GetComponent<Engine::Camera>()) {
        // orthographicSize is half the view height, hence the factor 2. With size 10, a largest
        // zoom of 1.5 and a 16:9 view, this is 30 high and about 53 wide, which fits 60 by 60;
        // size 15 gives 45 by 80 and is reported. The range is kept either way, and the test holds
        // only for the aspect at build time.
        const float tallest = 2.0f * cam->orthographicSize * range.y;
        if (tallest > boundaryHeight || tallest * cam->aspect() > boundaryWidth)
            v.Report("zoomRange", "the widest zoom shows more than the boundary rectangle");
    }

    const TemplateValues pinch = v.Object("pinch");
    auto* zoom = camera.AddComponent<Olvan::Core::Camera2DZoomController>();
    zoom->sensitivity = pinch.Float("sensitivity", 1.0f, 0.01f, 10.0f);
    zoom->ratio = pinch.Float("ratio", 0.1f, 0.0f, 1.0f);

    const TemplateValues drag = v.Object("drag");
    auto* dragger = camera.AddComponent<Olvan::Core::CameraDragController>();
    dragger->sensitivity = drag.Float("sensitivity", 0.5f, 0.0f, 10.0f);
    dragger->damping = drag.Float("damping", -1.0f, -1.0f, 100.0f);
    dragger->inertia = drag.Float("inertia", 0.0f, 0.0f, 1.0f);

    camera.AddComponent<Olvan::Core::CameraZoomInputController>();
    return boundary;
}

// One region: its tinted shape over its shadow, a pin icon and its name, placed as the region
// list says.
void BuildRegion(const Layout& layout, Engine::Scene& scene, Engine::Transform* parent,
                 const TemplateValues& r, const Color colors[3]) {
    // An entry without an id gets 0, and its object is named Region0. The id also goes to the
    // Region component below, so the object's name and the component agree.
    const int id = r.Int("id", 0, -1000000, 1000000);
    const Layout::Built ui = layout.BuildPrototype("Region", scene, parent, "Region" + std::to_string(id));
    Engine::RectTransform* rt = ui[""];
    // Size, position and the region's components all belong to this root rectangle, while pin and
    // name are placed relative to it by their own offsets.
    rt->SetSizeDelta(r.Vec2("size", {400.0f, 300.0f}));
    rt->SetAnchoredPosition(r.Vec2("position", {0.0f, 0.0f}));
    // Shape and shadow share one sprite, so the outline of the shadow matches its region whatever
    // art the list names.
    const std::shared_ptr<Engine::Sprite> art = UiKit::Art(r.String("sprite", "Sprites/GlobalMap/Region1"));
    ui.Image("Shadow")->sprite = art;
    Engine::Image* shape = ui.Image("Shape");
    shape->sprite = art;
    auto* icons = rt->gameObject()->AddComponent<Olvan::Windows::RegionIconsManager>();
    ui["Pin"]->SetAnchoredPosition(r.Vec2("pinPosition", {0.0f, 40.0f}));
    ui.Object("Pin")->AddComponent<Olvan::Windows::RegionIcon>();
    ui["Name"]->SetAnchoredPosition(r.Vec2("labelPosition", {0.0f, -50.0f}));
    ui.Text("Name")->SetText(r.String("name", "Region"));

    auto* region = rt->gameObject()->AddComponent<Olvan::Windows::Region>();
    region->SetId(id);
    // Only the shape is handed over as the image to tint; the shadow keeps the look its layout
    // gives it.
    region->SetView(shape, icons);
    // The order is locked, active, completed, and must match the order of the tints array in
    // BuildGlobalMap.
    region->SetColors(colors[0], colors[1], colors[2]);
}

Engine::GameObject* BuildGlobalMap(Engine::Scene& scene, Engine::Transform* windows) {
    const nlohmann::json doc = LoadContentObject(kGlobalMapFile);
    const TemplateValues v(doc, kGlobalMapFile);
    const Layout layout = Layout::Load(kGlobalMapLayout);
    const Layout::Built ui = layout.Build(scene, windows);
    // The window's backdrop takes every tap, so nothing on the city map below reacts while it
    // is shown.
    Engine::GameObject* root = ui.Object("GlobalMapWindow");
    auto* window = root->AddComponent<Olvan::Core::Window::WindowController>();
    window->SetType(Olvan::Core::Window::WindowType::GLOBAL_MAP);

    const Palette& palette = Palette::Shipped();
    const TemplateValues colors = v.Object("colors");
    // A colour absent from the file falls back to the shared palette. BuildRegion picks these by
    // index, so their order matters.
    const Color tints[3] = {colors.Color("locked", palette.Get("greyed")),
                            colors.Color("active", palette.Get("grass")),
                            colors.Color("completed", palette.Get("gold"))};
    Engine::GameObject* regions = ui.Object("GlobalMapWindow/Regions");
    // On a short canvas (a wide window) the islands shrink to stay between the banner and
    // the play button (the canvas height they keep clear); their names keep a readable size.
    auto* fit = regions->AddComponent<Engine::ShrinkToFit>();
    fit->reserved = v.Vec2("regionsReserved", {0.0f, 600.0f});
    fit->keepTextSize = true;
    auto* manager = regions->AddComponent<Olvan::Windows::RegionManager>();
    // One branch is a temporary, so the whole expression yields a copy of the list, and binding it
    // to a const reference keeps that copy alive to the end of the function. Without the key the
    // list is empty and nothing is reported.
    const nlohmann::json& list = v.json().contains("regions") ? v.json()["regions"] : nlohmann::json::array();
    // A value that is not a list costs only the regions; the window and its play button are still
    // built. Inside the loop, each entry's prefix puts its index in reports, such as "regions[2]."
    // for the third.
    if (!list.is_array())
        v.Report("regions", "must be a list");
    else
        for (size_t i = 0; i < list.size(); ++i)
            BuildRegion(layout, scene, regions->transform(),
                        TemplateValues(list[i], kGlobalMapFile, "regions[" + std::to_string(i) + "]."),
                        tints);

    auto* play = ui.Object("GlobalMapWindow/PlayButton")->AddComponent<Engine::Button>();
    auto* globalMap = root->AddComponent<Olvan::Windows::GlobalMapWindow>();
    globalMap->SetRegionManager(manager);
    // As the button's listener may outlive the window component, it keeps a Ref and checks it on
    // each click.
    Engine::Ref<Olvan::Windows::GlobalMapWindow> ref(globalMap);
    play->onClick.AddListener([ref] {
        if (auto* w = ref.Get())
            w->OnPlayClick();
    });
    return root;
}

// Needs the controller returned by BuildCameraControls, since the transition also zooms the
// camera.
void BuildClouds(Engine::Scene& scene, Olvan::Core::CameraBoundaryController* camera,
                 const std::vector<Engine::CanvasGroup*>& interfaceLayers) {
    const nlohmann::json doc = LoadContentObject(kCloudsFile);
    const TemplateValues v(doc, kCloudsFile);
    Engine::Canvas* canvas = ScreenCanvas(scene, "CloudCanvas", v.Int("sortingOrder", 1000, -100000, 100000));
    // A veil under the puffs (content/Layouts/Clouds.json), so no gap between them shows the map
    // while covered.
    const Layout::Built ui = Layout::Load(kCloudsLayout).Build(scene, canvas->transform());
    Engine::RectTransform* root = ui["Clouds"];
    auto* group = root->gameObject()->AddComponent<Engine::CanvasGroup>();
    // The clouds start invisible and let taps through, otherwise their canvas, which lies over the
    // others, would block the interface before any transition has run.
    group->alpha = 0.0f;
    group->blocksRaycasts = false;

    // They roll in from beyond the screen edges and thicken, then drift back out.
    root->gameObject()->AddComponent<Engine::Animator>(AnimatorGraphs::ForTemplate(v, "animator", "Clouds"));

    // The controller and the transition share the object that holds the Animator and the
    // CanvasGroup, and both are added after those two.
    root->gameObject()->AddComponent<Olvan::Map::GlobalAnimations::CloudAnimatorController>();
    auto* transition =
        root->gameObject()->AddComponent<Olvan::Map::GlobalAnimations::CloudTransitionAnimation>();
    const TemplateValues t = v.Object("transition");
    transition->SetZoomMultiplier(t.Float("zoomMultiplier", 0.85f, 0.0f, 1.0f));
    transition->SetTransitionDuration(t.Float("transitionDuration", 0.6f, 0.0f, 1.0f));
    transition->SetZoomFadePercentage(t.Float("zoomFadePercentage", 0.9f, 0.0f, 1.0f));
    transition->SetOpacityDurationTime(t.Float("opacityDurationTime", 0.15f, 0.0f, 0.3f));
    // The transition takes a list of cameras, and this scene has a single one to give it.
    transition->SetCameras({camera});
    // The list may be empty, as it is by default in the header; the clouds then have no interface
    // layers to fade.
    transition->SetOpacityList(interfaceLayers);
}

}  // namespace

// Expects the Camera component to be on mapCamera already; without it the check of the widest zoom
// is skipped.
void BuildFrontEnd(Engine::Scene& scene, Engine::GameObject& mapCamera,
                   const std::vector<Engine::CanvasGroup*>& interfaceLayers) {
    const nlohmann::json cameraDoc = LoadContentObject(kCameraFile);
    const TemplateValues cameraValues(cameraDoc, kCameraFile);
    Engine::RectTransform* boundaries = BuildBoundaries(scene, cameraValues);
    // The size is read back from the rectangle rather than from the file, so a width that was
    // replaced by 60 is also the one checked here.
    Olvan::Core::CameraBoundaryController* camera =
        BuildCameraControls(mapCamera, cameraValues, boundaries->rect().width, boundaries->rect().height);

    // The clouds cover this canvas only while their sortingOrder, 1000 by default, stays above
    // 500; their file may set it lower.
    Engine::Canvas* windowCanvas = ScreenCanvas(scene, "WindowCanvas", 500);
    Engine::RectTransform* windows = UiKit::Fill(scene, "Windows", windowCanvas->transform());
    BuildGlobalMap(scene, windows);
    // Added after the windows so that they exist when it collects them.
    windows->gameObject()->AddComponent<Olvan::Core::Window::WindowManager>()->SetInitType(
        Olvan::Core::Window::WindowType::GLOBAL_MAP);

    BuildClouds(scene, camera, interfaceLayers);
}

}  // namespace Scenes
