#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Engine {
class AnimatorController;
}
namespace Scenes {

class TemplateValues;

// The animator graphs of the scenes and templates, one file each in content/Animators, so a
// designer retimes a pop-in or adds a state without a rebuild. A missing or broken graph is
// reported as "Animators/<Name>.json: field: problem" and gives no graph: the object then
// stands still in its resting look instead of stopping the game.
class AnimatorGraphs {
  public:
    AnimatorGraphs() = delete;

    static constexpr const char* kFolder = "Animators/";

    // content/Animators/<name>.json
    static std::shared_ptr<const Engine::AnimatorController> Load(const std::string& name);
    // A graph already read; problems are reported under `source` (and `prefix`, the field the
    // graph sits in).
    static std::shared_ptr<const Engine::AnimatorController> FromJson(const nlohmann::json& graph,
                                                                      const std::string& source,
                                                                      const std::string& prefix = {});
    // A template's graph: the object in its own `field` when it has one (a designer trying a
    // variant for one template), otherwise content/Animators/<name>.json.
    static std::shared_ptr<const Engine::AnimatorController> ForTemplate(const TemplateValues& values,
                                                                         const std::string& field,
                                                                         const std::string& name);
};

}  // namespace Scenes
