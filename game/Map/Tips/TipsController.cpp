/*
 * Runs one pooled tip from Init through a single tap to its return. The tap locks the tip, starts
 * the animation and publishes the click; the animation's end event then hands it back to the pool
 * given in Init.
 */
#include "game/Map/Tips/TipsController.h"

#include "engine/DI/Container.h"
#include "game/Core/Events/EventManager.h"
#include "game/Map/MapGameEvents.h"
#include "game/Map/Tips/TipsControllerPool.h"

namespace Olvan::Map::Tips {

void TipsController::Inject(DI::Container& container) {
    _eventManager = container.TryResolve<Core::Events::EventManager>();
}

void TipsController::Awake() {
    _animator = GetComponent<Engine::Animator>();
    if (Engine::Animator* animator = _animator.Get())
        animator->AddEventHandler(kAnimationEndEvent, this, [this] { OnAnimationEnd(); });
}

void TipsController::Init(TipsControllerPool* pool, const VO::TipsViewVO& data) {
    _pool = pool;
    _data = data;
    _locked = false;
    if (Engine::Animator* animator = _animator.Get())
        animator->SetTrigger(_reinitHash);
}

void TipsController::OnClick() {
    if (_locked)
        return;
    // Locked before the publish, so a second tap, even one made by a listener, is ignored until
    // Init unlocks the tip for its next use.
    _locked = true;
    if (Engine::Animator* animator = _animator.Get())
        animator->SetTrigger(_tapHash);
    Engine::Ref<TipsController> self(this);
    if (_eventManager)
        _eventManager->Publish(MapGameEvents::TIPS_CLICKED, this);
    // Without a tap animation nothing would ever send it home.
    if (self && !_animator)
        OnAnimationEnd();
}

void TipsController::OnAnimationEnd() {
    if (_pool)
        _pool->Despawn(this);
}

}  // namespace Olvan::Map::Tips
