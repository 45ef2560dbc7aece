/*
 * Brings up the social SDK in Awake, so Inject has to supply it first. An SDK that is already
 * initialised is only activated; otherwise Init is started, and InitCallback activates it if it
 * reports ready or logs a warning if not.
 */
#include "game/Core/SDK/SocialSDKInitializer.h"

#include "engine/Core/Ref.h"
#include "engine/Core/Time.h"
#include "engine/DI/Container.h"
#include "engine/Log/Log.h"
#include "game/Core/SDK/ISocialSdk.h"

namespace Core {

void SocialSDKInitializer::Inject(DI::Container& container) {
    _sdk = container.TryResolve<ISocialSdk>();
}

void SocialSDKInitializer::Awake() {
    if (!_sdk) {
        InitCallback();
        return;
    }
    if (_sdk->IsInitialized()) {
        _sdk->ActivateApp();
        return;
    }
    // The SDK may call back after this scene has gone.
    Engine::Ref<SocialSDKInitializer> self(this);
    // The hide callback captures nothing, so it can run after this component has gone.
    _sdk->Init(
        [self] {
            if (SocialSDKInitializer* s = self.Get())
                s->InitCallback();
        },
        [](bool isGameShown) { Engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); });
}

void SocialSDKInitializer::InitCallback() {
    if (_sdk && _sdk->IsInitialized())
        _sdk->ActivateApp();
    else
        Engine::Log::Warning("Failed to Initialize the Facebook SDK");
}

void SocialSDKInitializer::OnHideUnity(bool isGameShown) {
    Engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

}  // namespace Core
