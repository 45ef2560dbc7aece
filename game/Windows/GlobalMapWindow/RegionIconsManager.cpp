/*
 * Gathers the icons under its object in Awake; SetIcon takes a state and leaves them unchanged.
 */
#include "game/Windows/GlobalMapWindow/RegionIconsManager.h"

#include "engine/Core/GameObject.h"

namespace Olvan::Windows {

void RegionIconsManager::Awake() {
    for (RegionIcon* icon : GetComponentsInChildren<RegionIcon>())
        _iconsControllers.emplace_back(icon);
}

void RegionIconsManager::SetIcon(RegionState) {}

}  // namespace Olvan::Windows
