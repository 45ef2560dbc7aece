/*
 * Fades a canvas group between two alpha values and switches its input to match. Instant and
 * animated changes share one tween handle, so whichever comes last stops the fade before it. Awake
 * must have found the canvas group first; until then both kinds of change do nothing.
 */
#include "game/Loading/View/OpacityController.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/GameObject.h"
#include "engine/UI/CanvasGroup.h"

namespace Olvan::Loading {

namespace {
// Clamping alone would let NaN through, so non-finite values take the fallback: 1.7 becomes 1, NaN
// becomes the fallback.
float Unit(float v, float fallback) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : fallback;
}
}  // namespace

void OpacityController::Awake() {
    _canvasGroup = GetComponent<Engine::CanvasGroup>();
}

void OpacityController::SetValues(float opacityDuration, float visibleAlpha, float invisibleAlpha) {
    _opacityDuration = Unit(opacityDuration, kDefaultOpacityDuration);
    _visible = Unit(visibleAlpha, 1.0f);
    _invisible = Unit(invisibleAlpha, 0.0f);
}

void OpacityController::SetOpacity(bool visible, bool animated) {
    const float target = visible ? _visible : _invisible;
    if (animated) {
        AnimateOpacity(target);
        return;
    }
    Engine::CanvasGroup* group = _canvasGroup.Get();
    if (!group)
        return;
    // A fade still running would overwrite the alpha set here on its next step.
    _fade.Kill();
    group->alpha = target;
    BlockTaps(target);
}

void OpacityController::AnimateOpacity(float target) {
    Engine::CanvasGroup* group = _canvasGroup.Get();
    if (!group)
        return;
    // A new fade replaces one still running instead of fighting it.
    _fade.Kill();
    // Input follows the target, not the current alpha: buttons lock as a fade-out begins and work
    // as soon as a fade-in begins.
    BlockTaps(target);
    Engine::Ref<Engine::CanvasGroup> ref(group);
    _fade = Engine::Tween::To([ref] { return ref ? ref->alpha : 0.0f; },
                              [ref](float a) {
                                  if (Engine::CanvasGroup* g = ref.Get())
                                      g->alpha = a;
                              },
                              target, _opacityDuration)
                .SetLink(gameObject());
}

void OpacityController::BlockTaps(float target) {
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        // Strictly above the hidden alpha: with hidden at 0.2, a target of 0.2 takes no taps and 1
        // does.
        const bool shown = target > _invisible;
        group->blocksRaycasts = shown;
        group->interactable = shown;
    }
}

}  // namespace Olvan::Loading
