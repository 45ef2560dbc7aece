/*
 * Shows popups as children of this object and sends the Escape key to the topmost one that is
 * open.
 */
#include "game/Core/Popup/PopupManager.h"

#include "engine/Core/GameObject.h"
#include "engine/DI/Container.h"
#include "engine/Input/Input.h"
#include "game/Core/Popup/AbstractPopupContent.h"

namespace Olvan::Core::Popup {

void PopupManager::Inject(DI::Container& container) {
    _popupFactory = &container.Resolve<PopupFactory>();
}

PopupRoot* PopupManager::ShowPopup(PopupType type, std::any payload) {
    if (!_popupFactory)
        return nullptr;
    // Parenting to this transform is what lets CloseTopPopup find the popup among the children.
    return _popupFactory->Create(transform(), type, std::move(payload));
}

void PopupManager::Update() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Escape))
        CloseTopPopup();
}

bool PopupManager::CloseTopPopup() {
    // Later popups are later children, drawn on top.
    for (int i = transform()->childCount() - 1; i >= 0; --i) {
        Engine::GameObject* go = transform()->GetChild(i)->gameObject();
        auto* root = go->GetComponent<PopupRoot>();
        // A closing popup is passed over: if child 2 is closing, the request goes to child 1.
        if (!root || root->IsClosing() || go->IsDestroyed() || !go->activeInHierarchy())
            continue;
        // The content goes first because it may override what the back button does.
        if (auto* content = go->GetComponentInChildren<AbstractPopupContent>())
            content->OnBackButton();
        else
            root->ClosePopup();
        return true;
    }
    return false;
}

}  // namespace Olvan::Core::Popup
