#pragma once

#include <cstdint>

#include "engine/Core/Ref.h"
#include "engine/UI/Text.h"
#include "game/Map/TaskFXs/Implementations/TaskProgressAnimatorControllerFX.h"

namespace DI {
class Container;
}

namespace Olvan::Map::Configs {
class ProgressMessageDictionary;
}

namespace Olvan::Map::Task {

// A speech bubble with a random line from the customer: impatient or pleased. The bubble
// grows to fit the line.
class TaskTextMessageFX : public TaskProgressAnimatorControllerFX {
  public:
    Engine::Ref<Engine::Text> textController;
    int32_t padding = 20;
    bool isPositive = false;

    void Inject(DI::Container& container) override;
    void SetConfig(const Configs::ProgressMessageDictionary* config) { _config = config; }

    void PlayAction() override;
    void UpdateText();

  private:
    const Configs::ProgressMessageDictionary* _config = nullptr;
};

}  // namespace Olvan::Map::Task
