/*
 * Builds the map scene's front end from three JSON files and later hands its parts to the
 * container. BuildFrontEnd makes the camera's boundary and controls, then the world map window
 * with its regions, then the cloud cover, which needs the camera controller. InstallFrontEnd is a
 * separate step that finds the built objects by name, so the scene must be built first and the
 * names must agree. Values are read with defaults, and problems found here are reported without
 * stopping the build.
 */
#include "game/DI/FrontEnd.h"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Scene.h"
#include "engine/DI/Container.h"
#include "engine/Log/Log.h"
#include "engine/Render/Camera.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/ShrinkToFit.h"
#include "engine/UI/Text.h"
#include "game/Configs/Region/RegionConfig.h"
#include "game/Core/Camera/Camera2DZoomController.h"
#include "game/Core/Camera/CameraBoundaryController.h"
#include "game/Core/Camera/CameraDragController.h"
#include "game/Core/Camera/CameraZoomInputController.h"
#include "game/Core/Window/WindowController.h"
#include "game/Core/Window/WindowManager.h"
#include "game/DI/ContentJson.h"
#include "game/DI/FrontEndUi.h"
#include "game/DI/TemplateValues.h"
#include "game/Map/GlobalAnimations/CloudAnimatorController.h"
#include "game/Map/GlobalAnimations/CloudTransitionAnimation.h"
#include "game/Windows/GlobalMapWindow/GlobalMapWindow.h"
#include "game/Windows/GlobalMapWindow/Region.h"
#include "game/Windows/GlobalMapWindow/RegionIcon.h"
#include "game/Windows/GlobalMapWindow/RegionIconsManager.h"
#include "game/Windows/GlobalMapWindow/RegionManager.h"

namespace DI {

namespace {

using UI = FrontEndUi;
using Engine::Color;
using Engine::Vector2;

// Each path serves twice: LoadObject reads the file, and TemplateValues takes the path along with
// the parsed document.
constexpr const char* kCameraFile = "Configs/Camera/CameraConfig.json";
constexpr const char* kGlobalMapFile = "Configs/Region/GlobalMapLayout.json";
constexpr const char* kCloudsFile = "Templates/Clouds.json";
// Doubles as the object's name in the scene and the identifier its rectangle is bound under, so
// changing the text also changes what the container must be asked for.
constexpr const char* kBoundariesName = "CameraBoundaries";
// Must match the names used in BuildClouds, CloudCanvas and then Clouds. If one side changes
// alone, InstallFrontEnd logs an error and binds neither cloud component.
constexpr const char* kCloudsPath = "CloudCanvas/Clouds";

// The clouds' built-in animation: they roll in from beyond the screen edges and thicken, then
// drift back out.
constexpr const char* kCloudAnimator = R"({
  "name": "Clouds",
  "parameters": [{"name": "AreCloudsOn", "type": "bool"}],
  "states": [
    {"name": "Hidden", "clip": {"name": "Hidden", "length": 0.1, "curves": [
      {"property": "alpha", "keys": [[0, 0]]}, {"property": "scale", "keys": [[0, 1.6]]}]}},
    {"name": "In", "clip": {"name": "In", "length": 0.45, "curves": [
      {"property": "alpha", "keys": [[0, 0], [0.3, 1]]},
      {"property": "scale", "keys": [[0, 1.6], [0.45, 1.0]]}]}},
    {"name": "Covered", "clip": {"name": "Covered", "length": 0.1, "curves": [
      {"property": "alpha", "keys": [[0, 1]]}, {"property": "scale", "keys": [[0, 1.0]]}]}},
    {"name": "Out", "clip": {"name": "Out", "length": 0.45, "curves": [
      {"property": "alpha", "keys": [[0, 1], [0.15, 1], [0.45, 0]]},
      {"property": "scale", "keys": [[0, 1.0], [0.45, 1.6]]}]}}],
  "defaultState": "Hidden",
  "transitions": [
    {"from": "Hidden", "to": "In", "conditions": [{"parameter": "AreCloudsOn"}]},
    {"from": "In", "to": "Covered", "atEnd": true},
    {"from": "In", "to": "Out", "conditions": [{"parameter": "AreCloudsOn", "mode": "ifNot"}]},
    {"from": "Covered", "to": "Out", "conditions": [{"parameter": "AreCloudsOn", "mode": "ifNot"}]},
    {"from": "Out", "to": "In", "conditions": [{"parameter": "AreCloudsOn"}]},
    {"from": "Out", "to": "Hidden", "atEnd": true}]
})";

// Returns a JSON object in every case, so callers can look up keys without checking. A file that
// fails to load and one whose top level is, say, a list both come back as an empty object, and the
// defaults at each lookup take over.
nlohmann::json LoadObject(const char* file) {
    auto doc = LoadContentJson(file);
    if (doc && !doc->is_object()) {
        Engine::Log::Error(std::string(file) + ": top level: must be an object");
        doc.reset();
    }
    return doc.value_or(nlohmann::json::object());
}

// The sorting order decides which canvas lies on top: the windows use 500 and the clouds 1000 by
// default, so the clouds can cover the windows.
Engine::Canvas* ScreenCanvas(Engine::Scene& scene, const std::string& name, int sortingOrder) {
    Engine::GameObject* go = scene.CreateGameObject<Engine::RectTransform>(name);
    auto* canvas = go->AddComponent<Engine::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    return canvas;
}

// The rectangle whose own local rectangle is the area in world units the camera may show.
Engine::RectTransform* BuildBoundaries(Engine::Scene& scene, const TemplateValues& v) {
    const TemplateValues b = v.Object("boundary");
    const float x = b.Float("x", -30.0f);
    const float y = b.Float("y", -30.0f);
    float width = b.Float("width", 60.0f);
    float height = b.Float("height", 60.0f);
    // Written as a negated test so that NaN is refused along with zero and negative values; both
    // sizes are divisors in the pivot below.
    if (!(width > 0.0f)) {
        b.Report("width", "must be above 0; using 60");
        width = 60.0f;
    }
    if (!(height > 0.0f)) {
        b.Report("height", "must be above 0; using 60");
        height = 60.0f;
    }
    Engine::GameObject* go = scene.CreateGameObject<Engine::RectTransform>(kBoundariesName);
    auto* rt = static_cast<Engine::RectTransform*>(go->transform());
    rt->SetSizeDelta({width, height});
    // The local rectangle starts at minus pivot times size, so this pivot puts its lower corner at
    // (x, y). The defaults give 30 / 60 = 0.5 and a span from -30 to 30; x = -10 with width 40
    // gives 0.25 and a span from -10 to 30.
    rt->SetPivot({-x / width, -y / height});
    // With the pivot at the world origin, local coordinates read directly as world coordinates.
    rt->SetPosition({0.0f, 0.0f, 0.0f});
    return rt;
}

// Adds the boundary, pinch, drag and zoom input components to the camera and returns the boundary
// controller, which the clouds receive later. The width and height serve only to check the widest
// zoom.
Olvan::Core::CameraBoundaryController* BuildCameraControls(Engine::GameObject& camera,
                                                           const TemplateValues& v, float boundaryWidth,
                                                           float boundaryHeight) {
    auto* boundary = camera.AddComponent<Olvan::Core::CameraBoundaryController>();
    Vector2 range = v.Vec2("zoomRange", {0.5f, 1.5f});
    // The range must be positive and in order. [0, 1] fails the first test and [1.5, 0.5] the
    // second; either way the whole pair is replaced, not just the bad end.
    if (!(range.x > 0.0f) || !(range.y >= range.x)) {
        v.Report("zoomRange", "must be [smallest, largest] with 0 < smallest <= largest; using [0.5, 1.5]");
        range = {0.5f, 1.5f};
    }
    boundary->zoomRange = range;
    boundary->zoomScale = v.Float("zoomScale", 0.5f, 0.0f, 1.0f);
    // A view wider than the rectangle has nowhere to go: the clamp pins it to an edge.
    if (const Engine::Camera* cam = camera.GetComponent<Engine::Camera>()) {
        // orthographicSize is half the view's height. With a size of 10 and a largest zoom of 1.5
        // the view is 30 units tall, and at an aspect of 0.5 it is 15 wide, which fits a boundary
        // of 60 by 60.
        const float tallest = 2.0f * cam->orthographicSize * range.y;
        // This is only reported; the range stays as configured.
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

// One region: its tinted shape, a pin icon and its name.
void BuildRegion(Engine::Scene& scene, Engine::Transform* parent, const TemplateValues& r,
                 const Color colors[3]) {
    // The id also names the object, so 7 makes Region7. Repeats are not checked here, and an entry
    // without an id gets 0.
    const int id = r.Int("id", 0, -1000000, 1000000);
    const Vector2 at = r.Vec2("position", {0.0f, 0.0f});
    const Vector2 size = r.Vec2("size", {400.0f, 300.0f});
    // Everything below hangs from this root, so the position moves the region as a whole and the
    // other offsets are relative to it.
    Engine::RectTransform* rt =
        UI::Element(scene, "Region" + std::to_string(id), parent, {0.5f, 0.5f}, at, size);
    // Added before the shape so that it lies beneath it. It reuses the shape's sprite and size,
    // tinted a faint black and moved 10 right and 16 down.
    UI::AddImage(UI::Element(scene, "Shadow", rt, {0.5f, 0.5f}, {10.0f, -16.0f}, size),
                 r.String("sprite", "Sprites/GlobalMap/Region1"), Color(0.0f, 0.0f, 0.0f, 0.18f));
    Engine::Image* shape = UI::AddImage(UI::Element(scene, "Shape", rt, {0.5f, 0.5f}, {0.0f, 0.0f}, size),
                                        r.String("sprite", "Sprites/GlobalMap/Region1"), Color::white());
    auto* icons = rt->gameObject()->AddComponent<Olvan::Windows::RegionIconsManager>();
    Engine::RectTransform* pin =
        UI::Element(scene, "Pin", rt, {0.5f, 0.5f}, r.Vec2("pinPosition", {0.0f, 40.0f}), {96.0f, 120.0f});
    UI::AddImage(pin, "Sprites/GlobalMap/Pin", Color::white());
    pin->gameObject()->AddComponent<Olvan::Windows::RegionIcon>();
    Engine::Text* label = UI::AddText(UI::Element(scene, "Name", rt, {0.5f, 0.5f},
                                                  r.Vec2("labelPosition", {0.0f, -50.0f}), {420.0f, 70.0f}),
                                      r.String("name", "Region"), 40, true, Color::white());
    label->SetOutline(true, UI::DarkText(), 4.0f);

    auto* region = rt->gameObject()->AddComponent<Olvan::Windows::Region>();
    region->SetId(id);
    region->SetView(shape, icons);
    // The order is locked, active, completed, as BuildGlobalMap fills its array; both places must
    // agree.
    region->SetColors(colors[0], colors[1], colors[2]);
}

Engine::GameObject* BuildGlobalMap(Engine::Scene& scene, Engine::Transform* windows) {
    // Declared before its reader, so the document outlives it.
    const nlohmann::json doc = LoadObject(kGlobalMapFile);
    const TemplateValues v(doc, kGlobalMapFile);
    Engine::RectTransform* root = UI::Fill(scene, "GlobalMapWindow", windows);
    auto* window = root->gameObject()->AddComponent<Olvan::Core::Window::WindowController>();
    // WindowManager compares this type with the requested one. Left at NONE, the window would stay
    // hidden when GLOBAL_MAP is asked for.
    window->SetType(Olvan::Core::Window::WindowType::GLOBAL_MAP);
    // The window takes every tap, so nothing on the city map below reacts while it is shown.
    UI::AddImage(root, v.String("background", "Sprites/GlobalMap/Ocean"), Color::white(), true);

    // Anchored to the top centre, so the negative offset measures down from the upper edge
    // whatever the canvas height.
    Engine::RectTransform* banner =
        UI::Element(scene, "Banner", root, {0.5f, 1.0f}, {0.0f, -190.0f}, {860.0f, 170.0f});
    UI::AddImage(banner, "Sprites/GlobalMap/Banner", Color::white());
    UI::AddText(UI::Fill(scene, "Title", banner), v.String("title", "WORLD MAP"), 76, true, Color::white())
        ->SetOutline(true, Color::FromHex("#1B4F8A"), 5.0f);

    const TemplateValues colors = v.Object("colors");
    // Read once and shared by all regions; a colour missing from the file falls back on its own.
    const Color tints[3] = {colors.Color("locked", UI::Greyed()),
                            colors.Color("active", Color::FromHex("#8FD16A")),
                            colors.Color("completed", Color::FromHex("#F5C542"))};
    Engine::RectTransform* regions =
        UI::Element(scene, "Regions", root, {0.5f, 0.5f}, {0.0f, 40.0f}, {1080.0f, 1300.0f});
    // On a short canvas (a wide window) the islands shrink to stay between the banner and
    // the play button; their names keep a readable size.
    auto* fit = regions->gameObject()->AddComponent<Engine::ShrinkToFit>();
    // Only height is reserved; the zero leaves the width free.
    fit->reserved = {0.0f, 600.0f};
    fit->keepTextSize = true;
    auto* manager = regions->gameObject()->AddComponent<Olvan::Windows::RegionManager>();
    // The conditional yields a temporary in both cases, and binding it to a const reference keeps
    // it alive until the function ends.
    const nlohmann::json& list = v.json().contains("regions") ? v.json()["regions"] : nlohmann::json::array();
    // A value of the wrong type leaves the map without regions, but the rest of the window is
    // still built.
    if (!list.is_array())
        v.Report("regions", "must be a list");
    else
        for (size_t i = 0; i < list.size(); ++i)
            BuildRegion(scene, regions,
                        TemplateValues(list[i], kGlobalMapFile, "regions[" + std::to_string(i) + "]."),
                        tints);

    // Anchored to the bottom centre, so it keeps its distance from the lower edge on any canvas
    // height.
    Engine::Button* play =
        UI::AddButton(scene, "PlayButton", root, {0.5f, 0.0f}, {0.0f, 220.0f}, {600.0f, 180.0f},
                      "Sprites/GlobalMap/PlayButton", UI::Success(), v.String("playText", "PLAY"), 72);
    auto* globalMap = root->gameObject()->AddComponent<Olvan::Windows::GlobalMapWindow>();
    globalMap->SetRegionManager(manager);
    // The listener holds a Ref rather than a raw pointer, so a click that comes after the window
    // component is gone finds null and does nothing.
    Engine::Ref<Olvan::Windows::GlobalMapWindow> ref(globalMap);
    play->onClick.AddListener([ref] {
        if (auto* w = ref.Get())
            w->OnPlayClick();
    });
    return root->gameObject();
}

// Puts the veil and the puffs under one root, so a single animator and canvas group fade and scale
// them together.
void BuildClouds(Engine::Scene& scene, Olvan::Core::CameraBoundaryController* camera,
                 const std::vector<Engine::CanvasGroup*>& interfaceLayers) {
    const nlohmann::json doc = LoadObject(kCloudsFile);
    const TemplateValues v(doc, kCloudsFile);
    // The default of 1000 lies above the window canvas at 500. A value below 500 in the file would
    // put the clouds beneath the windows they are meant to hide.
    Engine::Canvas* canvas = ScreenCanvas(scene, "CloudCanvas", v.Int("sortingOrder", 1000, -100000, 100000));
    Engine::RectTransform* root = UI::Fill(scene, "Clouds", canvas->transform());
    auto* group = root->gameObject()->AddComponent<Engine::CanvasGroup>();
    // Matches the alpha of the built-in Hidden state, so the clouds are invisible even before the
    // animator first runs.
    group->alpha = 0.0f;
    // Lets taps through to whatever lies below, since the clouds' rectangle fills the screen even
    // while they are invisible.
    group->blocksRaycasts = false;

    std::shared_ptr<const Engine::AnimatorController> controller;
    // An animator in the file takes precedence over the built-in one.
    if (v.Has("animator")) {
        std::string error;
        controller = Engine::AnimatorController::FromJson(v.json()["animator"], &error);
        if (!controller)
            v.Report("animator", error);
    }
    // Reached both when the file has no animator and when its animator was refused, so a bad entry
    // costs only the custom animation.
    if (!controller) {
        std::string error;
        // parse throws on malformed text, so any edit to kCloudAnimator must keep it valid JSON.
        // In the built-in version the In state takes 0.45 seconds: the clouds are opaque at 0.3
        // and reach their final scale at the end.
        controller = Engine::AnimatorController::FromJson(nlohmann::json::parse(kCloudAnimator), &error);
    }
    root->gameObject()->AddComponent<Engine::Animator>(controller);

    // A veil under the puffs, so no gap between them shows the map while covered.
    UI::AddImage(UI::Fill(scene, "Veil", root), "", v.Color("veil", Color::FromHex("#EEF3F8")));
    // As with the regions, a missing list counts as empty and a wrong type is only reported; the
    // veil still covers the screen without puffs.
    const nlohmann::json& puffs = v.json().contains("puffs") ? v.json()["puffs"] : nlohmann::json::array();
    if (!puffs.is_array())
        v.Report("puffs", "must be a list");
    else
        for (size_t i = 0; i < puffs.size(); ++i) {
            // The last argument gives the entry's place in the file, for example "puffs[2]." for
            // the third one.
            const TemplateValues p(puffs[i], kCloudsFile, "puffs[" + std::to_string(i) + "].");
            const Vector2 anchor = p.Vec2("anchor", {0.5f, 0.5f});
            // Puffs keep the order of the file, so later entries lie over earlier ones.
            Engine::RectTransform* puff =
                UI::Element(scene, "Puff" + std::to_string(i), root, anchor, p.Vec2("offset", {0.0f, 0.0f}),
                            p.Vec2("size", {700.0f, 480.0f}));
            UI::AddImage(puff, p.String("sprite", "Sprites/Clouds/Cloud1"), Color::white());
        }

    // Both cloud components sit on the Clouds object itself, because InstallFrontEnd looks for
    // them there and not on its children.
    root->gameObject()->AddComponent<Olvan::Map::GlobalAnimations::CloudAnimatorController>();
    auto* transition =
        root->gameObject()->AddComponent<Olvan::Map::GlobalAnimations::CloudTransitionAnimation>();
    const TemplateValues t = v.Object("transition");
    transition->SetZoomMultiplier(t.Float("zoomMultiplier", 0.85f, 0.0f, 1.0f));
    transition->SetTransitionDuration(t.Float("transitionDuration", 0.6f, 0.0f, 1.0f));
    transition->SetZoomFadePercentage(t.Float("zoomFadePercentage", 0.9f, 0.0f, 1.0f));
    transition->SetOpacityDurationTime(t.Float("opacityDurationTime", 0.15f, 0.0f, 0.3f));
    // The list holds the one map camera; the interface layers are passed through from the caller
    // of BuildFrontEnd.
    transition->SetCameras({camera});
    transition->SetOpacityList(interfaceLayers);
}

}  // namespace

// The order matters: the boundary's size is needed by the camera controls, and the camera
// controller by the clouds. The camera object itself must already exist and carry its Camera if
// the zoom check is to run.
void BuildFrontEnd(Engine::Scene& scene, Engine::GameObject& mapCamera,
                   const std::vector<Engine::CanvasGroup*>& interfaceLayers) {
    const nlohmann::json cameraDoc = LoadObject(kCameraFile);
    const TemplateValues cameraValues(cameraDoc, kCameraFile);
    Engine::RectTransform* boundaries = BuildBoundaries(scene, cameraValues);
    // The size is read back from the rectangle rather than from the file, so a refused width or
    // height arrives here already replaced by 60.
    Olvan::Core::CameraBoundaryController* camera =
        BuildCameraControls(mapCamera, cameraValues, boundaries->rect().width, boundaries->rect().height);

    // Must stay below the clouds' sorting order, or the windows would be seen changing.
    Engine::Canvas* windowCanvas = ScreenCanvas(scene, "WindowCanvas", 500);
    Engine::RectTransform* windows = UI::Fill(scene, "Windows", windowCanvas->transform());
    BuildGlobalMap(scene, windows);
    // Added after the windows so that they exist when it collects them.
    windows->gameObject()->AddComponent<Olvan::Core::Window::WindowManager>()->SetInitType(
        Olvan::Core::Window::WindowType::GLOBAL_MAP);

    BuildClouds(scene, camera, interfaceLayers);
}

// Binds what BuildFrontEnd left in the scene, plus the region configuration, which needs no scene
// object.
void InstallFrontEnd(DI::Container& container, Engine::Scene& scene) {
    using namespace Olvan::Map::GlobalAnimations;
    if (Engine::GameObject* clouds = scene.Find(kCloudsPath)) {
        // Each component is bound only if present, so the absence of one does not keep the other
        // from being bound.
        if (auto* transition = clouds->GetComponent<CloudTransitionAnimation>())
            container.Bind<CloudTransitionAnimation>().FromInstance(transition);
        if (auto* animator = clouds->GetComponent<CloudAnimatorController>())
            container.Bind<CloudAnimatorController>().FromInstance(animator);
    } else {
        // Only the cloud bindings are lost in this case; the boundary and the region configuration
        // below are still handled.
        Engine::Log::Error("InstallFrontEnd: the scene has no " + std::string(kCloudsPath) +
                           "; call BuildFrontEnd in the scene's builder");
    }
    // The cast relies on BuildBoundaries having created this object with a RectTransform as its
    // transform.
    if (Engine::GameObject* boundaries = scene.Find(kBoundariesName))
        container.Bind<Engine::RectTransform>(kBoundariesName)
            .FromInstance(static_cast<Engine::RectTransform*>(boundaries->transform()));
    // Loaded once here; each call of the binding's method returns this same object instead of
    // reading the file again.
    std::shared_ptr<Olvan::Map::Configs::RegionConfig> regions = Olvan::Map::Configs::RegionConfig::Load();
    // The binding keeps the configuration alive as long as the scene's container.
    container.Bind<Olvan::Map::Configs::RegionConfig>().FromMethod(
        [regions](DI::Container&) { return regions.get(); });
}

}  // namespace DI
