#pragma once

#include "engine/Core/Component.h"

namespace Engine {

// Fades and locks a whole UI subtree: alpha multiplies down through nested groups, and a
// group that is not interactable or does not block taps makes everything below it so too.
// ignoreParentGroups stops the walk upwards at this group.
class CanvasGroup : public Component {
  public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace Engine
