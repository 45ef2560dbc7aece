/*
 * Polls a fixed table of keys each frame and publishes one event per key pressed, with the
 * district as its typed payload. The event manager comes from Inject; until then Update does
 * nothing.
 */
#include "game/Core/Camera/CameraZoomInputController.h"

#include "engine/DI/Container.h"
#include "engine/Input/Input.h"
#include "game/Core/Events/EventManager.h"
#include "game/Map/Districts/DistrictType.h"
#include "game/Map/MapGameEvents.h"

namespace Olvan::Core {

namespace {
using Map::Districts::DistrictType;
struct DebugKey {
    Engine::KeyCode key;
    DistrictType district;
};
constexpr DebugKey kKeys[] = {
    {Engine::KeyCode::F1, DistrictType::SECOND},
    {Engine::KeyCode::F2, DistrictType::THIRD},
    {Engine::KeyCode::F3, DistrictType::FOURTH},
};
}  // namespace

void CameraZoomInputController::Inject(DI::Container& container) {
    _eventManager = &container.Resolve<Events::EventManager>();
}

void CameraZoomInputController::Update() {
    if (!_eventManager)
        return;
    // The loop does not stop at the first hit, so two keys pressed in the same frame publish two
    // events, in table order.
    for (const DebugKey& k : kKeys)
        if (Engine::Input::GetKeyDown(k.key))
            _eventManager->Publish(Map::MapGameEvents::VIDEO_ADD_DISTRICT,
                                   Events::CustomEventArgs<DistrictType>(k.district), this);
}

}  // namespace Olvan::Core
