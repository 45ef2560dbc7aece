/*
 * Swaps the loading screen between spinner and content. AddSpinner hides the content and creates
 * one spinner; RemoveSpinner starts its exit and passes the caller's action on to its deletion
 * signal, and AddContent fades the content in.
 */
#include "game/Loading/View/LoadingSceneView.h"

#include "engine/Core/Transform.h"
#include "engine/DI/Container.h"
#include "game/Loading/View/OpacityController.h"
#include "game/Loading/View/SpinnerController.h"
#include "game/Loading/View/SpinnerFactory.h"

namespace Olvan::Loading {

void LoadingSceneView::Inject(DI::Container& container) {
    _spinnerFactory = &container.Resolve<::Core::SpinnerFactory>();
}

void LoadingSceneView::AddSpinner(bool animated) {
    // A spinner that still exists is kept, so repeated calls never stack two.
    if (_spinnerController)
        return;
    if (OpacityController* content = _opacityContent.Get())
        content->SetOpacity(false, animated);
    if (_spinnerFactory)
        _spinnerController = _spinnerFactory->Create(_spinnerContainer.Get(), animated);
}

void LoadingSceneView::RemoveSpinner(std::function<void()> action) {
    ::Core::SpinnerController* spinner = _spinnerController.Get();
    if (!spinner) {
        if (action)
            action();
        return;
    }
    // Listen before starting the exit: a spinner without an animator controller fires the signal
    // inside ProcessExit, and a later listener would miss it.
    if (action)
        spinner->spinnerDeleted.AddListener(std::move(action));
    spinner->ProcessExit();
}

void LoadingSceneView::AddContent() {
    if (OpacityController* content = _opacityContent.Get())
        content->AnimateOpacity(content->visible());
}

}  // namespace Olvan::Loading
