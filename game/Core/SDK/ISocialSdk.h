#pragma once

#include <functional>

namespace Core {

// What the game needs of a social-network SDK: whether it is ready, starting it, and telling it
// the app came to the front.
class ISocialSdk {
  public:
    using InitCallback = std::function<void()>;
    // Called with false when the SDK's own screens cover the game, true when they are gone.
    using HideCallback = std::function<void(bool isGameShown)>;

    virtual ~ISocialSdk() = default;

    virtual bool IsInitialized() const = 0;
    virtual void Init(InitCallback onInitComplete, HideCallback onHideUnity) = 0;
    virtual void ActivateApp() = 0;
};

}  // namespace Core
