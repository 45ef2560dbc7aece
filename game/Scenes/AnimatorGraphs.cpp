/*
 * Turns JSON into shared, read-only animator graphs. ForTemplate tries the graph inside the
 * template's own values first and falls back to Load, which keeps good graphs in a cache by file;
 * both parse through FromJson, where problems are worded and logged. A null result means that no
 * usable graph was found.
 */
#include "game/Scenes/AnimatorGraphs.h"

#include <nlohmann/json.hpp>

#include "engine/Animation/AnimatorController.h"
#include "engine/Log/Log.h"
#include "engine/Resources/ContentProblems.h"
#include "game/Scenes/ContentCache.h"
#include "game/Scenes/ContentJson.h"
#include "game/Scenes/TemplateValues.h"

namespace Scenes {

std::shared_ptr<const Engine::AnimatorController> AnimatorGraphs::FromJson(const nlohmann::json& graph,
                                                                           const std::string& source,
                                                                           const std::string& prefix) {
    std::string error;
    if (auto controller = Engine::AnimatorController::FromJson(graph, &error)) {
        if (controller->name.empty())
            controller->name = source;
        return controller;
    }
    // The controller names the field first: "states[2].clip.length: expected ...".
    const size_t colon = error.find(": ");
    // With the prefix "animator." that example is reported under "animator.states[2].clip.length".
    // A message without ": " is kept whole and put under "(root)".
    const std::string field = colon == std::string::npos ? "(root)" : error.substr(0, colon);
    const std::string problem = colon == std::string::npos ? error : error.substr(colon + 2);
    Engine::ContentProblems problems(source);
    problems.Error(prefix + field, problem);
    problems.Log();
    return nullptr;
}

std::shared_ptr<const Engine::AnimatorController> AnimatorGraphs::Load(const std::string& name) {
    // Graphs are never changed once made, so every animator of a run may share one.
    static ContentCache<std::shared_ptr<const Engine::AnimatorController>> cache;
    const std::string file = kFolder + name + ".json";
    // The caller gets its own shared pointer, so a graph in use stays alive when an edited file
    // later replaces the cached one.
    if (const auto* kept = cache.Find(file))
        return *kept;
    auto doc = LoadContentJson(file);
    // A broken file is not kept: it is reported again at the next load, until it is mended.
    if (!doc)
        return nullptr;
    auto graph = FromJson(*doc, file);
    return graph ? cache.Keep(file, graph) : nullptr;
}

std::shared_ptr<const Engine::AnimatorController> AnimatorGraphs::ForTemplate(const TemplateValues& values,
                                                                              const std::string& field,
                                                                              const std::string& name) {
    // A broken graph of the template's own is logged and then passed over, so the template still
    // gets the shared one.
    if (values.Has(field))
        if (auto own = FromJson(values.json()[field], values.source(), field + "."))
            return own;
    return Load(name);
}

}  // namespace Scenes
