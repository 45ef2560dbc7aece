/*
 * Builds the two templates behind the map's orders: the marker that stands on the map and the
 * reactions that pop up above it. Each function reads its tuning values and animator graph from
 * JSON once, then returns a Template whose builder assembles the object tree from the captured
 * values. In both trees the world canvas holds the pixel-to-world scale and a Content child
 * carries the animator. Marker parts are switched by custom curves, while reactions are effect
 * components collected in the controller's fxActions. Missing content falls back to built-in
 * values and graphs.
 */
#include "game/DI/TaskTemplates.h"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Scene.h"
#include "engine/Log/Log.h"
#include "engine/Render/Gradient.h"
#include "engine/Render/ParticleSystem.h"
#include "engine/Resources/Resources.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "game/Core/AvatarLoader.h"
#include "game/Core/ColorDestinationRadialProgressBar.h"
#include "game/Core/Multisprite.h"
#include "game/DI/ContentJson.h"
#include "game/DI/TemplateValues.h"
#include "game/DI/UiBuild.h"
#include "game/Map/TaskFXs/Implementations/TaskProgressAnimatorControllerFX.h"
#include "game/Map/TaskFXs/Implementations/TaskProgressEmojiFX.h"
#include "game/Map/TaskFXs/Implementations/TaskProgressParticleControllerFX.h"
#include "game/Map/TaskFXs/Implementations/TaskTextMessageFX.h"
#include "game/Map/TaskFXs/TaskProgressFXController.h"
#include "game/Map/TaskFXs/TaskProgressQueueController.h"
#include "game/Map/Tasks/View/TaskAnimationController.h"
#include "game/Map/Tasks/View/TaskController.h"
#include "game/Map/Tasks/View/TaskViewController.h"

namespace DI {

namespace {

using namespace Olvan::Map::Task;
using Olvan::Map::Configs::ProgressActionTypeFX;

// Built-in graphs, used when content has none or a broken one. The marker's closing
// animations end with OnFinishAnimationTrigger, or markers would never leave the map.
constexpr const char* kMarkerAnimator = R"({
  "name": "TaskMarker",
  "parameters": [{"name": "Idle", "type": "trigger"}, {"name": "Bar", "type": "trigger"},
                 {"name": "BarLowTime", "type": "bool"}, {"name": "Success", "type": "trigger"},
                 {"name": "Fail", "type": "trigger"}],
  "states": [
    {"name": "Appear", "clip": {"length": 0.3, "curves": [
      {"property": "scale", "keys": [[0, 0.8], [0.2, 1.05], [0.3, 1.0]]}, {"property": "bar", "keys": [[0, 0]]},
      {"property": "pickup", "keys": [[0, 1]]}]}},
    {"name": "Idle", "clip": {"length": 1.2, "loop": true, "curves": [
      {"property": "position.y", "keys": [[0, 0], [0.6, 8], [1.2, 0]]}, {"property": "bar", "keys": [[0, 0]]},
      {"property": "pickup", "keys": [[0, 1]]}]}},
    {"name": "Bar", "clip": {"length": 0.3, "curves": [
      {"property": "scale", "keys": [[0, 1.0], [0.15, 1.08], [0.3, 1.0]]}, {"property": "bar", "keys": [[0, 1]]},
      {"property": "pickup", "keys": [[0, 0]]}]}},
    {"name": "BarLowTime", "clip": {"length": 0.5, "loop": true, "curves": [
      {"property": "scale", "keys": [[0, 1.0], [0.25, 1.08], [0.5, 1.0]]}, {"property": "bar", "keys": [[0, 1]]},
      {"property": "pickup", "keys": [[0, 0]]}]}},
    {"name": "Success", "clip": {"length": 0.6, "curves": [
      {"property": "check", "keys": [[0, 1]]}, {"property": "pickup", "keys": [[0, 0]]},
      {"property": "scale", "keys": [[0, 1.0], [0.2, 1.15], [0.45, 1.0], [0.6, 0.0]]}],
      "events": [{"time": 0.6, "function": "OnFinishAnimationTrigger"}]}},
    {"name": "Fail", "clip": {"length": 0.7, "curves": [
      {"property": "cross", "keys": [[0, 1]]}, {"property": "pickup", "keys": [[0, 0]]},
      {"property": "rotation.z", "keys": [[0, 0], [0.08, 12], [0.16, -12], [0.24, 8], [0.32, -8], [0.4, 0]]},
      {"property": "alpha", "keys": [[0, 1], [0.45, 1], [0.7, 0]]}],
      "events": [{"time": 0.7, "function": "OnFinishAnimationTrigger"}]}}],
  "defaultState": "Appear",
  "transitions": [
    {"from": "Appear", "to": "Idle", "atEnd": true},
    {"from": "Any", "to": "Success", "conditions": [{"parameter": "Success"}]},
    {"from": "Any", "to": "Fail", "conditions": [{"parameter": "Fail"}]},
    {"from": "Any", "to": "Idle", "conditions": [{"parameter": "Idle"}]},
    {"from": "Any", "to": "Bar", "conditions": [{"parameter": "Bar"}]},
    {"from": "Bar", "to": "BarLowTime", "conditions": [{"parameter": "BarLowTime"}]},
    {"from": "BarLowTime", "to": "Bar", "conditions": [{"parameter": "BarLowTime", "mode": "ifNot"}]}]
})";

// Hidden has no clip and is the resting state; Message and Emoji return to it at their end. Both
// clips fire OnAnimationCompleted at their last moment, 1.4 s and 1.2 s, just as alpha reaches 0.
// canTransitionToSelf lets a trigger restart a state that is still playing.
constexpr const char* kReactionAnimator = R"({
  "name": "TaskProgressFX",
  "parameters": [{"name": "Message", "type": "trigger"}, {"name": "Emoji", "type": "trigger"}],
  "states": [
    {"name": "Hidden"},
    {"name": "Message", "clip": {"length": 1.4, "curves": [
      {"property": "scale", "keys": [[0, 0.0], [0.15, 1.05], [0.3, 1.0]]},
      {"property": "position.y", "keys": [[0, 0], [1.4, 60]]},
      {"property": "alpha", "keys": [[0, 1], [1.0, 1], [1.4, 0]]}],
      "events": [{"time": 1.4, "function": "OnAnimationCompleted"}]}},
    {"name": "Emoji", "clip": {"length": 1.2, "curves": [
      {"property": "scale", "keys": [[0, 0.0], [0.15, 1.2], [0.3, 1.0]]},
      {"property": "rotation.z", "keys": [[0, 0], [0.3, -10], [0.6, 10], [0.9, 0]]},
      {"property": "alpha", "keys": [[0, 1], [0.9, 1], [1.2, 0]]}],
      "events": [{"time": 0.6, "function": "UpdateSprite"}, {"time": 1.2, "function": "OnAnimationCompleted"}]}}],
  "defaultState": "Hidden",
  "transitions": [
    {"from": "Any", "to": "Message", "conditions": [{"parameter": "Message"}], "canTransitionToSelf": true},
    {"from": "Any", "to": "Emoji", "conditions": [{"parameter": "Emoji"}], "canTransitionToSelf": true},
    {"from": "Message", "to": "Hidden", "atEnd": true},
    {"from": "Emoji", "to": "Hidden", "atEnd": true}]
})";

// Opens the tuning file for one template, so "TaskMarker" reads Templates/TaskMarker.json. Without
// a readable document it goes on with an empty object, which leaves each lookup with the fallback
// its caller passes.
TemplateValues Values(const char* name) {
    const std::string file = std::string("Templates/") + name + ".json";
    nlohmann::json doc = LoadContentJson(file).value_or(nlohmann::json::object());
    // JSON such as an array parses without error but has no keys to look up, so it is reported and
    // replaced.
    if (!doc.is_object()) {
        Engine::Log::Error(file + ": top level: must be an object");
        doc = nlohmann::json::object();
    }
    return TemplateValues(doc, file);
}

// Prefers the graph under the "animator" key and uses builtIn when the key is absent or its graph
// is rejected; only the second case is reported. json::parse throws on malformed text, so an edit
// to a built-in graph must leave it valid JSON.
std::shared_ptr<const Engine::AnimatorController> Graph(const TemplateValues& v, const char* builtIn) {
    if (v.Has("animator")) {
        std::string error;
        if (auto c = Engine::AnimatorController::FromJson(v.json()["animator"], &error))
            return c;
        v.Report("animator", error);
    }
    std::string error;
    return Engine::AnimatorController::FromJson(nlohmann::json::parse(builtIn), &error);
}

// Adds a picture that is no raycast target, so the art does not catch pointer input. An empty path
// loads nothing and leaves the sprite to be set later, as for the avatar.
Engine::Image* AddMarkerImage(Engine::GameObject* go, const std::string& sprite) {
    auto* image = go->AddComponent<Engine::Image>();
    if (!sprite.empty())
        image->sprite = Engine::Resources::LoadSprite(sprite);
    image->raycastTarget = false;
    return image;
}

// A custom animator curve that shows or hides a part of the marker.
void BindVisible(Engine::Animator* animator, const char* property, Engine::GameObject* part) {
    // The lambda outlives this call, so it holds a Ref and checks it; a part that is gone is
    // skipped.
    Engine::Ref<Engine::GameObject> ref(part);
    // A curve value of 1 shows the part and 0 hides it; exactly 0.5 counts as hidden. The
    // activeSelf comparison limits SetActive to real changes, however often the curve is
    // evaluated.
    animator->BindFloat(property, [ref](float v) {
        if (Engine::GameObject* go = ref.Get(); go && go->activeSelf() != (v > 0.5f))
            go->SetActive(v > 0.5f);
    });
}

}  // namespace

// Reads the content now and copies the results into the builder, so markers made later do not read
// the file again. `reactions` is copied as a pointer only; the list itself must stay alive while
// markers are built from the template or use it.
Engine::Template TaskTemplates::TaskMarker(const Olvan::Map::Configs::ProgressActionList* reactions) {
    const TemplateValues v = Values("TaskMarker");
    // World units per canvas pixel: at 0.01 the 256 by 320 canvas measures 2.56 by 3.2 units under
    // an unscaled root.
    const float unit = v.Float("scale", 0.01f, 0.0001f, 10.0f);
    const float lowTime = v.Float("lowHpBarActivationPercent", 0.8f, 0.0f, 1.0f);
    const int sorting = v.Int("sortingOrder", 40, -1000, 1000);
    const float fillDuration = v.Float("fillDuration", 0.35f, 0.0f, 10.0f);
    const Engine::Color low = v.Color("barStart", Engine::Color::FromHex("#27AE60"));
    const Engine::Color mid = v.Color("barMiddle", Engine::Color::FromHex("#F39C12"));
    const Engine::Color high = v.Color("barEnd", Engine::Color::FromHex("#E74C3C"));
    const Engine::Color success = v.Color("successColor", Engine::Color::FromHex("#27AE60"));
    // A graph from content has to keep the curve names bar, pickup, check and cross, which the
    // BindVisible calls below listen for; under another name the part would not be switched. The
    // animators share this one graph.
    auto graph = Graph(v, kMarkerAnimator);
    return Engine::Template("TaskMarker", [=](Engine::GameObject& root) {
        auto* controller = root.AddComponent<TaskController>();
        (void)controller;
        auto* view = root.AddComponent<TaskViewController>();
        auto* animation = root.AddComponent<TaskAnimationController>();
        view->_animator = animation;
        view->_lowHpBarActivationPercent = lowTime;

        Engine::GameObject* canvasObject =
            root.scene()->CreateGameObject<Engine::RectTransform>("View", root.transform());
        auto* canvas = canvasObject->AddComponent<Engine::Canvas>(Engine::CanvasRenderMode::WorldSpace);
        canvas->SetSortingOrder(sorting);
        canvasObject->transform()->SetLocalScale({unit, unit, 1.0f});
        Rect(canvasObject)->SetSizeDelta({256, 320});
        Rect(canvasObject)->SetPivot({0.5f, 0.0f});  // the pin's tip stands on the road point
        // The animator pops and bobs the pin in canvas pixels; on the canvas itself its scale
        // curves would overwrite the pixel-to-world scale and blow the pin up a hundredfold.
        Engine::GameObject* content = UIChild(*canvasObject, "Content", {256, 320});
        Rect(content)->SetPivot({0.5f, 0.0f});
        content->AddComponent<Engine::CanvasGroup>();
        auto* animator = content->AddComponent<Engine::Animator>(graph);
        animation->SetAnimator(animator);

        Engine::GameObject* body = UIChild(*content, "Body", {256, 320});
        AddMarkerImage(body, "Sprites/Tasks/MarkerPin");
        // Bar, Avatar, Check and Cross share the offset {0, 26}, which keeps them concentric. The
        // 196-pixel avatar inside the 240-pixel ring leaves a band of 22 pixels on each side.
        Engine::GameObject* barObject = UIChild(*content, "Bar", {240, 240}, {0, 26});
        Engine::Image* barImage = AddMarkerImage(barObject, "Sprites/Tasks/BarRing");
        barImage->type = Engine::Image::Type::Filled;
        barImage->fillOrigin = Engine::Image::Origin360::Top;
        auto* bar = barObject->AddComponent<Olvan::Core::ColorDestinationRadialProgressBar>();
        bar->SetBar(barImage);
        Engine::Gradient gradient;
        // The colours run from barStart at 0 through barMiddle at 0.6 to barEnd at 1, so the
        // second change is squeezed into the last 40 percent. Both alpha keys are 1, so the
        // gradient itself does not fade the ring.
        gradient.SetKeys({{low, 0.0f}, {mid, 0.6f}, {high, 1.0f}}, {{1.0f, 0.0f}, {1.0f, 1.0f}});
        bar->SetGradient(gradient);
        bar->SetSuccessDestinationColor(success);
        bar->SetTweenDuration(fillDuration);
        view->_progressBar = bar;

        Engine::GameObject* avatarObject = UIChild(*content, "Avatar", {196, 196}, {0, 26});
        auto* avatar = avatarObject->AddComponent<Olvan::Core::AvatarLoader>();
        avatar->SetImage(AddMarkerImage(avatarObject, ""));
        view->_avatar = avatar;

        Engine::GameObject* pickup = UIChild(*content, "PickupIcon", {96, 96}, {86, 110});
        AddMarkerImage(pickup, "Sprites/Tasks/PickupBox");
        Engine::GameObject* check = UIChild(*content, "Check", {128, 128}, {0, 26});
        AddMarkerImage(check, "Sprites/Tasks/Check");
        // Check and Cross start off because the built-in Appear, Idle and Bar clips have no curve
        // for them; nothing would hide them before Success or Fail plays.
        check->SetActive(false);
        Engine::GameObject* cross = UIChild(*content, "Cross", {128, 128}, {0, 26});
        AddMarkerImage(cross, "Sprites/Tasks/Cross");
        cross->SetActive(false);
        // In the built-in graph, Appear and Idle show the pickup icon and hide the ring, Bar and
        // BarLowTime do the reverse, and Success and Fail hide the pickup icon and show their own
        // mark.
        BindVisible(animator, "bar", barObject);
        BindVisible(animator, "pickup", pickup);
        BindVisible(animator, "check", check);
        BindVisible(animator, "cross", cross);

        // Reactions pop up over the customer's head, clear of the ring (measured on screen:
        // at 330 they landed on the face).
        Engine::GameObject* fx = root.scene()->CreateGameObject("Reactions", root.transform());
        // Multiplied by the scale because this object hangs from the root, outside the scaled
        // canvas. At 0.01 the height is 4.8 units, 1.6 above the top of the 320-pixel canvas.
        fx->transform()->SetLocalPosition({0.0f, 480.0f * unit, 0.0f});
        auto* queue = fx->AddComponent<TaskProgressQueueController>();
        queue->SetConfig(reactions);
        view->taskProgressQueueController = queue;
    });
}

// The pictures, texts, emojis and hearts all live in one object, so a pooled item can serve
// different reaction types without being rebuilt. As with the marker, content is read here once
// and captured.
Engine::Template TaskTemplates::TaskProgressFX() {
    const TemplateValues v = Values("TaskProgressFX");
    const float unit = v.Float("scale", 0.01f, 0.0001f, 10.0f);
    // The fallback 60 lies above the marker's 40, so reactions draw over markers; a change to
    // either value in content can reverse that.
    const int sorting = v.Int("sortingOrder", 60, -1000, 1000);
    const int padding = v.Int("padding", 20, 0, 200);
    const int fontSize = v.Int("fontSize", 40, 36, 96);
    auto graph = Graph(v, kReactionAnimator);
    return Engine::Template("TaskProgressFX", [=](Engine::GameObject& root) {
        auto* controller = root.AddComponent<TaskProgressFXController>();
        // A canvas draws only from a rectangle: on the pooled object's plain transform the
        // reactions were never drawn. The animation moves its content about the canvas's
        // centre, so the canvas stands half its height above the point it is played at: a
        // reaction rises over the customer's head instead of sinking into the marker.
        Engine::GameObject* view =
            root.scene()->CreateGameObject<Engine::RectTransform>("View", root.transform());
        auto* canvas = view->AddComponent<Engine::Canvas>(Engine::CanvasRenderMode::WorldSpace);
        canvas->SetSortingOrder(sorting);
        view->transform()->SetLocalScale({unit, unit, 1.0f});
        // At the fallback scale this is 0.64 units. The scale has to be applied by hand because a
        // local position is measured in the parent's units, not in the canvas's own pixels.
        view->transform()->SetLocalPosition({0.0f, 64.0f * unit, 0.0f});
        Rect(view)->SetSizeDelta({256, 256});
        // The animation pops, turns and fades the object it sits on: a child, so that the world
        // canvas keeps its pixel-to-world scale.
        Engine::GameObject* content = UIChild(*view, "Content", {256, 256});
        content->AddComponent<Engine::CanvasGroup>();
        controller->animator = content->AddComponent<Engine::Animator>(graph);

        // This helper and the two below capture by reference, which works because they are called
        // only while this builder runs. It makes the image reactions, which share one
        // animationType and differ in type and sprite.
        auto picture = [&](const char* name, ProgressActionTypeFX type, const char* sprite) {
            Engine::GameObject* go = UIChild(*content, name, {128, 128});
            AddMarkerImage(go, sprite);
            auto* fx = go->AddComponent<TaskProgressAnimatorControllerFX>();
            fx->type = type;
            fx->animationType = TaskProgressFXAnimationType::MESSAGE;
            controller->fxActions.emplace_back(fx);
        };
        picture("MessageHeart", ProgressActionTypeFX::MESSAGE_HEART, "Sprites/Reactions/MessageHeart");
        picture("MessageLightning", ProgressActionTypeFX::MESSAGE_LIGHTNING,
                "Sprites/Reactions/MessageLightning");
        picture("MessageStar", ProgressActionTypeFX::MESSAGE_STAR, "Sprites/Reactions/MessageStar");
        picture("MessageCompleted", ProgressActionTypeFX::MESSAGE_COMPLETED,
                "Sprites/Reactions/MessageCompleted");
        picture("MessageDislike", ProgressActionTypeFX::MESSAGE_DISLIKE, "Sprites/Reactions/MessageDislike");
        picture("Curse", ProgressActionTypeFX::CURSE, "Sprites/Reactions/Curse");

        // Puts a label over a bubble picture. The label is 76 pixels high in a 110-pixel bubble,
        // which leaves 17 above and below; the offset of 8 turns that into 9 and 25.
        auto bubble = [&](const char* name, ProgressActionTypeFX type, bool positive) {
            Engine::GameObject* go = UIChild(*content, name, {200, 110});
            AddMarkerImage(go, "Sprites/Reactions/TextBubble");
            Engine::GameObject* labelObject = UIChild(*go, "Text", {200, 76}, {0, 8});
            auto* label = labelObject->AddComponent<Engine::Text>();
            label->SetFontSize(fontSize);
            label->SetBold(true);
            label->color = Engine::Color::FromHex("#2D3436");
            auto* fx = go->AddComponent<TaskTextMessageFX>();
            fx->type = type;
            fx->animationType = TaskProgressFXAnimationType::MESSAGE;
            fx->textController = label;
            fx->padding = padding;
            fx->isPositive = positive;
            controller->fxActions.emplace_back(fx);
        };
        bubble("ImpatientText", ProgressActionTypeFX::TEXT_MESSAGE_IMPATIENT, false);
        bubble("PositiveText", ProgressActionTypeFX::TEXT_MESSAGE_POSITIVE_REVIEW, true);

        // Derives the sprite paths from a prefix: "Sprites/Reactions/EmojiHappy_" gives names
        // ending in 0, 1 and 2. The image starts with face 0, so it has a picture before the
        // Multisprite changes it.
        auto emoji = [&](const char* name, ProgressActionTypeFX type, const char* prefix) {
            Engine::GameObject* go = UIChild(*content, name, {110, 110});
            AddMarkerImage(go, std::string(prefix) + "0");
            auto* sprites = go->AddComponent<Olvan::Core::Multisprite>();
            // Three faces plus a spare last entry: the random pick never lands on the last one.
            sprites->SetSprites({Engine::Resources::LoadSprite(std::string(prefix) + "0"),
                                 Engine::Resources::LoadSprite(std::string(prefix) + "1"),
                                 Engine::Resources::LoadSprite(std::string(prefix) + "2"),
                                 Engine::Resources::LoadSprite(std::string(prefix) + "2")});
            auto* fx = go->AddComponent<TaskProgressEmojiFX>();
            fx->type = type;
            fx->animationType = TaskProgressFXAnimationType::EMOJI;
            fx->multisprite = sprites;
            controller->fxActions.emplace_back(fx);
        };
        emoji("EmojiPositive", ProgressActionTypeFX::EMOJI_POSITIVE, "Sprites/Reactions/EmojiHappy_");
        emoji("EmojiNegative", ProgressActionTypeFX::EMOJI_NEGATIVE, "Sprites/Reactions/EmojiSad_");

        // Hearts float up as particles.
        Engine::GameObject* hearts = root.scene()->CreateGameObject("Hearts", root.transform());
        // Hearts hangs from the root, not from Content, so the animator's scale, turn and fade do
        // not reach it. Its sizes are therefore in the root's units: 0.7 to 1.0, against 1.28 for
        // a 128-pixel picture at scale 0.01.
        auto* ps = hearts->AddComponent<Engine::ParticleSystem>();
        // The object is pooled and may exist well before its reaction is wanted, so the particles
        // must wait to be started.
        ps->playOnAwake = false;
        ps->looping = false;
        ps->duration = 0.4f;
        ps->startLifetime = {0.8f, 1.2f};
        ps->startSpeed = {1.0f, 2.0f};
        ps->startSize = {0.7f, 1.0f};
        // Positive y pulls upwards, so the hearts speed up as they rise instead of slowing and
        // falling back.
        ps->gravity = {0.0f, 1.5f};
        ps->direction = 90.0f;
        ps->spread = 70.0f;
        // One burst of 8 at time 0, with no looping. Lifetimes of 0.8 to 1.2 s mean the last heart
        // can outlast the 0.4 s duration by 0.8 s.
        ps->bursts = {Engine::ParticleSystem::Burst{0.0f, 8}};
        ps->colorOverLifetime =
            Engine::Gradient(Engine::Color::white(), Engine::Color::white().WithAlpha(0.0f));
        ps->sprite = Engine::Resources::LoadSprite("Sprites/Reactions/Heart");
        ps->SetSortingOrder(sorting);
        auto* heartFx = hearts->AddComponent<TaskProgressParticleControllerFX>();
        // No animationType is set here, unlike the other effects: the hearts run on the particle
        // system, not on a clip of the animator.
        heartFx->type = ProgressActionTypeFX::HEART;
        controller->fxActions.emplace_back(heartFx);
    });
}

}  // namespace DI
