#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace DI {
class Container;
}

namespace Engine {

class GameObject;
class Scene;
class Transform;

// A named recipe for an object hierarchy together with the values designers tuned on it
// (vehicle speed, effect colours ...). Factories and pools turn templates into scene objects.
//
//     Template marker("TaskMarker", [](GameObject& root) {
//         root.AddComponent<TaskController>();
//     }, content["taskMarker"]);
class Template {
  public:
    using Builder = std::function<void(GameObject& root)>;
    // A builder that also reads the template's designer values.
    using ValuesBuilder = std::function<void(GameObject& root, const nlohmann::json& values)>;

    struct Options {
        // Fills the new components instead of the target scene's container (a factory's own
        // container). Null: the scene's container, as for any new object.
        DI::Container* injector = nullptr;
        // False builds the hierarchy inactive: nothing wakes until it is first activated.
        bool active = true;
        // Runs after every component is injected and before any of them wakes.
        std::function<void(GameObject& root)> beforeWake;
    };

    Template() = default;
    Template(std::string name, Builder builder, nlohmann::json values = nlohmann::json::object());
    Template(std::string name, ValuesBuilder builder, nlohmann::json values = nlohmann::json::object());

    const std::string& name() const { return _name; }
    const nlohmann::json& values() const { return _values; }
    nlohmann::json& values() { return _values; }
    // False for a template nobody filled in (a missing designer reference).
    bool valid() const { return static_cast<bool>(_builder); }

    // Builds a new hierarchy whose root is named after the template, under `parent` (and then
    // in the parent's scene) or at the root of `scene`. Everything is built while waking is
    // held, then injected, then woken, so no component sees Awake before its services.
    // Answers null, with an error line, for an empty template or a builder that throws.
    GameObject* Instantiate(Scene& scene, Transform* parent = nullptr) const;
    GameObject* Instantiate(Scene& scene, Transform* parent, const Options& options) const;

  private:
    std::string _name;
    ValuesBuilder _builder;
    nlohmann::json _values = nlohmann::json::object();
};

}  // namespace Engine
