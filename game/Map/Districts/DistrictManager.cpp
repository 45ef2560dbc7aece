/*
 * Connects game events to the area and button managers below this component. A purchase first
 * fades the button; the end of that fade comes back through RaiseButtonDisappear and
 * OnButtonDisappearEnded, and only then is the area opened. The video event skips the button and
 * opens the area directly. Start has to find both managers before it subscribes and initialises,
 * because the handlers and Init work through those references.
 */
#include "game/Map/Districts/DistrictManager.h"

#include "engine/DI/Container.h"
#include "game/Configs/District/DistrictConfig.h"
#include "game/Core/Events/EventManager.h"
#include "game/Map/Districts/DistrictAreaManager.h"
#include "game/Map/Districts/DistrictButtonManager.h"
#include "game/Map/Districts/IDistrictPrice.h"
#include "game/Map/MapGameEvents.h"

namespace Olvan::Map::Districts {

void DistrictManager::Inject(DI::Container& container) {
    _districtConfig = container.TryResolve<Configs::DistrictConfig>();
    _eventManager = container.TryResolve<Core::Events::EventManager>();
}

void DistrictManager::Start() {
    _districtAreaManager = GetComponentInChildren<DistrictAreaManager>();
    _districtButtonManager = GetComponentInChildren<DistrictButtonManager>();
    EventSubscribe();
    Init();
}

void DistrictManager::OnDestroy() {
    // Nothing to undo when no event manager was resolved or Start never subscribed.
    if (!_eventManager || !_subscribed)
        return;
    _eventManager->Unsubscribe(MapGameEvents::ADD_DISTRICT, this, &DistrictManager::OnAddDistrict);
    _eventManager->Unsubscribe(MapGameEvents::SCORE_UPDATED, this, &DistrictManager::OnScoreUpdated);
    _eventManager->Unsubscribe(MapGameEvents::VIDEO_ADD_DISTRICT, this, &DistrictManager::OnVideoAddDistrict);
    _subscribed = false;
}

void DistrictManager::EventSubscribe() {
    // The flag keeps the handlers from being subscribed twice and tells OnDestroy whether there is
    // something to remove.
    if (_eventManager && !_subscribed) {
        _eventManager->Subscribe(MapGameEvents::ADD_DISTRICT, this, &DistrictManager::OnAddDistrict);
        _eventManager->Subscribe(MapGameEvents::SCORE_UPDATED, this, &DistrictManager::OnScoreUpdated);
        _eventManager->Subscribe(MapGameEvents::VIDEO_ADD_DISTRICT, this,
                                 &DistrictManager::OnVideoAddDistrict);
        _subscribed = true;
    }
    // The callback holds a Ref, so a call that arrives after this component is destroyed does
    // nothing.
    Engine::Ref<DistrictManager> self(this);
    _onButtonDisappear.push_back([self](DistrictType type) {
        if (self)
            self->OnButtonDisappearEnded(type);
    });
}

void DistrictManager::Init() {
    // Initial districts are opened here by the area manager itself, since their buttons are
    // removed without running the disappear callback.
    if (DistrictAreaManager* areas = _districtAreaManager.Get())
        areas->Init(_districtConfig);
    if (DistrictButtonManager* buttons = _districtButtonManager.Get()) {
        Engine::Ref<DistrictManager> self(this);
        // Each button's view ends up with a copy of this lambda and calls it with its own district
        // when its fade completes.
        buttons->Init(_districtConfig, [self](DistrictType type) {
            if (self)
                self->RaiseButtonDisappear(type);
        });
    }
}

void DistrictManager::RaiseButtonDisappear(DistrictType type) {
    // A copy: a callback may add another.
    const std::vector<OnButtonDisappear> callbacks = _onButtonDisappear;
    for (const OnButtonDisappear& callback : callbacks)
        if (callback)
            callback(type);
}

void DistrictManager::OnAddDistrict(Engine::Object* sender, Core::Events::EventArgs*) {
    // The district comes from the sender, not from the arguments, so whoever raises ADD_DISTRICT
    // must implement IDistrictPrice; another sender is ignored.
    auto* price = dynamic_cast<IDistrictPrice*>(sender);
    DistrictButtonManager* buttons = _districtButtonManager.Get();
    // Starts the button's fade only. The area opens later, in OnButtonDisappearEnded.
    if (price && buttons)
        buttons->OnAddDistrict(price->Type());
}

void DistrictManager::OnScoreUpdated(Engine::Object*, Core::Events::EventArgs*) {
    if (DistrictButtonManager* buttons = _districtButtonManager.Get())
        buttons->OnScoreUpdated();
}

void DistrictManager::OnVideoAddDistrict(Engine::Object*, Core::Events::CustomEventArgs<DistrictType>* args) {
    DistrictAreaManager* areas = _districtAreaManager.Get();
    // Here the district travels in the event's arguments, and its roads open in this same call.
    if (args && areas)
        areas->OnAddDistrict(args->Data);
}

void DistrictManager::OnButtonDisappearEnded(DistrictType type) {
    // Last step of a purchase: the roads become available and the cover starts its own fade, after
    // the button's.
    if (DistrictAreaManager* areas = _districtAreaManager.Get())
        areas->OnAddDistrict(type);
}

}  // namespace Olvan::Map::Districts
