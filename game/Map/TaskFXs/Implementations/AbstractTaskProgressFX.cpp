#include "game/Map/TaskFXs/Implementations/AbstractTaskProgressFX.h"

namespace Olvan::Map::Task {

void AbstractTaskProgressFX::Init(OnTryDespawn onEnd) {
    ActionEndEvent = std::move(onEnd);
}

void AbstractTaskProgressFX::OnActionEnd() {
    if (ActionEndEvent) {
        // A copy: returning to the pool may re-initialise this very effect.
        OnTryDespawn end = ActionEndEvent;
        end();
    }
}

}  // namespace Olvan::Map::Task
