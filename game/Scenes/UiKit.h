#pragma once

#include <memory>
#include <string>

#include "engine/Math/Vector2.h"
#include "engine/Render/Color.h"
#include "engine/UI/Text.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Scene;
class Sprite;
class Transform;
}  // namespace Engine

namespace Scenes {

// The one set of helpers every scene, template and tool builds its interface elements with, on
// the 1080x1920 reference canvas. Layout files go through the same calls (Layout::Build), so an
// element placed by hand and one placed from content come out the same.
class UiKit {
  public:
    UiKit() = delete;

    // UI objects are made with a RectTransform, so the cast cannot miss.
    static Engine::RectTransform* Rect(Engine::GameObject* go);

    // An element anchored at `anchor` of its parent, its centre at `position` from there.
    static Engine::RectTransform* Element(Engine::Scene& scene, const std::string& name,
                                          Engine::Transform* parent, Engine::Vector2 anchor,
                                          Engine::Vector2 position, Engine::Vector2 size);
    // An element filling its parent.
    static Engine::RectTransform* Fill(Engine::Scene& scene, const std::string& name,
                                       Engine::Transform* parent);

    // A sprite by path; empty paths give none (a plain colour).
    static std::shared_ptr<Engine::Sprite> Art(const std::string& path);

    struct ImageLook {
        Engine::Color color = Engine::Color::white();
        bool raycastTarget = false;
        bool preserveAspect = false;
    };
    static Engine::Image* AddImage(Engine::GameObject* go, const std::string& art, const ImageLook& look);
    static Engine::Image* AddImage(Engine::RectTransform* rt, const std::string& art, Engine::Color color,
                                   bool raycastTarget = false);

    // A button on an element laid out already, its face darkening a little while pressed.
    static Engine::Button* AddButton(Engine::GameObject* go);

    static Engine::Text* AddText(Engine::GameObject* go, const std::string& value, int size, bool bold,
                                 Engine::Color color,
                                 Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter);
    static Engine::Text* AddText(Engine::RectTransform* rt, const std::string& value, int size, bool bold,
                                 Engine::Color color,
                                 Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter);
};

}  // namespace Scenes
