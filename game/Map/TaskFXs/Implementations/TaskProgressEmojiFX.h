#pragma once

#include "engine/Core/Ref.h"
#include "game/Map/TaskFXs/Implementations/TaskProgressAnimatorControllerFX.h"

namespace Olvan::Core {
class Multisprite;
}

namespace Olvan::Map::Task {

// A customer's face popping up, picked at random from its pictures.
class TaskProgressEmojiFX : public TaskProgressAnimatorControllerFX {
  public:
    static constexpr const char* kUpdateSpriteEvent = "UpdateSprite";

    Engine::Ref<Core::Multisprite> multisprite;

    void Init(OnTryDespawn onEnd) override;
    void PlayAction() override;
    // Also hears the mid-animation event that switches the face.
    void SetAnimator(Engine::Animator* animator) override;
    // For animation events: another random face mid-animation.
    void UpdateSprite();
};

}  // namespace Olvan::Map::Task
