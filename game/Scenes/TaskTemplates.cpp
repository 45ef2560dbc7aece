/*
 * Makes the templates for an order's marker on the map and for the reactions that pop up over it.
 * Each method reads its values, animator graph and layout once and copies them into a function
 * that equips a new root object with canvas, animator and components. Both put a world-space
 * canvas scaled by one unit factor under the root and animate a child of it, so positions outside
 * that canvas are converted by hand. The marker carries the queue that is given the reaction list,
 * while the reaction object carries a controller with the list of effects it can show.
 */
#include "game/Scenes/TaskTemplates.h"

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
#include "game/Map/TaskFXs/Implementations/TaskProgressAnimatorControllerFX.h"
#include "game/Map/TaskFXs/Implementations/TaskProgressEmojiFX.h"
#include "game/Map/TaskFXs/Implementations/TaskProgressParticleControllerFX.h"
#include "game/Map/TaskFXs/Implementations/TaskTextMessageFX.h"
#include "game/Map/TaskFXs/TaskProgressFXController.h"
#include "game/Map/TaskFXs/TaskProgressQueueController.h"
#include "game/Map/Tasks/View/TaskAnimationController.h"
#include "game/Map/Tasks/View/TaskController.h"
#include "game/Map/Tasks/View/TaskViewController.h"
#include "game/Scenes/AnimatorGraphs.h"
#include "game/Scenes/ContentJson.h"
#include "game/Scenes/Layout.h"
#include "game/Scenes/TemplateValues.h"

namespace Scenes {

namespace {

using namespace Olvan::Map::Task;
using Olvan::Map::Configs::ProgressActionTypeFX;

TemplateValues Values(const char* name) {
    const std::string file = std::string("Templates/") + name + ".json";
    return TemplateValues(LoadContentObject(file), file);
}

// A custom animator curve that shows or hides a part of the marker.
void BindVisible(Engine::Animator* animator, const char* property, Engine::GameObject* part) {
    // The handle is needed because the animator keeps this function and may call it after the part
    // is gone.
    Engine::Ref<Engine::GameObject> ref(part);
    animator->BindFloat(property, [ref](float v) {
        // Values above 0.5 show the part; 0.5 itself hides it. SetActive runs only when the state
        // changes, not at each animated value.
        if (Engine::GameObject* go = ref.Get(); go && go->activeSelf() != (v > 0.5f))
            go->SetActive(v > 0.5f);
    });
}

}  // namespace

// The template holds the bare `reactions` pointer and passes it to the queue of each marker made,
// so the list has to outlive the template's use.
Engine::Template TaskTemplates::TaskMarker(const Olvan::Map::Configs::ProgressActionList* reactions) {
    const TemplateValues v = Values("TaskMarker");
    // World units per layout pixel: with 0.01, a part 100 pixels wide is 1 unit wide on the map.
    const float unit = v.Float("scale", 0.01f, 0.0001f, 10.0f);
    const float lowTime = v.Float("lowHpBarActivationPercent", 0.8f, 0.0f, 1.0f);
    const int sorting = v.Int("sortingOrder", 40, -1000, 1000);
    const float fillDuration = v.Float("fillDuration", 0.35f, 0.0f, 10.0f);
    const Engine::Color low = v.Color("barStart", Engine::Color::FromHex("#27AE60"));
    const Engine::Color mid = v.Color("barMiddle", Engine::Color::FromHex("#F39C12"));
    const Engine::Color high = v.Color("barEnd", Engine::Color::FromHex("#E74C3C"));
    const Engine::Color success = v.Color("successColor", Engine::Color::FromHex("#27AE60"));
    // Reactions pop up over the customer's head, clear of the ring (measured on screen: at 330
    // they landed on the face); in the marker's layout pixels.
    const Engine::Vector2 reactionsAt = v.Vec2("reactionsPosition", {0.0f, 480.0f});
    // Loaded out here so that the files are read once per template and not for every marker; the
    // function below captures copies.
    auto graph = AnimatorGraphs::ForTemplate(v, "animator", "TaskMarker");
    const Layout layout = Layout::Load("TaskMarker");
    return Engine::Template("TaskMarker", [=](Engine::GameObject& root) {
        auto* controller = root.AddComponent<TaskController>();
        (void)controller;
        auto* view = root.AddComponent<TaskViewController>();
        auto* animation = root.AddComponent<TaskAnimationController>();
        // The view only gets a pointer to its neighbour; the animation component gets its own
        // animator further down, once the layout has produced the object it sits on.
        view->_animator = animation;
        view->_lowHpBarActivationPercent = lowTime;

        const Layout::Built ui = layout.Build(*root.scene(), root.transform());
        // The pin's tip stands on the road point (the layout's pivot at the bottom).
        Engine::GameObject* canvasObject = ui.Object("View");
        auto* canvas = canvasObject->AddComponent<Engine::Canvas>(Engine::CanvasRenderMode::WorldSpace);
        canvas->SetSortingOrder(sorting);
        canvasObject->transform()->SetLocalScale({unit, unit, 1.0f});
        // The animator pops and bobs the pin in canvas pixels; on the canvas itself its scale
        // curves would overwrite the pixel-to-world scale and blow the pin up a hundredfold.
        Engine::GameObject* content = ui.Object("View/Content");
        content->AddComponent<Engine::CanvasGroup>();
        auto* animator = content->AddComponent<Engine::Animator>(graph);
        animation->SetAnimator(animator);

        Engine::GameObject* barObject = ui.Object("View/Content/Bar");
        auto* bar = barObject->AddComponent<Olvan::Core::ColorDestinationRadialProgressBar>();
        bar->SetBar(ui.Image("View/Content/Bar"));
        Engine::Gradient gradient;
        // The first list holds colours, the second alphas. The middle colour sits at 0.6, so the
        // first blend takes the longer stretch, and alpha 1 at both ends keeps the bar opaque.
        gradient.SetKeys({{low, 0.0f}, {mid, 0.6f}, {high, 1.0f}}, {{1.0f, 0.0f}, {1.0f, 1.0f}});
        bar->SetGradient(gradient);
        bar->SetSuccessDestinationColor(success);
        bar->SetTweenDuration(fillDuration);
        view->_progressBar = bar;

        auto* avatar = ui.Object("View/Content/Avatar")->AddComponent<Olvan::Core::AvatarLoader>();
        avatar->SetImage(ui.Image("View/Content/Avatar"));
        view->_avatar = avatar;

        // Each name must match a curve property in the marker's animator graph, since the binding
        // goes by that string alone.
        BindVisible(animator, "bar", barObject);
        BindVisible(animator, "pickup", ui.Object("View/Content/PickupIcon"));
        BindVisible(animator, "check", ui.Object("View/Content/Check"));
        BindVisible(animator, "cross", ui.Object("View/Content/Cross"));

        Engine::GameObject* fx = root.scene()->CreateGameObject("Reactions", root.transform());
        // The object hangs on the root, outside the scaled canvas, so layout pixels are converted
        // here: 480 * 0.01 puts it 4.8 units above the marker's origin.
        fx->transform()->SetLocalPosition({reactionsAt.x * unit, reactionsAt.y * unit, 0.0f});
        auto* queue = fx->AddComponent<TaskProgressQueueController>();
        queue->SetConfig(reactions);
        view->taskProgressQueueController = queue;
    });
}

Engine::Template TaskTemplates::TaskProgressFX() {
    const TemplateValues v = Values("TaskProgressFX");
    const float unit = v.Float("scale", 0.01f, 0.0001f, 10.0f);
    const int sorting = v.Int("sortingOrder", 60, -1000, 1000);
    const int padding = v.Int("padding", 20, 0, 200);
    // Where the reaction's canvas stands over the point it is played at, in its layout pixels.
    const Engine::Vector2 offset = v.Vec2("offset", {0.0f, 64.0f});
    auto graph = AnimatorGraphs::ForTemplate(v, "animator", "TaskProgressFX");
    const Layout layout = Layout::Load("TaskProgressFX");
    return Engine::Template("TaskProgressFX", [=](Engine::GameObject& root) {
        // Collects the effects: each helper below adds one component and appends it to fxActions,
        // so a new kind needs a call here as well as an element in the layout.
        auto* controller = root.AddComponent<TaskProgressFXController>();
        const Layout::Built ui = layout.Build(*root.scene(), root.transform());
        // A canvas draws only from a rectangle: on the pooled object's plain transform the
        // reactions were never drawn. The animation moves its content about the canvas's
        // centre, so the canvas stands half its height above the point it is played at: a
        // reaction rises over the customer's head instead of sinking into the marker.
        Engine::GameObject* view = ui.Object("View");
        auto* canvas = view->AddComponent<Engine::Canvas>(Engine::CanvasRenderMode::WorldSpace);
        canvas->SetSortingOrder(sorting);
        view->transform()->SetLocalScale({unit, unit, 1.0f});
        // The canvas's own scale does not apply to its position, hence the factor: the default
        // offset of 64 pixels lifts it 0.64 units.
        view->transform()->SetLocalPosition({offset.x * unit, offset.y * unit, 0.0f});
        // The animation pops, turns and fades the object it sits on: a child, so that the world
        // canvas keeps its pixel-to-world scale.
        Engine::GameObject* content = ui.Object("View/Content");
        content->AddComponent<Engine::CanvasGroup>();
        controller->animator = content->AddComponent<Engine::Animator>(graph);
        const std::string in = "View/Content/";

        // This helper and the two after it capture by reference, which holds because they are
        // called only while this function runs; none is stored.
        auto picture = [&](const char* name, ProgressActionTypeFX type) {
            auto* fx = ui.Object(in + name)->AddComponent<TaskProgressAnimatorControllerFX>();
            fx->type = type;
            fx->animationType = TaskProgressFXAnimationType::MESSAGE;
            controller->fxActions.emplace_back(fx);
        };
        picture("MessageHeart", ProgressActionTypeFX::MESSAGE_HEART);
        picture("MessageLightning", ProgressActionTypeFX::MESSAGE_LIGHTNING);
        picture("MessageStar", ProgressActionTypeFX::MESSAGE_STAR);
        picture("MessageCompleted", ProgressActionTypeFX::MESSAGE_COMPLETED);
        picture("MessageDislike", ProgressActionTypeFX::MESSAGE_DISLIKE);
        picture("Curse", ProgressActionTypeFX::CURSE);

        // Like a picture, but with a text child: the element must contain one named Text, and the
        // effect also gets the padding and the tone of the message.
        auto bubble = [&](const char* name, ProgressActionTypeFX type, bool positive) {
            auto* fx = ui.Object(in + name)->AddComponent<TaskTextMessageFX>();
            fx->type = type;
            fx->animationType = TaskProgressFXAnimationType::MESSAGE;
            fx->textController = ui.Text(in + name + "/Text");
            fx->padding = padding;
            fx->isPositive = positive;
            controller->fxActions.emplace_back(fx);
        };
        bubble("ImpatientText", ProgressActionTypeFX::TEXT_MESSAGE_IMPATIENT, false);
        bubble("PositiveText", ProgressActionTypeFX::TEXT_MESSAGE_POSITIVE_REVIEW, true);

        // The prefix ends just before the digit: "Sprites/Reactions/EmojiHappy_" gives
        // EmojiHappy_0 to EmojiHappy_2, so a new set needs those three sprites.
        auto emoji = [&](const char* name, ProgressActionTypeFX type, const char* prefix) {
            Engine::GameObject* go = ui.Object(in + name);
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
        // The particles sit under the root and not in the canvas, so the sizes and speeds below
        // are in world units, untouched by `unit`.
        auto* ps = hearts->AddComponent<Engine::ParticleSystem>();
        // Keeps the hearts from bursting as soon as the object is made; they wait to be played.
        ps->playOnAwake = false;
        ps->looping = false;
        // The system's 0.4 seconds are shorter than a heart's life of 0.8 to 1.2, so hearts from
        // the burst at 0 can still be in the air after the duration has run out.
        ps->duration = 0.4f;
        ps->startLifetime = {0.8f, 1.2f};
        ps->startSpeed = {1.0f, 2.0f};
        ps->startSize = {0.7f, 1.0f};
        ps->gravity = {0.0f, 1.5f};
        ps->direction = 90.0f;
        ps->spread = 70.0f;
        ps->bursts = {Engine::ParticleSystem::Burst{0.0f, 8}};
        // Fades to the same white at alpha 0, so hearts thin out without a change of tint.
        ps->colorOverLifetime =
            Engine::Gradient(Engine::Color::white(), Engine::Color::white().WithAlpha(0.0f));
        ps->sprite = Engine::Resources::LoadSprite("Sprites/Reactions/Heart");
        // The canvas's order number is reused so that hearts and pictures stay together over the
        // marker, 60 against 40 by default.
        ps->SetSortingOrder(sorting);
        auto* heartFx = hearts->AddComponent<TaskProgressParticleControllerFX>();
        heartFx->type = ProgressActionTypeFX::HEART;
        controller->fxActions.emplace_back(heartFx);
    });
}

}  // namespace Scenes
