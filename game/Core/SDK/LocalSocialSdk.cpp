/*
 * Finishes initialisation inside Init itself and keeps the hide callback for later requests.
 */
#include "game/Core/SDK/LocalSocialSdk.h"

#include <utility>

namespace Core {

void LocalSocialSdk::Init(InitCallback onInitComplete, HideCallback onHideUnity) {
    // Raised before the callback, which may ask IsInitialized at once.
    _initialized = true;
    _onHide = std::move(onHideUnity);
    if (onInitComplete)
        onInitComplete();
}

void LocalSocialSdk::RequestGameShown(bool isGameShown) {
    if (_onHide)
        _onHide(isGameShown);
}

}  // namespace Core
