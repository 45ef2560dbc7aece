/*
 * Assembles the map's game layer: the controller, the tips manager, a world-space canvas with a
 * cover and a price button per district, the upgrade bar, and the arrow that points at price
 * buttons. Looks come from two layouts, and tuning numbers from template values. Build works in a
 * fixed order: the hint collects the price buttons BuildDistricts has made and takes its place
 * from the bar BuildBottomUI has put in position. Find picks the same parts out of a finished
 * scene by the names Build uses. TipTemplate separately packs the recipe for a tip bubble.
 */
#include "game/Scenes/MapGameScene.h"

#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Scene.h"
#include "engine/Log/Log.h"
#include "engine/Render/CircleCollider2D.h"
#include "engine/Render/PolygonCollider2D.h"
#include "engine/Render/SpriteRenderer.h"
#include "engine/Resources/Resources.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "game/Configs/UpgradeBar/UpgradeBarConfig.h"
#include "game/Core/Fx/OneShotFXManager.h"
#include "game/Core/Utils/GrayButtonComponent.h"
#include "game/Core/Utils/GrayImageComponent.h"
#include "game/Map/Districts/DistrictAreaController.h"
#include "game/Map/Districts/DistrictAreaManager.h"
#include "game/Map/Districts/DistrictButtonController.h"
#include "game/Map/Districts/DistrictButtonManager.h"
#include "game/Map/Districts/DistrictButtonView.h"
#include "game/Map/Districts/DistrictEdgeHint.h"
#include "game/Map/Districts/DistrictManager.h"
#include "game/Map/Districts/DistrictView.h"
#include "game/Map/MapGameController.h"
#include "game/Map/Tips/TipsController.h"
#include "game/Map/Tips/TipsManager.h"
#include "game/Map/UI/MapBottomUI.h"
#include "game/Map/UI/MapBottomUIButton.h"
#include "game/Scenes/AnimatorGraphs.h"
#include "game/Scenes/CoreTemplates.h"
#include "game/Scenes/Layout.h"
#include "game/Scenes/SceneLookup.h"
#include "game/Scenes/TemplateValues.h"
#include "game/Scenes/UiKit.h"

namespace Scenes {

namespace {

namespace Districts = Olvan::Map::Districts;
namespace MapUI = Olvan::Map::UI;
using Olvan::Core::Utils::GrayButtonComponent;
using Olvan::Core::Utils::GrayImageComponent;

constexpr const char* kDistrictsValues = "Templates/Districts.json";
constexpr const char* kDistrictsLayout = "Districts";
constexpr const char* kBottomUILayout = "MapBottomUI";

// An axis-aligned box, used to centre and size a district's cover and to place its button.
struct Bounds {
    Engine::Vector2 min{0, 0}, max{0, 0};
    Engine::Vector2 center() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
    Engine::Vector2 size() const { return {max.x - min.x, max.y - min.y}; }
};

// Starts from the first point and not from zero, which would pull the box out to the origin. The
// points (2, 1), (6, 1), (4, 5) give min (2, 1), max (6, 5), centre (4, 3) and size (4, 4). An
// empty polygon gives a box of zero size at the origin.
Bounds BoundsOf(const std::vector<Engine::Vector2>& polygon) {
    Bounds b;
    if (polygon.empty())
        return b;
    b.min = b.max = polygon.front();
    for (const Engine::Vector2& p : polygon) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}

// Fills the manager's object, which must already have a RectTransform and belong to a scene. Each
// district gets one cover under "Areas" and one price button under "Buttons", both named after its
// type.
void BuildDistricts(const Layout& layout, Districts::DistrictManager& manager,
                    const std::vector<Olvan::Map::RoadNetworkContent::District>& districts) {
    const nlohmann::json values = Scenes::CoreTemplates::LoadValues("Districts");
    const TemplateValues v(values, kDistrictsValues);
    // The cloud art fades out towards its rim, so a cover drawn exactly on its district's
    // outline leaves a seam between neighbours: each is drawn this much larger on every side.
    const float coverBleed = v.Float("coverBleed", 0.0f, 0.0f, 20.0f);
    // The lower limit is above zero because button positions are divided by this scale further
    // down.
    const float buttonScale = v.Float("buttonScale", 0.02f, 0.0001f, 10.0f);
    const float disappear = v.Float("disappearDuration", 0.3f, 0.0f, 10.0f);

    Engine::GameObject* root = manager.gameObject();
    auto* canvas = root->AddComponent<Engine::Canvas>(Engine::CanvasRenderMode::WorldSpace);
    canvas->SetSortingOrder(v.Int("sortingOrder", 30, -1000, 1000));
    root->transform()->SetPosition({0.0f, 0.0f, v.Float("z", -0.5f)});
    // Anchors are fractions of the parent's size, so with a size of zero those of the direct
    // children all fall on one point, whatever the layout gives.
    UiKit::Rect(root)->SetSizeDelta({0.0f, 0.0f});

    const Layout::Built ui = layout.Build(*root->scene(), root->transform());
    Engine::GameObject* areas = ui.Object("Areas");
    areas->AddComponent<Districts::DistrictAreaManager>();
    Engine::GameObject* buttons = ui.Object("Buttons");
    // The whole layer is scaled, so the buttons can be laid out in interface-sized numbers and
    // still come out small in the world.
    buttons->transform()->SetLocalScale({buttonScale, buttonScale, 1.0f});
    auto* buttonManager = buttons->AddComponent<Districts::DistrictButtonManager>();
    buttonManager->_disappearDuration = disappear;

    for (const auto& district : districts) {
        const std::string name(Olvan::Map::RoadNetworkContent::DistrictName(district.type));
        const Bounds b = BoundsOf(district.polygon);
        // The cover lies over the district's outline, the price button at its centre.
        const Layout::Built cover =
            layout.BuildPrototype("Area", *root->scene(), areas->transform(), "Area" + name);
        Engine::GameObject* area = cover.Object("");
        // The bleed counts twice because it is added on both sides: a district 4 wide with a bleed
        // of 0.5 gets a cover 5 wide. The centre does not move.
        UiKit::Rect(area)->SetSizeDelta({b.size().x + 2.0f * coverBleed, b.size().y + 2.0f * coverBleed});
        UiKit::Rect(area)->SetAnchoredPosition(b.center());
        Engine::Image* image = cover.Image("");
        auto* collider = area->AddComponent<Engine::PolygonCollider2D>();
        // Collider points are relative to the object, which sits at the centre of the box: with
        // the centre at (4, 3), the corner (2, 1) becomes (-2, -2). They follow the true outline
        // without the bleed, so neighbouring colliders do not grow into each other.
        std::vector<Engine::Vector2> local;
        for (const Engine::Vector2& p : district.polygon)
            local.push_back({p.x - b.center().x, p.y - b.center().y});
        collider->SetPoints(local);
        area->AddComponent<Districts::DistrictView>()->SetBackground(image);
        area->AddComponent<Districts::DistrictAreaController>()->SetType(district.type);

        const Layout::Built price =
            layout.BuildPrototype("PriceButton", *root->scene(), buttons->transform(), "Button" + name);
        Engine::GameObject* button = price.Object("");
        // Undoes the scale of the layer: a centre at x = 4 with scale 0.02 is placed at 200, and
        // 200 times 0.02 is 4 again.
        UiKit::Rect(button)->SetAnchoredPosition({b.center().x / buttonScale, b.center().y / buttonScale});
        Engine::Button* tap = UiKit::AddButton(button);
        auto* group = button->AddComponent<Engine::CanvasGroup>();
        auto* grayButton = button->AddComponent<GrayButtonComponent>();
        auto* view = button->AddComponent<DistrictButtonView>();
        // The GrayImageComponent is the one Dress adds when the layout marks the prototype's image
        // as greyable; this function does not add one itself.
        view->SetParts(button->GetComponent<GrayImageComponent>(), group, price.Text("Price"), grayButton);
        auto* controller = button->AddComponent<Districts::DistrictButtonController>();
        controller->SetType(district.type);
        Engine::Ref<Districts::DistrictButtonController> ref(controller);
        Engine::Ref<GrayButtonComponent> sound(grayButton);
        // The handles are checked separately, so the click still reaches the controller when the
        // sound component is gone, and the other way round.
        tap->onClick.AddListener([ref, sound] {
            if (auto* s = sound.Get())
                s->PlaySFX();
            if (auto* c = ref.Get())
                c->OnButtonClick();
        });
    }
}

// The upgrade bar: its look from the layout, its three buttons wired to the bar.
MapUI::MapBottomUI* BuildBottomUI(Engine::Scene& scene, Engine::GameObject* screenCanvas) {
    // Without a screen canvas the bar is made with no parent, and the search for its place among
    // siblings is skipped.
    Engine::Transform* parent = screenCanvas ? screenCanvas->transform() : nullptr;
    const Layout::Built ui = Layout::Load(kBottomUILayout).Build(scene, parent);
    Engine::GameObject* bar = ui.Object(MapGameScene::kBottomUIName);
    // Under the bottom effects and the popups, which the core services placed already.
    if (parent)
        for (int i = 0; i < parent->childCount(); ++i)
            if (Engine::Transform* child = parent->GetChild(i);
                child && child->gameObject()->name == Olvan::Core::Fx::OneShotFXManager::kBottomUIFXContent) {
                // Taking the index of the effects object pushes that object and those after it up
                // by one. With the effects at 2, the bar becomes 2 and the effects 3, and later
                // siblings are drawn on top. The loop stops here because the order it was walking
                // has just changed.
                bar->transform()->SetSiblingIndex(child->GetSiblingIndex());
                break;
            }
    auto* barUi = bar->AddComponent<MapUI::MapBottomUI>();
    // Loaded once and used for the price type of all three buttons.
    const auto prices = Olvan::Map::Configs::UpgradeBarConfig::Load();
    Engine::Ref<MapUI::MapBottomUI> ref(barUi);
    // Adds the behaviour to one button of the bar. It captures by reference, which is fine because
    // it is called only inside this function, while the click listener within outlives the call
    // and therefore copies its handles and the member pointer.
    auto button = [&](const std::string& name, MapUI::PlayerUpgradesType type,
                      void (MapUI::MapBottomUI::*press)()) {
        const std::string at = std::string(MapGameScene::kBottomUIName) + "/" + name;
        Engine::GameObject* go = ui.Object(at);
        Engine::Button* tap = UiKit::AddButton(go);
        auto* grayButton = go->AddComponent<GrayButtonComponent>();
        auto* upgrade = go->AddComponent<MapUI::MapBottomUIButton>();
        upgrade->SetKind(type, prices.PriceType(type));
        // The labels are looked up below the button's own path, so each button in the layout needs
        // PriceRow/Price, Level and Step. A missing one is reported and replaced by an empty text.
        upgrade->SetLabels(ui.Text(at + "/PriceRow/Price"), ui.Text(at + "/Level"), ui.Text(at + "/Step"),
                           grayButton);
        Engine::Ref<GrayButtonComponent> sound(grayButton);
        tap->onClick.AddListener([ref, sound, press] {
            if (auto* s = sound.Get())
                s->PlaySFX();
            if (auto* b = ref.Get())
                (b->*press)();
        });
        return upgrade;
    };
    // The bar keeps a pointer to each button, and each button's listener calls back into the bar
    // through the member function given here.
    barUi->vehicleButton =
        button("VehicleButton", MapUI::PlayerUpgradesType::VEHICLE, &MapUI::MapBottomUI::OnVehicleClicked);
    barUi->speedUpButton =
        button("SpeedButton", MapUI::PlayerUpgradesType::SPEED, &MapUI::MapBottomUI::OnIncreaseSpeedClicked);
    barUi->incomeButton = button("IncomeButton", MapUI::PlayerUpgradesType::INCOME,
                                 &MapUI::MapBottomUI::OnIncreaseIncomeClicked);
    return barUi;
}

// The arrow that points at the nearest price button while none is on screen; under the
// upgrade bar and the popups.
void BuildDistrictHint(const Layout& layout, Engine::GameObject& districtRoot,
                       Engine::GameObject& screenCanvas, Engine::Transform* bar) {
    // Collected from the children of "Buttons", so this must run after BuildDistricts; buttons
    // added later are not in the list. Refs let the hint notice one that has been destroyed.
    std::vector<Engine::Ref<Engine::RectTransform>> buttons;
    if (Engine::Transform* list = districtRoot.transform()->Find("Buttons"))
        for (int i = 0; i < list->childCount(); ++i)
            if (auto* rt = dynamic_cast<Engine::RectTransform*>(list->GetChild(i)))
                buttons.emplace_back(rt);
    const Layout::Built ui = layout.BuildPrototype("Hint", *screenCanvas.scene(), screenCanvas.transform());
    Engine::GameObject* layer = ui.Object("");
    // Taking the bar's index puts the layer directly beneath the bar, which BuildBottomUI has
    // already moved under the effects. Without a bar it stays where it was created.
    if (bar)
        layer->transform()->SetSiblingIndex(bar->GetSiblingIndex());
    layer->AddComponent<Districts::DistrictEdgeHint>()->SetParts(std::move(buttons), ui["EdgeArrow"]);
}

}  // namespace

MapGameScene::Parts MapGameScene::Build(
    Engine::Scene& scene, Engine::GameObject* screenCanvas,
    const std::vector<Olvan::Map::RoadNetworkContent::District>& districts) {
    Parts parts;
    Engine::GameObject* game = scene.CreateGameObject(kMapGameName);
    parts.controller = game->AddComponent<Olvan::Map::MapGameController>();
    // Without a screen canvas uiCamera is not set here, and the hint further down is left out too,
    // since it lives on that canvas.
    if (screenCanvas)
        parts.controller->uiCamera = screenCanvas->GetComponent<Engine::Canvas>();
    parts.tipsManager = scene.CreateGameObject(kTipsName)->AddComponent<Olvan::Map::Tips::TipsManager>();
    // Made with a RectTransform from the start because BuildDistricts sets its size and hangs
    // interface elements under it.
    Engine::GameObject* districtRoot = scene.CreateGameObject<Engine::RectTransform>(kDistrictsName);
    parts.districtManager = districtRoot->AddComponent<Districts::DistrictManager>();
    // Loaded once for both uses: BuildDistricts takes the areas and buttons from it, and
    // BuildDistrictHint the arrow.
    const Layout districtLayout = Layout::Load(kDistrictsLayout);
    BuildDistricts(districtLayout, *parts.districtManager, districts);
    parts.bottomUI = BuildBottomUI(scene, screenCanvas);
    if (screenCanvas && parts.bottomUI)
        BuildDistrictHint(districtLayout, *districtRoot, *screenCanvas, parts.bottomUI->transform());
    return parts;
}

MapGameScene::Parts MapGameScene::Build(Engine::Scene& scene, Engine::GameObject* screenCanvas) {
    // Kept in a local because the district list is passed on by reference and must live until
    // Build returns.
    auto loaded = Olvan::Map::RoadNetworkContent::LoadFile(Engine::Resources::contentRoot() /
                                                           Olvan::Map::RoadNetworkContent::kDefaultPath);
    // Stands in when no road data was loaded, so the rest of the map is still built, only without
    // districts.
    static const std::vector<Olvan::Map::RoadNetworkContent::District> kNone;
    return Build(scene, screenCanvas, loaded.data ? loaded.data->districts : kNone);
}

// Relies on the names given in Build. The bar is the exception: its name comes from the layout
// file, so the element there must be called kBottomUIName.
MapGameScene::Parts MapGameScene::Find(Engine::Scene& scene) {
    Parts parts;
    parts.controller = FindComponent<Olvan::Map::MapGameController>(scene, kMapGameName);
    parts.tipsManager = FindComponent<Olvan::Map::Tips::TipsManager>(scene, kTipsName);
    parts.districtManager = FindComponent<Districts::DistrictManager>(scene, kDistrictsName);
    parts.bottomUI = FindComponent<MapUI::MapBottomUI>(scene, kBottomUIName);
    return parts;
}

Engine::Template MapGameScene::TipTemplate() {
    // The second argument only names the values in error lines; the values themselves come from
    // the first.
    return TipTemplate(Scenes::CoreTemplates::LoadValues("TipsController"), "Templates/TipsController.json");
}

// Reads and checks the values once, up front. The function inside the template captures copies of
// the results, so it can run after this call has ended and does not read the values again for each
// bubble.
Engine::Template MapGameScene::TipTemplate(const nlohmann::json& values, const std::string& source) {
    const TemplateValues v(values, source);
    auto controller = Scenes::AnimatorGraphs::ForTemplate(v, "animator", "Tip");
    auto sprite = UiKit::Art(v.String("sprite", "Sprites/Tips/TipBubble"));
    const float size = v.Float("size", 3.0f, 0.1f, 100.0f);
    // A finger-sized target even when the bubble is drawn small.
    const float radius = v.Float("tapRadius", 1.8f, 0.1f, 100.0f);
    const int sorting = v.Int("sortingOrder", 45, -1000, 1000);
    const float z = v.Float("z", -0.8f);
    return Engine::Template(
        "TipsController",
        [=](Engine::GameObject& root, const nlohmann::json&) {
            auto* renderer = root.AddComponent<Engine::SpriteRenderer>();
            renderer->SetSprite(sprite);
            renderer->SetSize({size, size});
            renderer->SetSortingOrder(sorting);
            // With the defaults, the bubble is 3 wide and so reaches 1.5 from its centre, while
            // the tap circle reaches 1.8, which is 0.3 past the middle of each edge.
            root.AddComponent<Engine::CircleCollider2D>()->radius = radius;
            root.transform()->SetPosition({0.0f, 0.0f, z});
            root.AddComponent<Engine::Animator>(controller);
            root.AddComponent<Olvan::Map::Tips::TipsController>();
        },
        values);
}

}  // namespace Scenes
