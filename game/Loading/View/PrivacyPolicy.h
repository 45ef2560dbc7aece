#pragma once

#include <string>
#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"

namespace Engine {
class Button;
class Toggle;
}  // namespace Engine

namespace Olvan::Loading {

// The consent page: its play buttons work only while the consent toggle is on, and its link
// opens the policy in the browser.
class PrivacyPolicy : public Engine::Component {
  public:
    void SetButtons(const std::vector<Engine::Button*>& buttons);
    void SetToggle(Engine::Toggle* toggle) { _toggle = toggle; }
    void SetLink(std::string link) { _link = std::move(link); }
    const std::string& link() const { return _link; }

    void Awake() override;
    void OnDestroy() override;

    void OnToggleValueChanged(bool isActive);
    // Opens the policy address; anything but an http or https address is refused with a warning.
    void OpenLink();

  private:
    std::vector<Engine::Ref<Engine::Button>> _buttonList;
    Engine::Ref<Engine::Toggle> _toggle;
    std::string _link;
    int _listener = 0;
};

}  // namespace Olvan::Loading
