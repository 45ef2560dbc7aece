#include "engine/Core/Component.h"

namespace Engine {

// Placeholder until the routine scheduler lands.
void Component::StopAllRoutines() {}

}  // namespace Engine
