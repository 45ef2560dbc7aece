#pragma once

#include <memory>
#include <string>

#include "engine/Math/Vector2.h"
#include "engine/Render/Color.h"
#include "engine/UI/Text.h"

namespace Engine {
class Button;
class Image;
class RectTransform;
class Scene;
class Sprite;
class Transform;
}  // namespace Engine

namespace DI {

// Small helpers the front end's scene builders share to lay out interface elements on the
// 1080x1920 reference canvas.
class FrontEndUi {
  public:
    FrontEndUi() = delete;

    // The art direction's palette.
    static Engine::Color Primary() { return Engine::Color::FromHex("#2E86DE"); }
    static Engine::Color Success() { return Engine::Color::FromHex("#27AE60"); }
    static Engine::Color DarkText() { return Engine::Color::FromHex("#2D3436"); }
    static Engine::Color Greyed() { return Engine::Color::FromHex("#B2BEC3"); }

    // An element anchored at `anchor` of its parent, its centre at `position` from there.
    static Engine::RectTransform* Element(Engine::Scene& scene, const std::string& name,
                                          Engine::Transform* parent, Engine::Vector2 anchor,
                                          Engine::Vector2 position, Engine::Vector2 size);
    // An element filling its parent.
    static Engine::RectTransform* Fill(Engine::Scene& scene, const std::string& name,
                                       Engine::Transform* parent);

    // A sprite by path; empty paths give none (a plain colour).
    static std::shared_ptr<Engine::Sprite> Art(const std::string& path);
    static Engine::Image* AddImage(Engine::RectTransform* rt, const std::string& art, Engine::Color color,
                                   bool raycastTarget = false);
    static Engine::Text* AddText(Engine::RectTransform* rt, const std::string& value, int size, bool bold,
                                 Engine::Color color,
                                 Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter);
    // A rounded button with a bold label; the returned button has no listener yet.
    static Engine::Button* AddButton(Engine::Scene& scene, const std::string& name, Engine::Transform* parent,
                                     Engine::Vector2 anchor, Engine::Vector2 position, Engine::Vector2 size,
                                     const std::string& art, Engine::Color color, const std::string& label,
                                     int labelSize);
};

}  // namespace DI
