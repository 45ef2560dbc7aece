/*
 * Turns the open state into the alpha of the cover image, set directly or through a tween. Without
 * an image the alpha reads as 0 and writes are dropped.
 */
#include "game/Map/Districts/DistrictView.h"

#include "engine/Core/GameObject.h"

namespace Olvan::Map::Districts {

float DistrictView::AlphaColor() const {
    const Engine::Image* image = _background.Get();
    return image ? image->color.a : 0.0f;
}

void DistrictView::SetAlphaColor(float alpha) {
    if (Engine::Image* image = _background.Get())
        image->color.a = alpha;
}

void DistrictView::UpdateView(bool isActive, bool animated) {
    const float target = isActive ? 0.0f : 1.0f;
    // Stops a running fade before either path, so that it cannot go on overwriting the alpha set
    // here.
    _tween.Kill();
    if (!animated) {
        SetAlphaColor(target);
        return;
    }
    // The tween outlives this call, so its lambdas check a Ref before touching the view.
    Engine::Ref<DistrictView> self(this);
    _tween = Engine::Tween::To([self] { return self ? self->AlphaColor() : 0.0f; },
                               [self](float a) {
                                   if (self)
                                       self->SetAlphaColor(a);
                               },
                               target, TWEEN_DURATION)
                 .SetLink(gameObject())
                 .OnComplete([self] {
                     if (self)
                         self->gameObject()->SetActive(false);
                 });
}

}  // namespace Olvan::Map::Districts
