/*
 * Turns an open-window event into a cloud transition and swaps the windows once that transition
 * reports completion. OnWindowOpen only records the requested type and starts the cover;
 * OnAnimationFinished applies the type and starts the opening. Awake relies on Inject having
 * supplied the event manager and the clouds, and OnDestroy undoes both subscriptions.
 */
#include "game/Core/Window/WindowManager.h"

#include "engine/Core/GameObject.h"
#include "engine/DI/Container.h"
#include "game/Core/Events/EventManager.h"
#include "game/Map/GlobalAnimations/CloudTransitionAnimation.h"
#include "game/Map/MapGameEvents.h"

namespace Olvan::Core::Window {

using Map::GlobalAnimations::CloudTransitionAnimation;

void WindowManager::Inject(DI::Container& container) {
    _eventManager = &container.Resolve<Events::EventManager>();
    _windowCloudAnimation = &container.Resolve<CloudTransitionAnimation>();
}

void WindowManager::Awake() {
    _activeWindow = _initType;
    InitList();
    if (_eventManager)
        _eventManager->Subscribe(Map::MapGameEvents::OPEN_WINDOW, this, &WindowManager::OnWindowOpen);
    if (CloudTransitionAnimation* clouds = _windowCloudAnimation.Get())
        _transitionListener =
            clouds->OnCloudTransitionComplete.AddListener([this] { OnAnimationFinished(); });
}

void WindowManager::OnDestroy() {
    if (_eventManager)
        _eventManager->Unsubscribe(Map::MapGameEvents::OPEN_WINDOW, this, &WindowManager::OnWindowOpen);
    // The id kept from Awake names the listener to remove, since a lambda cannot be compared.
    if (CloudTransitionAnimation* clouds = _windowCloudAnimation.Get())
        clouds->OnCloudTransitionComplete.RemoveListener(_transitionListener);
}

void WindowManager::InitList() {
    for (WindowController* window : GetComponentsInChildren<WindowController>()) {
        _windows.emplace_back(window);
        // The first window appears at once, without a cloud transition.
        window->SetIsActive(window->Type() == _initType);
    }
}

void WindowManager::OnWindowOpen(Engine::Object*, Events::CustomEventArgs<WindowType>* args) {
    if (!args)
        return;
    // A second request before the cover closes replaces the first, so the latest type wins.
    _activeWindow = args->Data;
    if (CloudTransitionAnimation* clouds = _windowCloudAnimation.Get())
        clouds->Play(true);
}

void WindowManager::OnAnimationFinished() {
    for (const auto& ref : _windows)
        if (WindowController* window = ref.Get())
            window->SetIsActive(window->Type() == _activeWindow);
    if (CloudTransitionAnimation* clouds = _windowCloudAnimation.Get())
        clouds->Play(false);
}

}  // namespace Olvan::Core::Window
