#pragma once

#include <functional>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "game/Loading/View/OpacityController.h"
#include "game/Loading/View/SpinnerController.h"

namespace Core {
class SpinnerFactory;
}  // namespace Core
namespace Engine {
class Transform;
}

namespace Olvan::Loading {

// What the loading screen shows: the spinner while the game loads, then (on the first start) the
// consent page fading in.
class LoadingSceneView : public Engine::Component {
  public:
    void SetSpinnerContainer(Engine::Transform* container) { _spinnerContainer = container; }
    void SetOpacityContent(OpacityController* content) { _opacityContent = content; }

    void Inject(DI::Container& container) override;

    void AddSpinner(bool animated);
    // Plays the spinner's exit; `action` runs once it has gone (at once when there is no spinner).
    void RemoveSpinner(std::function<void()> action);
    void AddContent();

    ::Core::SpinnerController* spinner() const { return _spinnerController.Get(); }

  private:
    Engine::Ref<Engine::Transform> _spinnerContainer;
    Engine::Ref<OpacityController> _opacityContent;
    ::Core::SpinnerFactory* _spinnerFactory = nullptr;
    Engine::Ref<::Core::SpinnerController> _spinnerController;
};

}  // namespace Olvan::Loading
