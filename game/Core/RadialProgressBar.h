#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/Render/Color.h"
#include "engine/Render/Gradient.h"
#include "engine/UI/Image.h"

namespace Olvan::Core {

// A radial bar whose colour follows a gradient over its fill.
class RadialProgressBar : public Engine::Component {
  public:
    // Designer values.
    void SetBar(Engine::Image* bar) { _barProgress = bar; }
    void SetGradient(Engine::Gradient gradient) { _gradient = std::move(gradient); }
    Engine::Image* bar() const { return _barProgress.Get(); }

    float Progress() const;
    // Sets the fill without recolouring.
    void SetProgress(float progress);
    Engine::Color Color() const;
    void SetColor(Engine::Color color);

    void Awake() override { Init(); }
    void Init();
    // The bar takes the gradient's colour at its fill.
    void UpdateView();
    // Fills to `progress` (clamped to 0..1) and recolours, unless it is already there.
    void UpdateBar(float progress);

    // Equal within a relative 1e-6, or within 8 of the smallest positive float near 0.
    static bool Approximately(float a, float b);

  protected:
    Engine::Ref<Engine::Image> _barProgress;
    Engine::Gradient _gradient;
};

}  // namespace Olvan::Core
