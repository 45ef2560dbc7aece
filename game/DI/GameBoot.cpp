#include "game/DI/GameBoot.h"

#include "engine/Core/Runtime.h"

namespace DI {

void BootGame(Engine::Runtime&) {
    // Filled in as the scenes and their installers land.
}

}  // namespace DI
