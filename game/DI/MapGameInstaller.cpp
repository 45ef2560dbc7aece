/*
 * Builds the playable layer of the map scene in code and binds its services. Build creates the
 * game controller, the tips manager, the district covers with their price buttons, the upgrade bar
 * and the off-screen arrow, in that order, because the arrow needs both the buttons and the bar.
 * Find collects the same parts again by object name, and Install binds the configs, the tip pool
 * and the tips manager from such a set of parts. Tips and popups are templates: their layout
 * values are read once when the template is made and copied into a builder that assembles each
 * instance.
 */
#include "game/DI/MapGameInstaller.h"

#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Scene.h"
#include "engine/DI/Container.h"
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
#include "game/Configs/District/DistrictConfig.h"
#include "game/Configs/Tips/TipsConfig.h"
#include "game/Configs/UpgradeBar/UpgradeBarConfig.h"
#include "game/Core/Fx/OneShotFXManager.h"
#include "game/Core/Utils/GrayButtonComponent.h"
#include "game/Core/Utils/GrayImageComponent.h"
#include "game/DI/AgentInstaller.h"
#include "game/DI/CoreTemplates.h"
#include "game/DI/SceneLookup.h"
#include "game/DI/TemplateValues.h"
#include "game/DI/UiBuild.h"
#include "game/Map/Districts/DistrictAreaController.h"
#include "game/Map/Districts/DistrictAreaManager.h"
#include "game/Map/Districts/DistrictButtonController.h"
#include "game/Map/Districts/DistrictButtonManager.h"
#include "game/Map/Districts/DistrictButtonView.h"
#include "game/Map/Districts/DistrictEdgeHint.h"
#include "game/Map/Districts/DistrictManager.h"
#include "game/Map/Districts/DistrictView.h"
#include "game/Map/MapGameController.h"
#include "game/Map/Popup/DistrictPricePopup.h"
#include "game/Map/Popup/QuestionPopup.h"
#include "game/Map/Tips/TipsController.h"
#include "game/Map/Tips/TipsControllerPool.h"
#include "game/Map/Tips/TipsManager.h"
#include "game/Map/UI/MapBottomUI.h"
#include "game/Map/UI/MapBottomUIButton.h"

namespace DI {

namespace {

namespace Districts = Olvan::Map::Districts;
namespace MapUI = Olvan::Map::UI;
using Olvan::Core::Utils::GrayButtonComponent;
using Olvan::Core::Utils::GrayImageComponent;

// Given to TemplateValues as the source of the values. The values themselves are loaded by the
// bare name, "Districts" or "MapBottomUI", so a rename has to touch both places.
constexpr const char* kDistrictsLayout = "Templates/Districts.json";
constexpr const char* kBottomUILayout = "Templates/MapBottomUI.json";

// A tip breathes for its first few seconds to catch the eye, then rests at full size. Tips
// never expire, so a city left alone for hours holds hundreds of them: a resting tip's animator
// has played to its end and costs next to nothing per frame, where a breathing one poses every
// frame for as long as it waits.
constexpr const char* kTipAnimator = R"({
  "name": "Tip",
  "parameters": [{"name": "Tap", "type": "trigger"}, {"name": "Reinit", "type": "trigger"}],
  "states": [
    {"name": "Waiting", "clip": {"name": "Waiting", "length": 0.1, "curves": [
      {"property": "scale", "keys": [[0, 0]]}]}},
    {"name": "Appear", "clip": {"name": "Appear", "length": 0.35, "curves": [
      {"property": "alpha", "keys": [[0, 1]]},
      {"property": "scale", "keys": [[0, 0.2], [0.2, 1.1], [0.35, 1.0]]}]}},
    {"name": "Idle", "clip": {"name": "Idle", "loop": true, "length": 1.4, "curves": [
      {"property": "scale", "keys": [[0, 1.0], [0.7, 1.08], [1.4, 1.0]]}]}},
    {"name": "Rest", "clip": {"name": "Rest", "length": 0.1, "curves": [
      {"property": "scale", "keys": [[0, 1.0]]}]}},
    {"name": "Tap", "clip": {"name": "Tap", "length": 0.3, "curves": [
      {"property": "scale", "keys": [[0, 1.0], [0.3, 1.5]]},
      {"property": "alpha", "keys": [[0, 1], [0.3, 0]]}],
      "events": [{"time": 0.3, "function": "OnAnimationEnd"}]}}],
  "defaultState": "Waiting",
  "transitions": [
    {"from": "Waiting", "to": "Appear", "conditions": [{"parameter": "Reinit"}]},
    {"from": "Appear", "to": "Idle", "atEnd": true},
    {"from": "Appear", "to": "Tap", "conditions": [{"parameter": "Tap"}]},
    {"from": "Idle", "to": "Tap", "conditions": [{"parameter": "Tap"}]},
    {"from": "Idle", "to": "Rest", "atEnd": true, "exitTime": 4},
    {"from": "Rest", "to": "Tap", "conditions": [{"parameter": "Tap"}]}]
})";

// One float, "result", drives the whole popup: 0 while asking, 1 once answered. The ramp ends at
// 0.4 s but the clip lasts 0.8 s, so the thanks stay up for another 0.4 s before
// ResultEndStateTrigger fires. The property name must match the one bound with BindFloat in
// QuestionPopupTemplate.
constexpr const char* kQuestionAnimator = R"({
  "name": "QuestionPopup",
  "parameters": [{"name": "Result", "type": "trigger"}],
  "states": [
    {"name": "Asking", "clip": {"name": "Asking", "length": 0.1, "curves": [
      {"property": "result", "keys": [[0, 0]]}]}},
    {"name": "Result", "clip": {"name": "Result", "length": 0.8, "curves": [
      {"property": "result", "keys": [[0, 0], [0.4, 1]]}],
      "events": [{"time": 0.8, "function": "ResultEndStateTrigger"}]}},
    {"name": "Answered", "clip": {"name": "Answered", "length": 0.1, "curves": [
      {"property": "result", "keys": [[0, 1]]}]}}],
  "defaultState": "Asking",
  "transitions": [
    {"from": "Asking", "to": "Result", "conditions": [{"parameter": "Result"}]},
    {"from": "Result", "to": "Answered", "atEnd": true}]
})";

// Dark is for text laid straight on a popup, light for labels on coloured buttons. The question
// popup's secondary button takes its label colour from the layout instead.
const Engine::Color kDarkText = Engine::Color::FromHex("#2D3436");
const Engine::Color kLightText = Engine::Color::white();

// An empty path gives a null sprite without asking Resources for anything, so a layout can leave a
// picture out by setting its path to an empty string.
std::shared_ptr<Engine::Sprite> Sprite(const std::string& path) {
    return path.empty() ? nullptr : Engine::Resources::LoadSprite(path);
}

// Images ignore raycasts unless asked, so an icon lying on a button does not catch the tap meant
// for the button under it. Aspect is kept by default; callers whose image has to fill its
// rectangle switch that off afterwards.
Engine::Image* AddImage(Engine::GameObject* go, const std::string& sprite, bool raycast = false) {
    auto* image = go->AddComponent<Engine::Image>();
    image->sprite = Sprite(sprite);
    image->raycastTarget = raycast;
    image->preserveAspect = true;
    return image;
}

// Sizes under 36 are raised to 36 to keep text readable on a phone-sized screen: 24 becomes 36,
// while 38 stays 38. Labels never take raycasts, so a tap on a button's caption reaches the
// button.
Engine::Text* AddText(Engine::GameObject* go, const std::string& text, int size, bool bold,
                      Engine::Color color) {
    auto* label = go->AddComponent<Engine::Text>();
    label->SetText(text);
    label->SetFontSize(std::max(size, 36));
    label->SetBold(bold);
    label->color = color;
    label->raycastTarget = false;
    return label;
}

// A popup's title: kept clear of the close button in the top right corner, and shrunk to fit
// rather than running under it when a designer writes a long one.
Engine::Text* AddTitle(Engine::GameObject& root, const std::string& text) {
    // With both rectangles centred on their positions, the title covers x from -280 to 280 and the
    // popups' close button, 150 wide at x 370, starts at 295. That leaves 15 units between them,
    // so widening the title by more than 30 makes them overlap.
    Engine::Text* title =
        AddText(UIChild(root, "Title", {560.0f, 110.0f}, {0.0f, 430.0f}), text, 72, true, kDarkText);
    // Text too long at 72 shrinks step by step, but not below 48.
    title->SetBestFit(true, 48, 72);
    return title;
}

// A tappable image whose look greys with its grey button; answers the button.
Engine::Button* AddButton(Engine::GameObject* go, const std::string& sprite, const std::string& graySprite,
                          GrayImageComponent** grayOut = nullptr) {
    // This image must take raycasts, since it is the surface the button is tapped on. It is then
    // stretched to the full rectangle, so what is seen and what can be tapped have the same
    // extent.
    auto* image = AddImage(go, sprite, true);
    image->preserveAspect = false;
    auto* gray = go->AddComponent<GrayImageComponent>();
    // Without a grey sprite the normal one serves for both looks, so greying the button changes
    // nothing visible. The close, gift and ignore buttons rely on this.
    gray->SetSprites(Sprite(sprite), Sprite(graySprite.empty() ? sprite : graySprite));
    // Callers that pass a pointer get the grey image back to hand to their view or popup; the
    // others leave it null and the component simply stays on the object.
    if (grayOut)
        *grayOut = gray;
    auto* button = go->AddComponent<Engine::Button>();
    // Multiplies the sprite by about 0.88 (225 of 255) while it is held down, a slight darkening
    // as feedback.
    button->colors.pressedColor = Engine::Color::FromBytes(225, 225, 225);
    return button;
}

// An axis-aligned box in the same units as the points it was made from. Left at its defaults it is
// a zero-sized box at the origin.
struct Bounds {
    Engine::Vector2 min{0, 0}, max{0, 0};
    Engine::Vector2 center() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
    Engine::Vector2 size() const { return {max.x - min.x, max.y - min.y}; }
};

// Starts from the first point rather than from zero, otherwise a district far from the origin
// would get a box reaching back to it. For (10,4), (16,9), (12,12) the result is min (10,4) and
// max (16,12), hence centre (13,8) and size (6,8). An empty polygon gives the zero box.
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

// Turns the manager's object into a world-space canvas with two branches, Areas and Buttons. Each
// district adds one cover to the first and one price button to the second, and both carry the same
// district type, which is what ties them together. Areas is created first, so the buttons come
// later in sibling order and lie over the clouds, including those of neighbouring districts.
void BuildDistricts(Districts::DistrictManager& manager,
                    const std::vector<Olvan::Map::RoadNetworkContent::District>& districts) {
    const nlohmann::json values = CoreTemplates::LoadValues("Districts");
    const TemplateValues v(values, kDistrictsLayout);
    const std::string cover = v.String("coverSprite", "Sprites/Districts/Cloud");
    const Engine::Color coverColor = v.Color("coverColor", Engine::Color::white());
    // The cloud art fades out towards its rim, so a cover drawn exactly on its district's
    // outline leaves a seam between neighbours: each is drawn this much larger on every side.
    const float coverBleed = v.Float("coverBleed", 0.0f, 0.0f, 20.0f);
    // The lower bound is above zero because button positions are divided by this value further
    // down.
    const float buttonScale = v.Float("buttonScale", 0.02f, 0.0001f, 10.0f);
    const Engine::Vector2 buttonSize = v.Vec2("buttonSize", {380.0f, 200.0f});
    const std::string buttonSprite = v.String("buttonSprite", "Sprites/Districts/PriceButton");
    const std::string buttonGraySprite = v.String("buttonGraySprite", "Sprites/Districts/PriceButtonGray");
    const std::string lockSprite = v.String("lockSprite", "Sprites/Districts/Lock");
    const std::string coinSprite = v.String("coinSprite", "Sprites/UI/CoinIcon");
    const float disappear = v.Float("disappearDuration", 0.3f, 0.0f, 10.0f);

    Engine::GameObject* root = manager.gameObject();
    auto* canvas = root->AddComponent<Engine::Canvas>(Engine::CanvasRenderMode::WorldSpace);
    canvas->SetSortingOrder(v.Int("sortingOrder", 30, -1000, 1000));
    root->transform()->SetPosition({0.0f, 0.0f, v.Float("z", -0.5f)});
    // With a zero-sized rectangle at the map's origin, the children's offsets are measured from
    // that origin, so map coordinates can be used as their positions directly.
    Rect(root)->SetSizeDelta({0.0f, 0.0f});

    Engine::GameObject* areas = UIChild(*root, "Areas", {0.0f, 0.0f});
    areas->AddComponent<Districts::DistrictAreaManager>();
    Engine::GameObject* buttons = UIChild(*root, "Buttons", {0.0f, 0.0f});
    // Buttons are laid out in large, interface-like units and shrunk here as a group. At the
    // default 0.02 a 380 by 200 button covers 7.6 by 4 map units.
    buttons->transform()->SetLocalScale({buttonScale, buttonScale, 1.0f});
    auto* buttonManager = buttons->AddComponent<Districts::DistrictButtonManager>();
    buttonManager->_disappearDuration = disappear;

    for (const auto& district : districts) {
        const std::string name(Olvan::Map::RoadNetworkContent::DistrictName(district.type));
        const Bounds b = BoundsOf(district.polygon);
        // The bleed is added on both sides, hence twice: a 40 by 30 district with a bleed of 2
        // gets a 44 by 34 cover. The centre does not move.
        const Engine::Vector2 coverSize{b.size().x + 2.0f * coverBleed, b.size().y + 2.0f * coverBleed};
        Engine::GameObject* area = UIChild(*areas, "Area" + name, coverSize, b.center());
        auto* image = AddImage(area, cover);
        // The cloud is stretched to the district's box, whatever its proportions.
        image->preserveAspect = false;
        image->color = coverColor;
        // The collider follows the true outline and not the cover, so the bleed does not make a
        // district answer taps that belong to its neighbour.
        auto* collider = area->AddComponent<Engine::PolygonCollider2D>();
        std::vector<Engine::Vector2> local;
        // The area object sits at the box's centre, so the outline has to be made relative to it:
        // with the centre at (13,8), the point (10,4) becomes (-3,-4). Left in map coordinates,
        // the shape would be shifted by the centre a second time.
        for (const Engine::Vector2& p : district.polygon)
            local.push_back({p.x - b.center().x, p.y - b.center().y});
        collider->SetPoints(local);
        area->AddComponent<Districts::DistrictView>()->SetBackground(image);
        area->AddComponent<Districts::DistrictAreaController>()->SetType(district.type);

        // The parent's scale multiplies child positions too, so the centre is divided by it first:
        // 13 / 0.02 = 650, which the scale brings back to 13 on the map.
        Engine::GameObject* button = UIChild(*buttons, "Button" + name, buttonSize,
                                             {b.center().x / buttonScale, b.center().y / buttonScale});
        GrayImageComponent* gray = nullptr;
        Engine::Button* tap = AddButton(button, buttonSprite, buttonGraySprite, &gray);
        auto* group = button->AddComponent<Engine::CanvasGroup>();
        auto* grayButton = button->AddComponent<GrayButtonComponent>();
        // Sits on the button's top edge. At the default height of 200 its centre is at 170 and its
        // lower side at 95, so it overlaps the button by 5.
        Engine::GameObject* lock =
            UIChild(*button, "Lock", {150.0f, 150.0f}, {0.0f, buttonSize.y * 0.5f + 70.0f});
        AddImage(lock, lockSprite);
        // Placed from the left edge: at the default width the coin spans x -160 to -70, and the
        // 240-wide price beside it spans -70 to 170. The two meet without overlapping, and since
        // both follow buttonSize they still meet at other widths.
        Engine::GameObject* coin =
            UIChild(*button, "Coin", {90.0f, 90.0f}, {-buttonSize.x * 0.5f + 75.0f, 0.0f});
        AddImage(coin, coinSprite);
        Engine::GameObject* price =
            UIChild(*button, "Price", {buttonSize.x - 140.0f, buttonSize.y}, {50.0f, 0.0f});
        Engine::Text* priceText = AddText(price, "", 72, true, kLightText);
        priceText->SetOutline(true, Engine::Color(0, 0, 0, 0.35f), 3.0f);
        auto* view = button->AddComponent<DistrictButtonView>();
        // The view comes after the grey image, the canvas group, the label and the grey button,
        // because it is handed all four.
        view->SetParts(gray, group, priceText, grayButton);
        auto* controller = button->AddComponent<Districts::DistrictButtonController>();
        controller->SetType(district.type);
        // The listener holds Refs and looks them up on each tap, so it does nothing for a part
        // whose Get answers null. The locals are copied into the lambda, since the tap comes long
        // after this loop has ended.
        Engine::Ref<Districts::DistrictButtonController> ref(controller);
        Engine::Ref<GrayButtonComponent> sound(grayButton);
        tap->onClick.AddListener([ref, sound] {
            // The sound is asked for before the controller acts, so whatever the click does to the
            // button cannot come in between.
            if (auto* s = sound.Get())
                s->PlaySFX();
            if (auto* c = ref.Get())
                c->OnButtonClick();
        });
    }
}

// Makes one upgrade button at offset x from the middle of the bar. It lays out the parts and tells
// the button its upgrade type and price type, but attaches no click handler: BuildBottomUI does
// that, because a press is handled by the bar's component and not by the button.
MapUI::MapBottomUIButton* BuildUpgradeButton(Engine::GameObject& bar, const TemplateValues& v,
                                             const char* name, MapUI::PlayerUpgradesType type,
                                             Olvan::Core::Score::GoodsType priceType, const std::string& icon,
                                             float x) {
    // The parts below are placed from the edges of this size. At the default 320 by 240 the level
    // line spans y 54 to 110, the price row -108 to -44, and between them the icon spans x -134 to
    // -30 and the step text -25 to 145. A much smaller buttonSize makes these rows run into each
    // other, as their own heights are fixed.
    const Engine::Vector2 size = v.Vec2("buttonSize", {320.0f, 240.0f});
    Engine::GameObject* go = UIChild(bar, name, size, {x, 0.0f});
    Engine::Button* tap = AddButton(go, v.String("buttonSprite", "Sprites/UI/Upgrades/Button"),
                                    v.String("buttonGraySprite", "Sprites/UI/Upgrades/ButtonGray"));
    auto* grayButton = go->AddComponent<GrayButtonComponent>();
    Engine::GameObject* lvl = UIChild(*go, "Level", {size.x - 20.0f, 56.0f}, {0.0f, size.y * 0.5f - 38.0f});
    // A starting caption for a fresh button; the label is passed to the button component below
    // along with the step and price texts, which start empty.
    Engine::Text* lvlText = AddText(lvl, "LVL 1", 38, true, kLightText);
    Engine::GameObject* iconObject = UIChild(*go, "Icon", {104.0f, 104.0f}, {-size.x * 0.5f + 78.0f, 2.0f});
    AddImage(iconObject, icon);
    Engine::GameObject* step = UIChild(*go, "Step", {170.0f, 80.0f}, {size.x * 0.5f - 100.0f, 2.0f});
    Engine::Text* stepText = AddText(step, "", 54, true, kLightText);
    Engine::GameObject* priceRow =
        UIChild(*go, "PriceRow", {size.x - 40.0f, 64.0f}, {0.0f, -size.y * 0.5f + 44.0f});
    Engine::GameObject* coin = UIChild(*priceRow, "Coin", {56.0f, 56.0f}, {-70.0f, 0.0f});
    AddImage(coin, v.String("coinSprite", "Sprites/UI/CoinIcon"));
    Engine::GameObject* price = UIChild(*priceRow, "Price", {150.0f, 64.0f}, {30.0f, 0.0f});
    Engine::Text* priceText = AddText(price, "", 48, true, kLightText);
    for (Engine::Text* t : {lvlText, stepText, priceText})
        t->SetOutline(true, Engine::Color(0, 0, 0, 0.3f), 2.0f);
    auto* button = go->AddComponent<MapUI::MapBottomUIButton>();
    button->SetKind(type, priceType);
    // The order of arguments differs from the order of creation: price, level, step. All three are
    // plain Text pointers, so swapping two would compile and show the wrong numbers.
    button->SetLabels(priceText, lvlText, stepText, grayButton);
    (void)tap;
    return button;
}

// Builds the bar across the bottom of the screen canvas, creates the three upgrade buttons and
// connects each to its method on MapBottomUI. Without a canvas the bar is made at the scene's root
// and the sibling ordering is skipped.
MapUI::MapBottomUI* BuildBottomUI(Engine::Scene& scene, Engine::GameObject* screenCanvas) {
    const nlohmann::json values = CoreTemplates::LoadValues("MapBottomUI");
    const TemplateValues v(values, kBottomUILayout);
    Engine::Transform* parent = screenCanvas ? screenCanvas->transform() : nullptr;
    Engine::GameObject* bar =
        scene.CreateGameObject<Engine::RectTransform>(MapGameInstaller::kBottomUIName, parent);
    const float height = v.Float("height", 300.0f, 160.0f, 800.0f);
    // Anchored to both bottom corners with the pivot on the bottom edge. The width delta of 0
    // therefore means exactly as wide as the canvas, and the height grows upwards from the
    // screen's edge.
    Rect(bar)->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    Rect(bar)->SetPivot({0.5f, 0.0f});
    Rect(bar)->SetSizeDelta({0.0f, height});
    Rect(bar)->SetAnchoredPosition({0.0f, 0.0f});
    // The background takes raycasts, so a tap in the gaps between the buttons lands on the bar.
    auto* background = AddImage(bar, v.String("backgroundSprite", "Sprites/UI/Upgrades/Bar"), true);
    background->preserveAspect = false;
    // Under the bottom effects and the popups, which the core services placed already.
    if (parent)
        for (int i = 0; i < parent->childCount(); ++i)
            if (Engine::Transform* child = parent->GetChild(i);
                child && child->gameObject()->name == Olvan::Core::Fx::OneShotFXManager::kBottomUIFXContent) {
                // Taking over the effect layer's index puts the bar directly beneath it and moves
                // that layer and those after it up by one: with the effects at 2, the bar becomes
                // 2 and the effects 3. The loop has to stop here, since the children it walks have
                // just been reordered. If no such layer exists, the bar keeps the place it was
                // created in.
                bar->transform()->SetSiblingIndex(child->GetSiblingIndex());
                break;
            }
    auto* ui = bar->AddComponent<MapUI::MapBottomUI>();
    // The distance between button centres, giving x -340, 0 and 340. With buttons 320 wide this
    // leaves 20 between them; a spacing below the button width makes them overlap.
    const float gap = v.Float("buttonSpacing", 340.0f, 0.0f, 1000.0f);
    // Used here just for the kind of goods each upgrade is paid in, which the button needs from
    // the start.
    const auto prices = Olvan::Map::Configs::UpgradeBarConfig::Load();
    using Kind = MapUI::PlayerUpgradesType;
    ui->vehicleButton =
        BuildUpgradeButton(*bar, v, "VehicleButton", Kind::VEHICLE, prices.PriceType(Kind::VEHICLE),
                           v.String("vehicleIcon", "Sprites/UI/Upgrades/Vehicle"), -gap);
    ui->speedUpButton = BuildUpgradeButton(*bar, v, "SpeedButton", Kind::SPEED, prices.PriceType(Kind::SPEED),
                                           v.String("speedIcon", "Sprites/UI/Upgrades/Speed"), 0.0f);
    ui->incomeButton =
        BuildUpgradeButton(*bar, v, "IncomeButton", Kind::INCOME, prices.PriceType(Kind::INCOME),
                           v.String("incomeIcon", "Sprites/UI/Upgrades/Income"), gap);
    Engine::Ref<MapUI::MapBottomUI> ref(ui);
    // Shared wiring for the three buttons, differing in the method called. The inner listener
    // copies the Refs and the method pointer, so it does not depend on this lambda or on any local
    // once the function returns.
    auto bind = [ref](MapUI::MapBottomUIButton* button, void (MapUI::MapBottomUI::*press)()) {
        // Both components are used without a null check because BuildUpgradeButton has added them
        // to each button passed in here.
        auto* tap = button->GetComponent<Engine::Button>();
        Engine::Ref<GrayButtonComponent> sound(button->GetComponent<GrayButtonComponent>());
        tap->onClick.AddListener([ref, sound, press] {
            if (auto* s = sound.Get())
                s->PlaySFX();
            if (auto* bar = ref.Get())
                (bar->*press)();
        });
    };
    bind(ui->vehicleButton.Get(), &MapUI::MapBottomUI::OnVehicleClicked);
    bind(ui->speedUpButton.Get(), &MapUI::MapBottomUI::OnIncreaseSpeedClicked);
    bind(ui->incomeButton.Get(), &MapUI::MapBottomUI::OnIncreaseIncomeClicked);
    return ui;
}

// The arrow that points at the nearest price button while none is on screen; under the
// upgrade bar and the popups.
void BuildDistrictHint(Engine::GameObject& districtRoot, Engine::GameObject& screenCanvas,
                       Engine::Transform* bar) {
    // Finds the price buttons by the name BuildDistricts gives their parent, so it has to run
    // after that function and the name "Buttons" must stay the same in both. If the branch is not
    // found the list is empty. Children without a RectTransform are skipped.
    std::vector<Engine::Ref<Engine::RectTransform>> buttons;
    if (Engine::Transform* list = districtRoot.transform()->Find("Buttons"))
        for (int i = 0; i < list->childCount(); ++i)
            if (auto* rt = dynamic_cast<Engine::RectTransform*>(list->GetChild(i)))
                buttons.emplace_back(rt);
    Engine::GameObject* layer = UIChild(screenCanvas, "DistrictHint", {0.0f, 0.0f});
    // Stretched from corner to corner with no size delta, so the layer matches the whole canvas
    // and the arrow can be placed anywhere on screen.
    Rect(layer)->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    Rect(layer)->SetSizeDelta({0.0f, 0.0f});
    // The same move as for the bar: the layer takes the bar's index and the bar shifts up by one.
    // With the bar at 2 and the effects at 3, the result is hint 2, bar 3, effects 4.
    if (bar)
        layer->transform()->SetSiblingIndex(bar->GetSiblingIndex());
    Engine::GameObject* arrow = UIChild(*layer, "EdgeArrow", {150.0f, 150.0f});
    AddImage(arrow, "Sprites/Districts/EdgeArrow");
    // Hidden to begin with. The hint component sits on the layer and not on the arrow, so it stays
    // on an active object while the arrow is switched off.
    arrow->SetActive(false);
    layer->AddComponent<Districts::DistrictEdgeHint>()->SetParts(std::move(buttons), Rect(arrow));
}

}  // namespace

// Creates the parts and returns pointers to them; the scene's objects hold the components. The
// screen canvas may be null: the controller's uiCamera is then left unset and no edge arrow is
// built, but the rest is made as usual.
MapGameInstaller::Parts MapGameInstaller::Build(
    Engine::Scene& scene, Engine::GameObject* screenCanvas,
    const std::vector<Olvan::Map::RoadNetworkContent::District>& districts) {
    Parts parts;
    Engine::GameObject* game = scene.CreateGameObject(kMapGameName);
    // Despite its name, uiCamera is given the Canvas component of the screen canvas.
    parts.controller = game->AddComponent<Olvan::Map::MapGameController>();
    if (screenCanvas)
        parts.controller->uiCamera = screenCanvas->GetComponent<Engine::Canvas>();
    parts.tipsManager = scene.CreateGameObject(kTipsName)->AddComponent<Olvan::Map::Tips::TipsManager>();
    Engine::GameObject* districtRoot = scene.CreateGameObject<Engine::RectTransform>(kDistrictsName);
    parts.districtManager = districtRoot->AddComponent<Districts::DistrictManager>();
    BuildDistricts(*parts.districtManager, districts);
    parts.bottomUI = BuildBottomUI(scene, screenCanvas);
    // Comes last because it reads the finished button list and takes its place in the order from
    // the bar.
    if (screenCanvas && parts.bottomUI)
        BuildDistrictHint(*districtRoot, *screenCanvas, parts.bottomUI->transform());
    return parts;
}

// Reads the districts from the default road network file and passes them on. When loading gives no
// data an empty list is used, so the scene is still built, with no covers and no price buttons.
MapGameInstaller::Parts MapGameInstaller::Build(Engine::Scene& scene, Engine::GameObject* screenCanvas) {
    auto loaded = Olvan::Map::RoadNetworkContent::LoadFile(Engine::Resources::contentRoot() /
                                                           Olvan::Map::RoadNetworkContent::kDefaultPath);
    static const std::vector<Olvan::Map::RoadNetworkContent::District> kNone;
    return Build(scene, screenCanvas, loaded.data ? loaded.data->districts : kNone);
}

// For a scene whose parts are already in place. It searches by the same name constants Build
// creates the objects with, and expects each component directly on the object so named.
MapGameInstaller::Parts MapGameInstaller::Find(Engine::Scene& scene) {
    Parts parts;
    parts.controller = FindComponent<Olvan::Map::MapGameController>(scene, kMapGameName);
    parts.tipsManager = FindComponent<Olvan::Map::Tips::TipsManager>(scene, kTipsName);
    parts.districtManager = FindComponent<Districts::DistrictManager>(scene, kDistrictsName);
    parts.bottomUI = FindComponent<MapUI::MapBottomUI>(scene, kBottomUIName);
    return parts;
}

// Loaded on the first call and kept until the program ends, so the reference stays valid across
// scenes. A change to the file on disk is not picked up by a running game.
const Olvan::Map::Configs::TipsConfig& MapGameInstaller::ShippedTipsConfig() {
    static const Olvan::Map::Configs::TipsConfig config = Olvan::Map::Configs::TipsConfig::Load();
    return config;
}

// Has the same lifetime as the tips config above: one load on first use, then one shared object.
const Olvan::Map::Configs::DistrictConfig& MapGameInstaller::ShippedDistrictConfig() {
    static const Olvan::Map::Configs::DistrictConfig config = Olvan::Map::Configs::DistrictConfig::Load();
    return config;
}

// Binds what the map's components ask for. A missing tip template or tips manager is logged and
// its binding left out, while the remaining bindings are still made.
void MapGameInstaller::Install(Container& container, const Parts& parts, const Engine::Template& tip) {
    using Olvan::Map::Configs::DistrictConfig;
    using Olvan::Map::Configs::TipsConfig;
    AgentInstaller::BindPlayerState(container);
    // Never changed while the game runs, so every scene may share them.
    if (!container.HasBinding<TipsConfig>())
        container.Bind<TipsConfig>().FromInstance(const_cast<TipsConfig*>(&ShippedTipsConfig()));
    // As with the tips config, a binding already in the container wins, so a caller can supply its
    // own before calling Install. The cast is there because FromInstance takes a non-const
    // pointer; the object itself is const, so whoever receives it must only read it.
    if (!container.HasBinding<DistrictConfig>())
        container.Bind<DistrictConfig>().FromInstance(const_cast<DistrictConfig*>(&ShippedDistrictConfig()));
    // The pool makes its tips from this template, so it is bound only when there is a valid one.
    if (tip.valid())
        container.BindPool<Olvan::Map::Tips::TipsControllerPool>(tip, kTipsPoolSize);
    else
        Engine::Log::Error("MapGameInstaller: no tip template");
    if (parts.tipsManager)
        container.Bind<Olvan::Map::Tips::TipsManager>().FromInstance(parts.tipsManager);
    else
        Engine::Log::Error("MapGameInstaller: the scene has no TipsManager");
}

// Pairs each popup type of the map with the template that builds it. Each call creates the
// templates anew and so loads their layout values again.
std::vector<PopupsInstaller::PopupContent> MapGameInstaller::PopupContents() {
    return {{Olvan::Core::Popup::PopupType::Question, QuestionPopupTemplate()},
            {Olvan::Core::Popup::PopupType::District, DistrictPopupTemplate()}};
}

// Loads the layout by name and passes the file's path along as the source. The two must point at
// the same file. The overload taking values directly lets a caller build a tip from a layout it
// already holds.
Engine::Template MapGameInstaller::TipTemplate() {
    return TipTemplate(CoreTemplates::LoadValues("TipsController"), "Templates/TipsController.json");
}
Engine::Template MapGameInstaller::DistrictPopupTemplate() {
    return DistrictPopupTemplate(CoreTemplates::LoadValues("DistrictPricePopup"),
                                 "Templates/DistrictPricePopup.json");
}
Engine::Template MapGameInstaller::QuestionPopupTemplate() {
    return QuestionPopupTemplate(CoreTemplates::LoadValues("QuestionPopup"), "Templates/QuestionPopup.json");
}

// The layout is read and the sprite loaded once, here. The builder captures the results by value
// and ignores the JSON it is passed, so instances share one sprite and one animator controller and
// do no lookups of their own.
Engine::Template MapGameInstaller::TipTemplate(const nlohmann::json& values, const std::string& source) {
    const TemplateValues v(values, source);
    auto controller = v.Animator(kTipAnimator);
    auto sprite = Sprite(v.String("sprite", "Sprites/Tips/TipBubble"));
    const float size = v.Float("size", 3.0f, 0.1f, 100.0f);
    // A finger-sized target even when the bubble is drawn small.
    const float radius = v.Float("tapRadius", 1.8f, 0.1f, 100.0f);
    // By default tips sort at 45 against the district canvas's 30, which puts them above the cloud
    // covers. Changing either layout value can reverse that.
    const int sorting = v.Int("sortingOrder", 45, -1000, 1000);
    const float z = v.Float("z", -0.8f);
    return Engine::Template(
        "TipsController",
        [=](Engine::GameObject& root, const nlohmann::json&) {
            auto* renderer = root.AddComponent<Engine::SpriteRenderer>();
            renderer->SetSprite(sprite);
            renderer->SetSize({size, size});
            renderer->SetSortingOrder(sorting);
            // Set apart from the drawn size: the default bubble reaches 1.5 from its centre and
            // the target 1.8. Making the bubble smaller leaves the tappable area as it was.
            root.AddComponent<Engine::CircleCollider2D>()->radius = radius;
            root.transform()->SetPosition({0.0f, 0.0f, z});
            root.AddComponent<Engine::Animator>(controller);
            root.AddComponent<Olvan::Map::Tips::TipsController>();
        },
        values);
}

// Builds the popup that offers a district for sale: title, picture, text, price row, buy button
// and close button. The texts and sprite paths are read here once and copied into the builder,
// which runs for each instance.
Engine::Template MapGameInstaller::DistrictPopupTemplate(const nlohmann::json& values,
                                                         const std::string& source) {
    const TemplateValues v(values, source);
    const std::string title = v.String("title", "New district");
    const std::string body = v.String("body", "More streets, more orders!");
    const std::string buyLabel = v.String("buyLabel", "Buy");
    const std::string buySprite = v.String("buySprite", "Sprites/Popups/BuyButton");
    const std::string buyGraySprite = v.String("buyGraySprite", "Sprites/Popups/BuyButtonGray");
    const std::string closeSprite = v.String("closeSprite", "Sprites/Popups/Close");
    const std::string pictureSprite = v.String("pictureSprite", "Sprites/Popups/District");
    const std::string coinSprite = v.String("coinSprite", "Sprites/UI/CoinIcon");
    return Engine::Template(
        "DistrictPricePopup",
        [=](Engine::GameObject& root, const nlohmann::json&) {
            // Fills the parent when the root is a rectangle; a root with a plain transform is left
            // as it is.
            if (auto* rect = dynamic_cast<Engine::RectTransform*>(root.transform()))
                rect->Stretch();
            // Added first so that the button listeners below can refer to it. It gets its parts in
            // SetParts at the end, once they exist.
            auto* popup = root.AddComponent<DistrictPricePopup>();
            Engine::Ref<DistrictPricePopup> ref(popup);

            AddTitle(root, title);
            AddImage(UIChild(root, "Picture", {420.0f, 420.0f}, {0.0f, 140.0f}), pictureSprite);
            AddText(UIChild(root, "Body", {800.0f, 80.0f}, {0.0f, -120.0f}), body, 44, false, kDarkText);
            Engine::GameObject* row = UIChild(root, "PriceRow", {500.0f, 110.0f}, {0.0f, -230.0f});
            AddImage(UIChild(*row, "Coin", {90.0f, 90.0f}, {-120.0f, 0.0f}), coinSprite);
            // Starts empty; the popup receives this label through SetParts, since the price
            // differs from one district to the next.
            Engine::Text* price =
                AddText(UIChild(*row, "Price", {300.0f, 110.0f}, {60.0f, 0.0f}), "", 80, true, kDarkText);

            Engine::GameObject* buy = UIChild(root, "BuyButton", {520.0f, 170.0f}, {0.0f, -400.0f});
            // Filled in by AddButton. The popup keeps it so that the buy button can be shown grey.
            GrayImageComponent* gray = nullptr;
            Engine::Button* buyTap = AddButton(buy, buySprite, buyGraySprite, &gray);
            auto* buySound = buy->AddComponent<GrayButtonComponent>();
            AddText(UIChild(*buy, "Label", {480.0f, 150.0f}), buyLabel, 64, true, kLightText);
            Engine::Ref<GrayButtonComponent> sound(buySound);
            buyTap->onClick.AddListener([ref, sound] {
                if (auto* s = sound.Get())
                    s->PlaySFX();
                if (auto* p = ref.Get())
                    p->OnBuyClicked();
            });

            Engine::GameObject* close = UIChild(root, "CloseButton", {150.0f, 150.0f}, {370.0f, 470.0f});
            Engine::Button* closeTap = AddButton(close, closeSprite, "");
            // Unlike the buy button, this one has no grey button component and plays no sound from
            // here.
            closeTap->onClick.AddListener([ref] {
                if (auto* p = ref.Get())
                    p->OnExitButton();
            });
            // Must come after both the price label and the buy button have been built, as it
            // passes them on.
            popup->SetParts(gray, price);
        },
        values);
}

// Builds a popup with two faces on one root: Asking, with the question and its two buttons, and
// Result, with the thanks. Both exist from the start and occupy nearly the same place; the
// animator's "result" value fades from one to the other.
Engine::Template MapGameInstaller::QuestionPopupTemplate(const nlohmann::json& values,
                                                         const std::string& source) {
    const TemplateValues v(values, source);
    auto controller = v.Animator(kQuestionAnimator);
    const std::string title = v.String("title", "A little question");
    const std::string question = v.String("question", "Would you like a gift\nfor the road?");
    const std::string giftLabel = v.String("giftLabel", "Gift");
    const std::string ignoreLabel = v.String("ignoreLabel", "Ignore");
    const std::string resultText = v.String("resultText", "Thank you!\nSafe travels.");
    const std::string giftSprite = v.String("giftSprite", "Sprites/Popups/Gift");
    const std::string primarySprite = v.String("primaryButtonSprite", "Sprites/Popups/BuyButton");
    // Outlined rather than grey: a grey button reads as one that cannot be pressed.
    const std::string secondarySprite = v.String("secondaryButtonSprite", "Sprites/Popups/SecondaryButton");
    const Engine::Color secondaryLabel = v.Color("secondaryLabelColor", Engine::Color::FromHex("#2E86DE"));
    const std::string closeSprite = v.String("closeSprite", "Sprites/Popups/Close");
    return Engine::Template(
        "QuestionPopup",
        [=](Engine::GameObject& root, const nlohmann::json&) {
            if (auto* rect = dynamic_cast<Engine::RectTransform*>(root.transform()))
                rect->Stretch();
            AddTitle(root, title);
            AddImage(UIChild(root, "Picture", {360.0f, 360.0f}, {0.0f, 170.0f}), giftSprite);

            // The question and both buttons are grouped under one object so that a single
            // CanvasGroup can fade them and switch off their input together.
            Engine::GameObject* asking = UIChild(root, "Asking", {900.0f, 700.0f}, {0.0f, -250.0f});
            auto* askingGroup = asking->AddComponent<Engine::CanvasGroup>();
            AddText(UIChild(*asking, "Question", {800.0f, 140.0f}, {0.0f, 200.0f}), question, 46, false,
                    kDarkText);
            // The two buttons mirror each other around the middle: this one spans x -360 to -20
            // and the other 20 to 360, leaving 40 between them.
            Engine::GameObject* gift = UIChild(*asking, "GiftButton", {340.0f, 160.0f}, {-190.0f, -10.0f});
            Engine::Button* giftTap = AddButton(gift, primarySprite, "");
            AddText(UIChild(*gift, "Label", {320.0f, 150.0f}), giftLabel, 60, true, kLightText);
            Engine::GameObject* ignore = UIChild(*asking, "IgnoreButton", {340.0f, 160.0f}, {190.0f, -10.0f});
            Engine::Button* ignoreTap = AddButton(ignore, secondarySprite, "");
            AddText(UIChild(*ignore, "Label", {320.0f, 150.0f}), ignoreLabel, 60, true, secondaryLabel);

            Engine::GameObject* result = UIChild(root, "Result", {800.0f, 300.0f}, {0.0f, -220.0f});
            auto* resultGroup = result->AddComponent<Engine::CanvasGroup>();
            // Hidden until the answer. It is created after Asking and covers the area of its
            // buttons, so if it blocked raycasts it would catch their taps even while invisible.
            // The animation changes its alpha and leaves that flag off.
            resultGroup->alpha = 0.0f;
            resultGroup->blocksRaycasts = false;
            AddText(UIChild(*result, "Text", {800.0f, 200.0f}), resultText, 60, true, kDarkText);

            // A child of the root and not of Asking, so it neither fades nor loses its input when
            // the question gives way to the result.
            Engine::GameObject* close = UIChild(root, "CloseButton", {150.0f, 150.0f}, {370.0f, 470.0f});
            Engine::Button* closeTap = AddButton(close, closeSprite, "");

            auto* animator = root.AddComponent<Engine::Animator>(controller);
            Engine::Ref<Engine::CanvasGroup> askingRef(askingGroup), resultRef(resultGroup);
            // Cross-fades the two faces. At 0.25 the question is at 0.75 and still usable, the
            // thanks at 0.25; from 0.5 on, the question takes no more input, so a second answer
            // cannot be tapped while it fades out.
            animator->BindFloat("result", [askingRef, resultRef](float t) {
                if (auto* a = askingRef.Get()) {
                    a->alpha = 1.0f - t;
                    a->interactable = a->blocksRaycasts = t < 0.5f;
                }
                if (auto* r = resultRef.Get())
                    r->alpha = t;
            });
            auto* popup = root.AddComponent<Olvan::Map::Popup::QuestionPopup>();
            Engine::Ref<Olvan::Map::Popup::QuestionPopup> ref(popup);
            giftTap->onClick.AddListener([ref] {
                if (auto* p = ref.Get())
                    p->OnGiftButton();
            });
            // Closing counts as ignoring: both buttons call the same method. As the close button
            // stays usable after an answer, OnIgnoreButton can also be called while the thanks are
            // showing.
            for (Engine::Button* b : {ignoreTap, closeTap})
                b->onClick.AddListener([ref] {
                    if (auto* p = ref.Get())
                        p->OnIgnoreButton();
                });
        },
        values);
}

}  // namespace DI
