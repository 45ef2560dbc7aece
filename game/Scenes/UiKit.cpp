/*
 * Creates UI objects in a scene and attaches images, buttons and text to them. Element and Fill
 * make the object and return its RectTransform; the overloads of AddImage and AddText that take
 * one step to its game object and forward to the GameObject versions, so each component's settings
 * are made in one place.
 */
#include "game/Scenes/UiKit.h"

#include "engine/Core/GameObject.h"
#include "engine/Core/Scene.h"
#include "engine/Resources/Resources.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"

namespace Scenes {

// The cast is unchecked: `go` must have been created with a RectTransform, since a plain Transform
// here would be undefined behaviour.
Engine::RectTransform* UiKit::Rect(Engine::GameObject* go) {
    return static_cast<Engine::RectTransform*>(go->transform());
}

Engine::RectTransform* UiKit::Element(Engine::Scene& scene, const std::string& name,
                                      Engine::Transform* parent, Engine::Vector2 anchor,
                                      Engine::Vector2 position, Engine::Vector2 size) {
    Engine::RectTransform* rt = Rect(scene.CreateGameObject<Engine::RectTransform>(name, parent));
    // Both anchors sit on one point, so the element does not stretch with its parent and the size
    // delta is its whole size.
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

Engine::RectTransform* UiKit::Fill(Engine::Scene& scene, const std::string& name, Engine::Transform* parent) {
    Engine::RectTransform* rt = Rect(scene.CreateGameObject<Engine::RectTransform>(name, parent));
    rt->Stretch();
    return rt;
}

std::shared_ptr<Engine::Sprite> UiKit::Art(const std::string& path) {
    return path.empty() ? nullptr : Engine::Resources::LoadSprite(path);
}

// With an empty `art` the image has no sprite and shows as a plain area of `look.color`.
Engine::Image* UiKit::AddImage(Engine::GameObject* go, const std::string& art, const ImageLook& look) {
    auto* image = go->AddComponent<Engine::Image>();
    image->sprite = Art(art);
    image->color = look.color;
    image->raycastTarget = look.raycastTarget;
    image->preserveAspect = look.preserveAspect;
    return image;
}

Engine::Image* UiKit::AddImage(Engine::RectTransform* rt, const std::string& art, Engine::Color color,
                               bool raycastTarget) {
    // Aspect is not preserved through this overload; use the ImageLook version when it should be.
    return AddImage(rt->gameObject(), art, ImageLook{color, raycastTarget, false});
}

Engine::Button* UiKit::AddButton(Engine::GameObject* go) {
    auto* button = go->AddComponent<Engine::Button>();
    // 225 of 255 is about 0.88 in each channel, an even grey, so the face darkens without a shift
    // in hue.
    button->colors.pressedColor = Engine::Color::FromBytes(225, 225, 225);
    return button;
}

Engine::Text* UiKit::AddText(Engine::GameObject* go, const std::string& value, int size, bool bold,
                             Engine::Color color, Engine::TextAnchor alignment) {
    auto* text = go->AddComponent<Engine::Text>();
    text->SetText(value);
    text->SetFontSize(size);
    text->SetBold(bold);
    text->color = color;
    text->alignment = alignment;
    // Text takes no pointer hits, so a label lying over a button does not catch its clicks.
    text->raycastTarget = false;
    return text;
}

Engine::Text* UiKit::AddText(Engine::RectTransform* rt, const std::string& value, int size, bool bold,
                             Engine::Color color, Engine::TextAnchor alignment) {
    return AddText(rt->gameObject(), value, size, bold, color, alignment);
}

}  // namespace Scenes
