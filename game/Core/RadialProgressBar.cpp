/*
 * Keeps an image's fill and its gradient colour in step: UpdateBar clamps and compares first, then
 * writes the fill and recolours from the fill read back off the image. The image itself holds the
 * progress, so without one the getters answer 0 and white and the setters do nothing.
 */
#include "game/Core/RadialProgressBar.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Olvan::Core {

float RadialProgressBar::Progress() const {
    const Engine::Image* image = _barProgress.Get();
    return image ? image->fillAmount() : 0.0f;
}

void RadialProgressBar::SetProgress(float progress) {
    if (Engine::Image* image = _barProgress.Get())
        image->SetFillAmount(progress);
}

Engine::Color RadialProgressBar::Color() const {
    const Engine::Image* image = _barProgress.Get();
    return image ? image->color : Engine::Color::white();
}

void RadialProgressBar::SetColor(Engine::Color color) {
    if (Engine::Image* image = _barProgress.Get())
        image->color = color;
}

void RadialProgressBar::Init() {
    SetProgress(0.0f);
    UpdateView();
}

void RadialProgressBar::UpdateView() {
    SetColor(_gradient.Evaluate(Progress()));
}

bool RadialProgressBar::Approximately(float a, float b) {
    // The tiny floor keeps the tolerance above zero, so that 0 against 0 passes the strict
    // comparison.
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                     std::numeric_limits<float>::denorm_min() * 8.0f);
    return std::fabs(b - a) < tolerance;
}

void RadialProgressBar::UpdateBar(float progress) {
    // NaN is caught first because clamp would let it through; 1.7 becomes 1.
    const float clamped = std::isnan(progress) ? 0.0f : std::clamp(progress, 0.0f, 1.0f);
    if (Approximately(clamped, Progress()))
        return;
    SetProgress(clamped);
    UpdateView();
}

}  // namespace Olvan::Core
