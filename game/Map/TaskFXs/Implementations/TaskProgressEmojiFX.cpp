#include "game/Map/TaskFXs/Implementations/TaskProgressEmojiFX.h"

#include "game/Core/Multisprite.h"

namespace Olvan::Map::Task {

void TaskProgressEmojiFX::Init(OnTryDespawn onEnd) {
    TaskProgressAnimatorControllerFX::Init(std::move(onEnd));
}

void TaskProgressEmojiFX::PlayAction() {
    TaskProgressAnimatorControllerFX::PlayAction();
    UpdateSprite();
}

void TaskProgressEmojiFX::UpdateSprite() {
    if (Core::Multisprite* m = multisprite.Get())
        m->SelectRandom();
}

}  // namespace Olvan::Map::Task
