#include "game/DI/Project/ProjectFactoryInstaller.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Scene.h"
#include "engine/DI/Container.h"
#include "engine/Resources/Resources.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "game/DI/ContentJson.h"
#include "game/DI/TemplateValues.h"
#include "game/Loading/View/SpinnerController.h"
#include "game/Loading/View/SpinnerFactory.h"
#include "game/Scenes/AnimatorGraphs.h"

namespace DI {

namespace {}  // namespace

void ProjectFactoryInstaller::InstallBindings(Container& container) const {
    container.BindFactory<::Core::SpinnerFactory>(spinner);
}

Engine::Template ProjectFactoryInstaller::SpinnerTemplate() {
    auto doc = LoadContentJson(kSpinnerValues);
    if (doc && !doc->is_object()) {
        TemplateValues(*doc, kSpinnerValues).Report("top level", "must be an object");
        doc.reset();
    }
    return SpinnerTemplate(doc.value_or(nlohmann::json::object()), kSpinnerValues);
}

Engine::Template ProjectFactoryInstaller::SpinnerTemplate(const nlohmann::json& values,
                                                          const std::string& source) {
    const TemplateValues v(values, source);
    // Read once: a broken value is reported once, not for every spinner made.
    auto controller = Scenes::AnimatorGraphs::ForTemplate(v, "animator", "Spinner");
    auto ringController = Scenes::AnimatorGraphs::ForTemplate(v, "ringAnimator", "SpinnerRing");
    const Engine::Vector2 size = v.Vec2("size", {240.0f, 240.0f});
    const std::string ringSprite = v.String("sprite", "Sprites/Loading/Spinner");
    const Engine::Color ringColor = v.Color("color", Engine::Color::white());
    const std::string label = v.String("label", "Loading...");
    const int labelSize = v.Int("labelSize", 44, 36, 200);
    const Engine::Color labelColor = v.Color("labelColor", Engine::Color::white());
    return Engine::Template(
        "Spinner",
        [=](Engine::GameObject& root, const nlohmann::json&) {
            root.AddComponent<Engine::CanvasGroup>()->blocksRaycasts = false;
            root.AddComponent<Engine::Animator>(controller);
            root.AddComponent<::Core::SpinnerController>();

            Engine::GameObject* ring =
                root.scene()->CreateGameObject<Engine::RectTransform>("Ring", root.transform());
            static_cast<Engine::RectTransform*>(ring->transform())->SetSizeDelta(size);
            auto* image = ring->AddComponent<Engine::Image>();
            image->sprite = ringSprite.empty() ? nullptr : Engine::Resources::LoadSprite(ringSprite);
            image->color = ringColor;
            image->raycastTarget = false;
            ring->AddComponent<Engine::Animator>(ringController);

            if (!label.empty()) {
                Engine::GameObject* text =
                    root.scene()->CreateGameObject<Engine::RectTransform>("Label", root.transform());
                auto* textRt = static_cast<Engine::RectTransform*>(text->transform());
                textRt->SetSizeDelta({600.0f, 80.0f});
                textRt->SetAnchoredPosition({0.0f, -size.y * 0.5f - 70.0f});
                auto* t = text->AddComponent<Engine::Text>();
                t->SetText(label);
                t->SetFontSize(labelSize);
                t->SetBold(true);
                t->color = labelColor;
                t->raycastTarget = false;
            }
        },
        values);
}

}  // namespace DI
