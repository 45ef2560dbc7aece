#pragma once

#include <vector>

#include "engine/Pools/Template.h"
#include "game/Core/Popup/PopupType.h"

namespace DI {

class Container;

// The popup factory with its root template, and one content per popup type.
class PopupsInstaller {
  public:
    struct PopupContent {
        Olvan::Core::Popup::PopupType type;
        Engine::Template content;  // its root (or a child) carries the AbstractPopupContent
    };

    // Each content is registered under its type's name; every request for it builds a new
    // one from its template. A second content for the same type is an installer mistake
    // (DI::BindError).
    static void Install(Container& container, const Engine::Template& popupRoot,
                        const std::vector<PopupContent>& popupContentList);
};

}  // namespace DI
