/*
 * Ties the play buttons to the consent toggle and opens the policy link. Awake subscribes to the
 * toggle and applies its present state; each later change goes to the buttons through the same
 * method.
 */
#include "game/Loading/View/PrivacyPolicy.h"

#include "engine/Platform/Application.h"
#include "engine/UI/Button.h"
#include "engine/UI/Toggle.h"

namespace Olvan::Loading {

// Set the buttons before Awake, which applies the first state to this list.
void PrivacyPolicy::SetButtons(const std::vector<Engine::Button*>& buttons) {
    _buttonList.assign(buttons.begin(), buttons.end());
}

void PrivacyPolicy::Awake() {
    Engine::Toggle* toggle = _toggle.Get();
    if (!toggle) {
        // Without a toggle there is no way to consent; the buttons stay locked.
        OnToggleValueChanged(false);
        return;
    }
    _listener = toggle->onValueChanged.AddListener([this](bool isOn) { OnToggleValueChanged(isOn); });
    // The listener hears only later changes, so the starting state is applied by hand.
    OnToggleValueChanged(toggle->isOn());
}

void PrivacyPolicy::OnDestroy() {
    if (Engine::Toggle* toggle = _toggle.Get())
        toggle->onValueChanged.RemoveListener(_listener);
}

void PrivacyPolicy::OnToggleValueChanged(bool isActive) {
    for (const auto& ref : _buttonList)
        if (Engine::Button* button = ref.Get())
            button->SetInteractable(isActive);
}

void PrivacyPolicy::OpenLink() {
    Engine::Application::OpenURL(_link);
}

}  // namespace Olvan::Loading
