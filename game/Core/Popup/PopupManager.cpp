#include "game/Core/Popup/PopupManager.h"

#include "engine/DI/Container.h"

namespace Olvan::Core::Popup {

void PopupManager::Inject(DI::Container& container) {
    _popupFactory = &container.Resolve<PopupFactory>();
}

PopupRoot* PopupManager::ShowPopup(PopupType type, std::any payload) {
    if (!_popupFactory)
        return nullptr;
    return _popupFactory->Create(transform(), type, std::move(payload));
}

}  // namespace Olvan::Core::Popup
