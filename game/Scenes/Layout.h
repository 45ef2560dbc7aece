#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Math/Vector2.h"
#include "engine/Render/Color.h"
#include "engine/UI/Text.h"

namespace Engine {
class GameObject;
class Image;
class RectTransform;
class Scene;
class Text;
class Transform;
}  // namespace Engine

namespace Scenes {

class Palette;

// The placement and look of a scene's interface elements, from content/Layouts/<Name>.json:
// a tree of elements, each with its name, anchors, pivot, size, position, and optionally an
// image (sprite, colour) and a text (value, size, colour, alignment). The code that assembles
// the scene adds the behaviour (buttons, controllers) to the elements it finds by path, so a
// designer moves or recolours anything without a rebuild and the code never names a pixel.
//
// Every field is checked as it is read; a wrong one is reported as
// "Layouts/<Name>.json: elements[3].size: problem" and its default used, so a typo shows on
// screen instead of stopping the game. "prototypes" holds elements made once per item of a
// list (a region on the world map, a button per district).
class Layout {
  public:
    static constexpr const char* kFolder = "Layouts/";

    struct ImageSpec {
        std::string sprite;
        Engine::Color color = Engine::Color::white();
        bool raycastTarget = false;
        bool preserveAspect = false;
        bool filled = false;  // a radial fill from the top (progress rings)
        // The look while its button cannot be pressed (GrayImageComponent); `sprite` when only
        // `greyable` is set.
        bool greyable = false;
        std::string greyedSprite;
    };
    struct TextSpec {
        std::string value;
        int size = 40;
        bool bold = false;
        Engine::Color color = Engine::Color::white();
        Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter;
        bool wrap = false;
        std::optional<std::pair<Engine::Color, float>> outline;
        std::optional<std::pair<int, int>> bestFit;
        bool raycastTarget = false;
    };
    struct Element {
        std::string name;
        bool stretch = false;
        Engine::Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
        Engine::Vector2 size{0.0f, 0.0f}, position{0.0f, 0.0f};
        bool active = true;
        std::optional<ImageSpec> image;
        std::optional<TextSpec> text;
        std::vector<Element> children;
    };

    // What one Build made, by path from the built root ("Card/PlayButton").
    class Built {
      public:
        // The element at the path. A path the layout lacks is reported (the scene needs it)
        // and answered with an empty element made on the spot, so the scene still assembles.
        Engine::RectTransform* operator[](const std::string& path) const;
        Engine::GameObject* Object(const std::string& path) const;
        Engine::Image* Image(const std::string& path) const;
        Engine::Text* Text(const std::string& path) const;
        bool Has(const std::string& path) const { return _made.count(path) != 0; }

      private:
        friend class Layout;
        std::string _source;
        Engine::Scene* _scene = nullptr;
        Engine::Transform* _parent = nullptr;
        mutable std::map<std::string, Engine::RectTransform*, std::less<>> _made;
    };

    // content/Layouts/<name>.json; a file that cannot be read is reported and gives an empty
    // layout (every element the scene asks for is then reported missing).
    static Layout Load(const std::string& name);
    static Layout Load(const std::string& name, const Palette& palette);
    // From given values (tests, tools); `source` names them in error lines.
    static Layout Parse(const nlohmann::json& doc, const std::string& source, const Palette& palette);

    const std::string& source() const { return _source; }
    const std::vector<Element>& elements() const { return _elements; }
    // The element at a path of the top-level tree, or null.
    const Element* Find(const std::string& path) const;

    // Makes every top-level element (and its children, in file order) under `parent`.
    Built Build(Engine::Scene& scene, Engine::Transform* parent) const;
    // Makes one prototype under `parent`, named `name` (the prototype's own name when empty);
    // paths in the answer start below it, "" being the prototype's root.
    Built BuildPrototype(const std::string& prototype, Engine::Scene& scene, Engine::Transform* parent,
                         const std::string& name = {}) const;
    // Gives an object made elsewhere (a template's root) the placement and look of the
    // prototype's root, and makes its children under it; "" in the answer is the object.
    Built ApplyPrototype(const std::string& prototype, Engine::GameObject& root) const;

  private:
    const Element* Prototype(const std::string& name) const;

    std::string _source;
    bool _clean = false;  // read without a problem
    std::vector<Element> _elements;
    std::map<std::string, Element, std::less<>> _prototypes;
};

}  // namespace Scenes
