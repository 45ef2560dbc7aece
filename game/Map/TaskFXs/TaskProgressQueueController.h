#pragma once

#include <deque>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "game/Configs/ProgressActionFX/ProgressActionList.h"
#include "game/Map/TaskFXs/VO/TaskProgressFXVO.h"

namespace Olvan::Map::Task {

class TaskProgressFXSpawner;

// The reactions of one customer: drawn once when the marker is made, then played in order as
// the waiting bar fills, plus one closing reaction when the order ends.
class TaskProgressQueueController : public Engine::Component {
  public:
    void Inject(DI::Container& container) override;
    void SetConfig(const Configs::ProgressActionList* config) { _config = config; }
    void SetSpawner(TaskProgressFXSpawner* spawner);

    // Draws the plan.
    void Awake() override;

    void SetProgress(float progress);
    // Plays the head of the queue once its threshold is reached; at most one per call, and a
    // head still waiting holds back every later entry.
    void TryPlayAction();
    void PlayAction(Configs::ProgressActionTypeFX type);
    // Drops what is left of the queue and plays the closing reaction, if one was drawn.
    void TryPlayPostActions(bool isSuccess);

    // The plan as drawn, for tests and the debug overlay.
    const std::deque<TaskProgressFXVO>& queue() const { return _actionsQueue; }
    Configs::ProgressActionTypeFX successfulEndAction() const { return _successfulEndAction; }
    Configs::ProgressActionTypeFX failEndAction() const { return _failEndAction; }

  private:
    void DrawPlan();
    static Configs::ProgressActionTypeFX DrawEnding(const Configs::RandomProgressFX& choice);

    const Configs::ProgressActionList* _config = nullptr;
    Engine::Ref<TaskProgressFXSpawner> _taskProgressFXSpawner;
    float _progress = 0.0f;
    std::deque<TaskProgressFXVO> _actionsQueue;
    Configs::ProgressActionTypeFX _successfulEndAction = Configs::ProgressActionTypeFX::NONE;
    Configs::ProgressActionTypeFX _failEndAction = Configs::ProgressActionTypeFX::NONE;
};

}  // namespace Olvan::Map::Task
