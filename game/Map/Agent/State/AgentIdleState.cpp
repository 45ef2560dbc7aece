/*
 * Shows the standing animation and hides the parcel on entry.
 */
#include "game/Map/Agent/State/AgentIdleState.h"

namespace Olvan::Map::Agent {

void AgentIdleState::EnterState() {
    PlayAwaitAnimation();
    ShowItem(false);
}

}  // namespace Olvan::Map::Agent
