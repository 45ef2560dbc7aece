/*
 * Makes the two popup templates: each loads its layout up front and captures it in a function that
 * fills a given root object. That function builds the layout under the root, adds the popup
 * component and joins the buttons to it through Ref handles. The question popup also has an
 * animator whose "result" value cross-fades the asking part into the thank-you.
 */
#include "game/Scenes/PopupTemplates.h"

#include <nlohmann/json.hpp>

#include "engine/Animation/Animator.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "game/Core/Utils/GrayButtonComponent.h"
#include "game/Core/Utils/GrayImageComponent.h"
#include "game/Map/Popup/DistrictPricePopup.h"
#include "game/Map/Popup/QuestionPopup.h"
#include "game/Scenes/AnimatorGraphs.h"
#include "game/Scenes/Layout.h"
#include "game/Scenes/UiKit.h"

namespace Scenes {

namespace {

using Olvan::Core::Utils::GrayButtonComponent;
using Olvan::Core::Utils::GrayImageComponent;

// Stretches the root over its parent, and does nothing when the root has a plain transform, since
// only a RectTransform can be stretched.
void FillFrame(Engine::GameObject& root) {
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(root.transform()))
        rect->Stretch();
}

}  // namespace

Engine::Template PopupTemplates::DistrictPrice() {
    return DistrictPrice(Layout::Load("DistrictPricePopup"));
}

Engine::Template PopupTemplates::DistrictPrice(const Layout& layout) {
    // The layout is captured by copy, so the caller's object need not outlive this call.
    return Engine::Template("DistrictPricePopup", [layout](Engine::GameObject& root) {
        FillFrame(root);
        auto* popup = root.AddComponent<DistrictPricePopup>();
        Engine::Ref<DistrictPricePopup> ref(popup);
        const Layout::Built ui = layout.Build(*root.scene(), root.transform());

        Engine::GameObject* buy = ui.Object("BuyButton");
        Engine::Button* buyTap = UiKit::AddButton(buy);
        auto* buySound = buy->AddComponent<GrayButtonComponent>();
        Engine::Ref<GrayButtonComponent> sound(buySound);
        // The handlers hold Refs and ask for the object at each tap, so a tap that comes after a
        // component is gone does nothing instead of following a dangling pointer.
        buyTap->onClick.AddListener([ref, sound] {
            if (auto* s = sound.Get())
                s->PlaySFX();
            if (auto* p = ref.Get())
                p->OnBuyClicked();
        });
        UiKit::AddButton(ui.Object("CloseButton"))->onClick.AddListener([ref] {
            if (auto* p = ref.Get())
                p->OnExitButton();
        });
        popup->SetParts(buy->GetComponent<GrayImageComponent>(), ui.Text("PriceRow/Price"));
    });
}

Engine::Template PopupTemplates::Question() {
    return Question(Layout::Load("QuestionPopup"));
}

Engine::Template PopupTemplates::Question(const Layout& layout) {
    auto graph = AnimatorGraphs::Load("QuestionPopup");
    return Engine::Template("QuestionPopup", [layout, graph](Engine::GameObject& root) {
        FillFrame(root);
        const Layout::Built ui = layout.Build(*root.scene(), root.transform());
        auto* askingGroup = ui.Object("Asking")->AddComponent<Engine::CanvasGroup>();
        Engine::Button* giftTap = UiKit::AddButton(ui.Object("Asking/GiftButton"));
        // Outlined rather than grey: a grey button reads as one that cannot be pressed.
        Engine::Button* ignoreTap = UiKit::AddButton(ui.Object("Asking/IgnoreButton"));
        auto* resultGroup = ui.Object("Result")->AddComponent<Engine::CanvasGroup>();
        // The starting state matches result = 0, so the thank-you is hidden before the animator
        // first writes the value.
        resultGroup->alpha = 0.0f;
        resultGroup->blocksRaycasts = false;
        Engine::Button* closeTap = UiKit::AddButton(ui.Object("CloseButton"));

        auto* animator = root.AddComponent<Engine::Animator>(graph);
        Engine::Ref<Engine::CanvasGroup> askingRef(askingGroup), resultRef(resultGroup);
        // At t = 0.25 the asking part has alpha 0.75 and still takes taps, while the thank-you has
        // alpha 0.25. From t = 0.5 on the asking buttons stop answering, although they are still
        // half visible.
        animator->BindFloat("result", [askingRef, resultRef](float t) {
            if (auto* a = askingRef.Get()) {
                a->alpha = 1.0f - t;
                a->interactable = a->blocksRaycasts = t < 0.5f;
            }
            if (auto* r = resultRef.Get())
                r->alpha = t;
        });
        auto* popup = root.AddComponent<Olvan::Map::Popup::QuestionPopup>();
        Engine::Ref<Olvan::Map::Popup::QuestionPopup> ref(popup);
        giftTap->onClick.AddListener([ref] {
            if (auto* p = ref.Get())
                p->OnGiftButton();
        });
        // Closing counts as ignoring. The close button lies outside the Asking group, so the fade
        // above does not switch it off, and a tap on it during the thank-you calls OnIgnoreButton
        // too.
        for (Engine::Button* b : {ignoreTap, closeTap})
            b->onClick.AddListener([ref] {
                if (auto* p = ref.Get())
                    p->OnIgnoreButton();
            });
    });
}

}  // namespace Scenes
