/*
 * Forwards one currency's balance to its numeric label as a float, either directly or animated.
 * The label is fetched through its Ref on each call, so with none set both calls do nothing.
 */
#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "game/Core/AnimatedNumericLabel.h"

namespace Olvan::Core::Score {

// The on-screen balance of one currency.
class ScoreCounter : public Engine::Component {
  public:
    void SetLabel(AnimatedNumericLabel* label) { _label = label; }
    AnimatedNumericLabel* label() const { return _label.Get(); }

    void SetData(int32_t value) {
        if (auto* l = _label.Get())
            l->SetData(static_cast<float>(value));
    }
    void SetDataAnimated(int32_t value) {
        if (auto* l = _label.Get())
            l->SetDataAnimated(static_cast<float>(value));
    }

  private:
    Engine::Ref<AnimatedNumericLabel> _label;
};

}  // namespace Olvan::Core::Score
