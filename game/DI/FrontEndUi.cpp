/*
 * Builds interface elements as scene objects and dresses them with images, texts and buttons.
 * Element and Fill make the bare rectangle, AddImage and AddText attach a component to a rectangle
 * that already exists, and AddButton combines these steps. The helpers keep no state of their own.
 */
#include "game/DI/FrontEndUi.h"

#include "engine/Core/GameObject.h"
#include "engine/Core/Scene.h"
#include "engine/Resources/Resources.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"

namespace DI {

// Both anchors take the same point, so the size does not follow the parent's, and the middle pivot
// makes the position that of the centre. With anchor {0.5, 1}, position {0, -310} and height 90,
// the element spans 265 to 355 units below the parent's top edge.
Engine::RectTransform* FrontEndUi::Element(Engine::Scene& scene, const std::string& name,
                                           Engine::Transform* parent, Engine::Vector2 anchor,
                                           Engine::Vector2 position, Engine::Vector2 size) {
    Engine::GameObject* go = scene.CreateGameObject<Engine::RectTransform>(name, parent);
    // The cast relies on the template argument above, which asks for a RectTransform as the
    // object's transform.
    auto* rt = static_cast<Engine::RectTransform*>(go->transform());
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

Engine::RectTransform* FrontEndUi::Fill(Engine::Scene& scene, const std::string& name,
                                        Engine::Transform* parent) {
    Engine::GameObject* go = scene.CreateGameObject<Engine::RectTransform>(name, parent);
    auto* rt = static_cast<Engine::RectTransform*>(go->transform());
    rt->Stretch();
    return rt;
}

std::shared_ptr<Engine::Sprite> FrontEndUi::Art(const std::string& path) {
    return path.empty() ? nullptr : Engine::Resources::LoadSprite(path);
}

Engine::Image* FrontEndUi::AddImage(Engine::RectTransform* rt, const std::string& art, Engine::Color color,
                                    bool raycastTarget) {
    auto* image = rt->gameObject()->AddComponent<Engine::Image>();
    image->sprite = Art(art);
    image->color = color;
    image->raycastTarget = raycastTarget;
    return image;
}

Engine::Text* FrontEndUi::AddText(Engine::RectTransform* rt, const std::string& value, int size, bool bold,
                                  Engine::Color color, Engine::TextAnchor alignment) {
    auto* text = rt->gameObject()->AddComponent<Engine::Text>();
    text->SetText(value);
    text->SetFontSize(size);
    text->SetBold(bold);
    text->color = color;
    text->alignment = alignment;
    // A text is not a raycast target, so a tap on a label is left to the image behind it;
    // AddButton makes that image a target.
    text->raycastTarget = false;
    return text;
}

Engine::Button* FrontEndUi::AddButton(Engine::Scene& scene, const std::string& name,
                                      Engine::Transform* parent, Engine::Vector2 anchor,
                                      Engine::Vector2 position, Engine::Vector2 size, const std::string& art,
                                      Engine::Color color, const std::string& label, int labelSize) {
    Engine::RectTransform* rt = Element(scene, name, parent, anchor, position, size);
    AddImage(rt, art, color, true);
    auto* button = rt->gameObject()->AddComponent<Engine::Button>();
    // The label is a child that fills the button, so its text is centred on the button whatever
    // size is asked for.
    Engine::RectTransform* labelRt = Fill(scene, "Label", rt);
    AddText(labelRt, label, labelSize, true, Engine::Color::white())
        ->SetOutline(true, Engine::Color(0, 0, 0, 0.25f), 3.0f);
    return button;
}

}  // namespace DI
