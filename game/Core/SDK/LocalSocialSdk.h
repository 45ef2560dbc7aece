#pragma once

#include "game/Core/SDK/ISocialSdk.h"

namespace Core {

// Our own stand-in for the social network: it starts at once on the device and sends nothing
// anywhere. It never covers the game, so the hide callback is kept only for RequestGameShown.
class LocalSocialSdk : public ISocialSdk {
  public:
    bool IsInitialized() const override { return _initialized; }
    void Init(InitCallback onInitComplete, HideCallback onHideUnity) override;
    void ActivateApp() override { ++_activations; }

    int activations() const { return _activations; }
    // Passes a show or hide request to the game, as a real SDK's overlay would.
    void RequestGameShown(bool isGameShown);

  private:
    bool _initialized = false;
    int _activations = 0;
    HideCallback _onHide;
};

}  // namespace Core
