#pragma once

#include <functional>

#include "engine/Core/Component.h"
#include "game/Configs/ProgressActionFX/ProgressActionTypeFX.h"

namespace Olvan::Map::Task {

// Raised by an effect when it has finished: the effect object goes back to its pool.
using OnTryDespawn = std::function<void()>;

// One kind of customer reaction on the pooled effect object.
class AbstractTaskProgressFX : public Engine::Component {
  public:
    // The reaction this effect answers to.
    Configs::ProgressActionTypeFX type = Configs::ProgressActionTypeFX::NONE;
    Configs::ProgressActionTypeFX Type() const { return type; }

    // Keeps the end callback it is given; later changes to the controller's own callback do
    // not reach it, so an effect that ends always returns its controller.
    virtual void Init(OnTryDespawn onEnd);
    virtual void PlayAction() = 0;

    void OnActionEnd();

    OnTryDespawn ActionEndEvent;
};

}  // namespace Olvan::Map::Task
