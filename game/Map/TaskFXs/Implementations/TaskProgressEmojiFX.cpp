/*
 * Adds random faces to the animated reaction: one is drawn as play starts, and another whenever
 * the mid-animation event arrives while this reaction is showing.
 */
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

void TaskProgressEmojiFX::SetAnimator(Engine::Animator* animator) {
    // The base call goes first because it removes this object's handlers from the previous
    // animator; run after the lines below, it could take the new face handler away too when the
    // same animator is set again.
    TaskProgressAnimatorControllerFX::SetAnimator(animator);
    if (animator)
        // The animator is shared by the object's reactions: only the face showing switches.
        animator->AddEventHandler(kUpdateSpriteEvent, this, [this] {
            if (playing())
                UpdateSprite();
        });
}

void TaskProgressEmojiFX::UpdateSprite() {
    if (Core::Multisprite* m = multisprite.Get())
        m->SelectRandom();
}

}  // namespace Olvan::Map::Task
