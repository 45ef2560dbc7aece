#pragma once

#include "engine/Core/Component.h"

namespace Core {

class ISocialSdk;

// Starts the social-network SDK when the loading scene opens and tells it the app is active.
// While the SDK's screens cover the game, game time stands still.
class SocialSDKInitializer : public Engine::Component {
  public:
    void Inject(DI::Container& container) override;
    void Awake() override;

    void InitCallback();
    void OnHideUnity(bool isGameShown);

  private:
    ISocialSdk* _sdk = nullptr;
};

}  // namespace Core
