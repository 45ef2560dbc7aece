/*
 * Fills a scene with a small map and a page of UI that show sprites, lines, a trail, particles,
 * text and controls side by side. Build calls BuildWorld and then BuildUi; both lean on small
 * helpers that create an object, set it up and hand back the part a caller may still want to
 * change. The Scene is what they all write to, and parents are made before their children. Names
 * and nesting matter as much as looks, because the paths in the header are spelled from them.
 */
#include "app/Gallery/GalleryScene.h"

#include <string>

#include "app/Gallery/GalleryOrbit.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Scene.h"
#include "engine/Math/Quaternion.h"
#include "engine/Render/Camera.h"
#include "engine/Render/LineRenderer.h"
#include "engine/Render/ParticleSystem.h"
#include "engine/Render/SpriteRenderer.h"
#include "engine/Render/TrailRenderer.h"
#include "engine/Resources/Resources.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "engine/UI/Toggle.h"

namespace App {

using namespace Engine;

namespace {

// The art direction's palette.
const Color kGrass = Color::FromHex("#8FD16A");
// These colours are shared by the map and the UI, so changing one shows in both: kGold colours the
// runner, its trail and the coin burst as well as the large number.
const Color kRoad = Color::FromHex("#5B6170");
const Color kLane = Color::FromHex("#F2F2F2");
const Color kPrimary = Color::FromHex("#2E86DE");
const Color kSuccess = Color::FromHex("#27AE60");
const Color kWarning = Color::FromHex("#F39C12");
const Color kDanger = Color::FromHex("#E74C3C");
const Color kGold = Color::FromHex("#F5C542");
const Color kViolet = Color::FromHex("#9B59B6");
const Color kDarkText = Color::FromHex("#2D3436");
const Color kGreyed = Color::FromHex("#B2BEC3");

// Takes the bare name: "Van" loads "Sprites/Gallery/Van".
std::shared_ptr<Sprite> Art(const char* name) {
    return Resources::LoadSprite(std::string("Sprites/Gallery/") + name);
}

// ---- world

GameObject* WorldSprite(Scene& scene, const char* name, const char* art, Vector3 position, float scale,
                        Color color, int order, float degrees = 0.0f) {
    GameObject* go = scene.CreateGameObject(name);
    go->transform()->SetPosition(position);
    // Scales x and y alike, so the art keeps its proportions; a sprite that is not square in the
    // world gets its size from the renderer, as in Block.
    go->transform()->SetLocalScale({scale, scale, 1.0f});
    go->transform()->SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, degrees));
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetSprite(Art(art));
    r->SetColor(color);
    r->SetSortingOrder(order);
    return go;
}

LineRenderer* Line(Scene& scene, const char* name, std::initializer_list<Vector3> points, float width,
                   Color from, Color to, int order) {
    GameObject* go = scene.CreateGameObject(name);
    auto* line = go->AddComponent<LineRenderer>();
    // The span looks into the caller's initializer list, whose array lasts only until the calling
    // statement ends. Nothing here may hold on to it past this call.
    line->SetPositions(std::span<const Vector3>(points.begin(), points.size()));
    // Both ends get the same width; a caller that wants a taper sets the widths again on the
    // returned line.
    line->SetWidths(width, width);
    line->SetColors(from, to);
    line->SetSortingOrder(order);
    return line;
}

// A city block on the map: a pastel rounded square with its soft shadow.
void Block(Scene& scene, const char* name, Vector3 at, Vector2 size, Color color) {
    // The shadow is the same panel moved 0.04 right and 0.07 down, in black at 18% and one sorting
    // order below the block, so that it shows only along the block's edges. The joined name is a
    // temporary that lives until this statement ends, long enough for the call.
    GameObject* shadow = WorldSprite(scene, (std::string(name) + "Shadow").c_str(), "Panel",
                                     at + Vector3{0.04f, -0.07f}, 1.0f, Color(0, 0, 0, 0.18f), 0);
    // WorldSprite has just added the renderer, so GetComponent finds it here and for the block
    // below.
    shadow->GetComponent<SpriteRenderer>()->SetSize(size);
    GameObject* block = WorldSprite(scene, name, "Panel", at, 1.0f, color, 1);
    block->GetComponent<SpriteRenderer>()->SetSize(size);
}

// Sorting orders run from back to front: road -10, lane marks -9, block shadows 0, blocks 1, route
// 5, van, parcel and tip 10, trail 11, runner 12, burst 20. A new object needs an order that fits
// between them.
void BuildWorld(Scene& scene) {
    GameObject* camObject = scene.CreateGameObject("Main Camera");
    // Stands back along z from the map, which lies at z = 0.
    camObject->transform()->SetPosition({0.0f, 0.0f, -10.0f});
    auto* camera = camObject->AddComponent<Camera>();
    camera->orthographicSize = 4.8f;
    camera->backgroundColor = kGrass;

    // An L-shaped road: the corner shows how wide lines join.
    Line(scene, "Road", {{-3.2f, -0.25f}, {0.95f, -0.25f}, {0.95f, 1.85f}}, 0.6f, kRoad, kRoad, -10);
    // Six dashes of 0.35 with gaps of 0.35 along the level part of the road. The first runs from
    // -2.9 to -2.55, the last from 0.6 to 0.95, which is the x of the road's corner; more dashes
    // would run past it.
    for (int i = 0; i < 6; ++i) {
        float x = -2.9f + 0.7f * static_cast<float>(i);
        Line(scene, ("LaneMark" + std::to_string(i)).c_str(), {{x, -0.25f}, {x + 0.35f, -0.25f}}, 0.05f,
             kLane, kLane, -9);
    }
    Block(scene, "BlockA", {-2.0f, 1.05f}, {1.15f, 1.05f}, Color::FromHex("#F7D59C"));
    Block(scene, "BlockB", {-0.6f, 1.05f}, {1.15f, 1.05f}, Color::FromHex("#9BC3E6"));
    Block(scene, "BlockC", {2.0f, 1.05f}, {1.2f, 1.05f}, Color::FromHex("#C9B2E8"));
    Block(scene, "BlockD", {2.0f, -1.0f}, {1.2f, 0.55f}, Color::FromHex("#F2A07B"));

    // A route line from the van to the pick-up, fading from blue to green along its length.
    LineRenderer* route =
        Line(scene, "Route", {{-1.2f, -0.25f}, {0.95f, -0.25f}, {0.95f, 1.25f}}, 0.1f, kPrimary, kSuccess, 5);
    // Replaces the even 0.1 given above with a taper, from 0.12 at the van to 0.06 at the pick-up.
    route->SetWidths(0.12f, 0.06f);

    WorldSprite(scene, "Van", "Van", {-1.5f, -0.25f}, 0.42f, Color::white(), 10, -90.0f);
    WorldSprite(scene, "Parcel", "Parcel", {0.95f, 1.5f}, 0.5f, Color::white(), 10);
    WorldSprite(scene, "Tip", "Coin", {2.0f, -1.0f}, 0.45f, Color::white(), 10, 12.0f);

    // A scooter-sized dot running in a circle, with a trail that fades behind it.
    GameObject* runner = WorldSprite(scene, "TrailRunner", "Disc", {-1.4f, -1.0f}, 0.26f, kGold, 12);
    auto* orbit = runner->AddComponent<GalleryOrbit>();
    // The same point the runner was created at. The orbit sets the position in every Update, so
    // this value, not the one above, decides where the circle lies.
    orbit->centre = {-1.4f, -1.0f, 0.0f};
    orbit->radius = 0.4f;
    // One turn takes 360 / 240 = 1.5 s. In the trail's 0.45 s the runner covers 108 degrees, less
    // than a third of the circle, so the tail stays clear of the head.
    orbit->degreesPerSecond = 240.0f;
    auto* trail = runner->AddComponent<TrailRenderer>();
    trail->time = 0.45f;
    trail->minVertexDistance = 0.02f;
    trail->startWidth = 0.16f;
    trail->endWidth = 0.0f;
    // Fades to the same gold at alpha 0, so the hue holds while the trail thins out.
    trail->colorGradient = Gradient(kGold, kGold.WithAlpha(0.0f));
    trail->SetSortingOrder(11);

    // A coin burst that repeats.
    GameObject* burst = scene.CreateGameObject("Burst");
    burst->transform()->SetPosition({0.35f, -1.0f});
    auto* ps = burst->AddComponent<ParticleSystem>();
    ps->looping = true;
    ps->duration = 0.8f;
    // No steady stream: all particles come from the burst of 18 at the start of each 0.8 s loop.
    // They live 0.7 to 1.1 s, so the last of one burst can still be seen when the next begins.
    ps->rateOverTime = 0.0f;
    ps->bursts = {{0.0f, 18}};
    ps->startLifetime = {0.7f, 1.1f};
    ps->startSpeed = {0.9f, 2.0f};
    ps->startSize = {0.14f, 0.22f};
    ps->startColor = kGold;
    ps->gravity = {0.0f, -2.5f};
    ps->sizeOverLifetime = {1.0f, 0.4f};
    ps->colorOverLifetime = Gradient(Color::white(), Color::white().WithAlpha(0.0f));
    ps->SetSortingOrder(20);
}

// ---- UI

RectTransform* Ui(Scene& scene, const char* name, Transform* parent, Vector2 anchor, Vector2 position,
                  Vector2 size) {
    GameObject* go = scene.CreateGameObject<RectTransform>(name, parent);
    // The cast holds because the object was created with a RectTransform as its transform.
    auto* rt = static_cast<RectTransform*>(go->transform());
    // Both anchors at one point keep the rectangle from stretching with its parent: size is then
    // its plain width and height, and position the offset of its centre from the anchor.
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

// A null art leaves the sprite unset, for a plain coloured rectangle.
Image* AddImage(RectTransform* rt, const char* art, Color color) {
    auto* image = rt->gameObject()->AddComponent<Image>();
    if (art)
        image->sprite = Art(art);
    image->color = color;
    return image;
}

Text* AddText(RectTransform* rt, const std::string& value, int size, bool bold, Color color,
              TextAnchor alignment = TextAnchor::MiddleCenter) {
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->SetText(value);
    text->SetFontSize(size);
    text->SetBold(bold);
    text->color = color;
    text->alignment = alignment;
    // Labels lie over buttons and toggles; left as a target, the text could take the tap meant for
    // the control below it.
    text->raycastTarget = false;
    return text;
}

// The icon is anchored to the left edge and covers 16 to 100 of the pill's 360. The amount, moved
// 40 right of the middle, covers 100 to 340, so the two meet without overlapping.
void Pill(Scene& scene, const char* name, Transform* parent, Vector2 at, Color color, const char* icon,
          Color iconColor, const char* amount) {
    RectTransform* pill = Ui(scene, name, parent, {0.5f, 0.5f}, at, {360, 110});
    AddImage(pill, "Pill", color);
    AddImage(Ui(scene, "Icon", pill, {0.0f, 0.5f}, {58, 0}, {84, 84}), icon, iconColor);
    AddText(Ui(scene, "Amount", pill, {0.5f, 0.5f}, {40, 0}, {240, 90}), amount, 48, true, Color::white());
}

RectTransform* Radial(Scene& scene, const char* name, Transform* parent, float x, float amount, Color color,
                      const char* label) {
    RectTransform* root = Ui(scene, name, parent, {0.5f, 0.5f}, {x, 0}, {170, 170});
    AddImage(root, "Disc", kDarkText.WithAlpha(0.15f));
    // The object name "Fill" ends the three radial paths in the header.
    Image* fill = AddImage(Ui(scene, "Fill", root, {0.5f, 0.5f}, {0, 0}, {170, 170}), "Disc", color);
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Radial360;
    fill->fillOrigin = Image::Origin360::Top;
    fill->fillClockwise = true;
    // The fill starts at the top and goes clockwise, so 0.5 covers the right half. The white face,
    // 118 across on a disc of 170, leaves a ring (170 - 118) / 2 = 26 wide to show it.
    fill->SetFillAmount(amount);
    AddImage(Ui(scene, "Face", root, {0.5f, 0.5f}, {0, 0}, {118, 118}), "Disc", Color::white());
    AddText(Ui(scene, "Label", root, {0.5f, 0.5f}, {0, 0}, {118, 60}), label, 36, true, kDarkText);
    return root;
}

// x is the offset from the middle of the row. At a width of 300, offsets of -320, 0 and 320 leave
// gaps of 20.
Button* MakeButton(Scene& scene, const char* name, Transform* parent, float x, const char* label) {
    RectTransform* rt = Ui(scene, name, parent, {0.5f, 0.5f}, {x, 0}, {300, 140});
    AddImage(rt, "Button", Color::white());
    auto* button = rt->gameObject()->AddComponent<Button>();
    // The face is white and takes its colour from the tint, so the greyed look is exactly the
    // palette's grey rather than a darkened blue.
    button->colors.normalColor = kPrimary;
    button->colors.pressedColor = Color::FromHex("#1F6FBF");
    button->colors.disabledColor = kGreyed;
    AddText(Ui(scene, "Label", rt, {0.5f, 0.5f}, {0, 4}, {280, 100}), label, 40, true, Color::white());
    return button;
}

void BuildUi(Scene& scene) {
    GameObject* canvasObject = scene.CreateGameObject<RectTransform>("Canvas");
    canvasObject->AddComponent<Canvas>();
    Transform* canvas = canvasObject->transform();

    // Top card: counters and the three text sizes.
    RectTransform* top = Ui(scene, "Top", canvas, {0.5f, 1.0f}, {0, -320}, {1000, 560});
    AddImage(top, "Card", Color::white());
    AddText(Ui(scene, "Title", top, {0.5f, 0.5f}, {0, 215}, {920, 90}), "Parcel City \xC2\xB7 gallery", 60,
            true, kDarkText);
    Pill(scene, "Coins", top, {-210, 100}, kDarkText, "Coin", Color::white(), "12 345");
    Pill(scene, "Gems", top, {210, 100}, kViolet, "Disc", Color::FromHex("#E8D5F2"), "250");
    AddText(Ui(scene, "Body", top, {0.5f, 0.5f}, {0, -5}, {900, 60}), "Body text at 36: orders, tips, names",
            36, false, kDarkText, TextAnchor::MiddleLeft);
    AddText(Ui(scene, "Heading", top, {0.5f, 0.5f}, {0, -85}, {900, 80}), "Heading at 54", 54, true, kPrimary,
            TextAnchor::MiddleLeft);
    Text* big = AddText(Ui(scene, "Big", top, {0.5f, 0.5f}, {0, -190}, {900, 120}), "+1 250", 80, true, kGold,
                        TextAnchor::MiddleLeft);
    big->SetOutline(true, kDarkText, 4.0f);

    // Bottom card: radial bars, buttons, a toggle and a half-transparent group.
    AddImage(Ui(scene, "Bottom", canvas, {0.5f, 0.0f}, {0, 340}, {1000, 620}), "Card", Color::white());
    // A child of the canvas and not of the card, as the paths in the header expect. Measured from
    // the canvas's bottom edge the card covers 30 to 650, and the rows must stay inside that:
    // radials 440 to 620, buttons 245 to 395, the half-alpha bar 65 to 175.
    RectTransform* radials = Ui(scene, "Radials", canvas, {0.5f, 0.0f}, {0, 530}, {1000, 180});
    Radial(scene, "Radial0", radials, -300, 0.0f, kSuccess, "0");
    Radial(scene, "Radial50", radials, 0, 0.5f, kWarning, "\xC2\xBD");
    Radial(scene, "Radial100", radials, 300, 1.0f, kDanger, "1");

    RectTransform* buttons = Ui(scene, "Buttons", canvas, {0.5f, 0.0f}, {0, 320}, {1000, 150});
    MakeButton(scene, "Normal", buttons, -320, "UPGRADE");
    // Not being interactable is what brings out disabledColor; the button is otherwise built like
    // its neighbour.
    MakeButton(scene, "Greyed", buttons, 0, "LVL 9")->SetInteractable(false);

    RectTransform* toggleRt = Ui(scene, "Toggle", buttons, {0.5f, 0.5f}, {320, 0}, {300, 140});
    AddImage(toggleRt, "Button", kSuccess);
    auto* toggle = toggleRt->gameObject()->AddComponent<Toggle>();
    // The other way round from MakeButton: here the image holds the green and the tint is white,
    // which leaves it unchanged.
    toggle->colors.normalColor = Color::white();
    Image* check =
        AddImage(Ui(scene, "Check", toggleRt, {0.0f, 0.5f}, {70, 4}, {80, 80}), "Check", Color::white());
    // Lets a tap on the mark reach the toggle beneath it.
    check->raycastTarget = false;
    toggle->graphic = check;
    // Comes after graphic is set, so the toggle already has its mark when it is switched on; this
    // setter does so without telling listeners.
    toggle->SetIsOnWithoutNotify(true);
    AddText(Ui(scene, "Label", toggleRt, {0.5f, 0.5f}, {40, 4}, {200, 100}), "SOUND", 40, true,
            Color::white());

    RectTransform* group = Ui(scene, "HalfAlpha", canvas, {0.5f, 0.0f}, {0, 120}, {900, 110});
    // One alpha for the whole group: the bar, the coin and the label keep opaque colours of their
    // own and are faded together.
    group->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    AddImage(group, "Bar", kDarkText);
    AddImage(Ui(scene, "Icon", group, {0.0f, 0.5f}, {60, 0}, {80, 80}), "Coin", Color::white());
    AddText(Ui(scene, "Label", group, {0.5f, 0.5f}, {40, 0}, {760, 80}), "Canvas group at half alpha", 40,
            true, Color::white());
}

}  // namespace

// Adds to the scene without clearing it, so call it once for each scene; a second call would make
// a second object for every name.
void GalleryScene::Build(Scene& scene) {
    BuildWorld(scene);
    BuildUi(scene);
}

}  // namespace App
