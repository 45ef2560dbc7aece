/*
 * Builds the loading spinner's template: both animator graphs are chosen once, and a function then
 * equips each root with a canvas group, animator, controller and the laid-out ring.
 */
#include "game/Scenes/SpinnerTemplate.h"

#include <nlohmann/json.hpp>

#include "engine/Animation/Animator.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Scene.h"
#include "engine/UI/CanvasGroup.h"
#include "game/Loading/View/SpinnerController.h"
#include "game/Scenes/AnimatorGraphs.h"
#include "game/Scenes/Layout.h"
#include "game/Scenes/TemplateValues.h"

namespace Scenes {

Engine::Template SpinnerTemplate::Make() {
    // An empty object holds no animator entries, so the graphs named Spinner and SpinnerRing are
    // used.
    return Make(nlohmann::json::object(), "Templates/Spinner.json", Layout::Load("Spinner"));
}

Engine::Template SpinnerTemplate::Make(const nlohmann::json& values, const std::string& source,
                                       const Layout& layout) {
    const TemplateValues v(values, source);
    // Read once: a broken value is reported once, not for every spinner made.
    auto controller = AnimatorGraphs::ForTemplate(v, "animator", "Spinner");
    auto ringController = AnimatorGraphs::ForTemplate(v, "ringAnimator", "SpinnerRing");
    return Engine::Template(
        "Spinner",
        [=](Engine::GameObject& root, const nlohmann::json&) {
            // Keeps the spinner from catching taps meant for what lies under it.
            root.AddComponent<Engine::CanvasGroup>()->blocksRaycasts = false;
            root.AddComponent<Engine::Animator>(controller);
            root.AddComponent<::Core::SpinnerController>();
            const Layout::Built ui = layout.Build(*root.scene(), root.transform());
            // The ring has its own animator beside the root's, so the two graphs run
            // independently.
            ui.Object("Ring")->AddComponent<Engine::Animator>(ringController);
        },
        values);
}

}  // namespace Scenes
