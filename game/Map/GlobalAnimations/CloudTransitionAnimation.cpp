/*
 * Plays one cloud transition at a time as a single sequence: the animator flag flips at the start,
 * every camera zooms away and back, and the end is handled once. Closing fades the interface out
 * at the start and raises OnCloudTransitionComplete at the end; opening raises no event and fades
 * the interface back in once it is over. Cameras, canvas groups and the animator are held as Refs,
 * and missing ones are skipped.
 */
#include "game/Map/GlobalAnimations/CloudTransitionAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/DI/Container.h"
#include "engine/Tweens/Tween.h"
#include "engine/UI/CanvasGroup.h"
#include "game/Core/Camera/CameraBoundaryController.h"
#include "game/Map/GlobalAnimations/CloudAnimatorController.h"

namespace Olvan::Map::GlobalAnimations {

namespace {
float Clamp01(float v, float hi = 1.0f) {
    // Tested before the clamp because NaN would pass through std::clamp unchanged. Infinity also
    // becomes 0, not the upper limit.
    if (!std::isfinite(v))
        return 0.0f;
    return std::clamp(v, 0.0f, hi);
}
}  // namespace

void CloudTransitionAnimation::Inject(DI::Container& container) {
    if (auto* animator = container.TryResolve<CloudAnimatorController>())
        _cloudAnimator = animator;
}

void CloudTransitionAnimation::SetCameras(const std::vector<Core::CameraBoundaryController*>& cameras) {
    _cameraBoundaryControllers.assign(cameras.begin(), cameras.end());
}

void CloudTransitionAnimation::SetOpacityList(const std::vector<Engine::CanvasGroup*>& groups) {
    _opacityList.assign(groups.begin(), groups.end());
}

void CloudTransitionAnimation::SetZoomMultiplier(float value) {
    _zoomMultiplier = Clamp01(value);
}
void CloudTransitionAnimation::SetTransitionDuration(float seconds) {
    _transitionDuration = Clamp01(seconds);
}
void CloudTransitionAnimation::SetZoomFadePercentage(float value) {
    _zoomFadePercentage = Clamp01(value);
}
void CloudTransitionAnimation::SetOpacityDurationTime(float seconds) {
    // This limit is lower than the others: 0.5 seconds is stored as 0.3.
    _opacityDurationTime = Clamp01(seconds, 0.3f);
}

void CloudTransitionAnimation::Play(bool isClosing) {
    // A call during a running transition is dropped, not queued, even when it asks for the other
    // direction.
    if (_sequence)
        return;
    Engine::Sequence sequence = Engine::Sequence::Create();
    sequence.PrependCallback([this, isClosing] {
        CloudAnimatorController* clouds = _cloudAnimator.Get();
        if (isClosing) {
            if (clouds)
                clouds->PlayCloudsOn();
            FadeInterface(0.0f);
        } else if (clouds) {
            clouds->PlayCloudsOff();
        }
    });
    for (const auto& ref : _cameraBoundaryControllers)
        if (Core::CameraBoundaryController* camera = ref.Get())
            AddCameraZoom(sequence, *camera, isClosing);
    // Even without cameras the transition lasts its full length, so the clouds have time to close.
    sequence.Insert(0.0f, Engine::Tween::To([] { return 0.0f; }, [](float) {}, 1.0f, _transitionDuration));
    sequence.OnComplete([this, isClosing] {
        // Cleared before the event is raised, so a listener may call Play again at once, for
        // instance to open the clouds after they closed.
        _sequence.reset();
        if (!isClosing)
            FadeInterface(1.0f);
        else
            OnCloudTransitionComplete.Invoke();
    });
    sequence.SetLink(gameObject());
    _sequence = sequence;
}

void CloudTransitionAnimation::AddCameraZoom(Engine::Sequence& sequence,
                                             Core::CameraBoundaryController& camera, bool isClosing) {
    // The zoom at the time of the Play call is both the base of the multiplier and the value the
    // camera returns to.
    const float z0 = camera.Zoom();
    // The two parts add up to the transition's length, so the zoom ends together with the
    // sequence. With a duration of 1 and a fade percentage of 0.25 they are 0.75 and 0.25 seconds:
    // closing moves away for 0.75 and returns in 0.25, opening does the reverse.
    const float quick = _transitionDuration * (1.0f - _zoomFadePercentage);
    const float slow = _transitionDuration * _zoomFadePercentage;
    const float first = isClosing ? quick : slow;
    const float second = isClosing ? slow : quick;
    Engine::Ref<Core::CameraBoundaryController> ref(&camera);
    auto get = [ref] {
        Core::CameraBoundaryController* c = ref.Get();
        return c ? c->Zoom() : 0.0f;
    };
    auto set = [ref](float zoom) {
        if (Core::CameraBoundaryController* c = ref.Get())
            c->ApplyZoom(zoom, false);
    };
    // With a zoom of 5 and a multiplier of 0.8 the first tween goes to 4; the second starts when
    // it ends and goes back to 5.
    sequence.Insert(0.0f, Engine::Tween::To(get, set, _zoomMultiplier * z0, first));
    sequence.Insert(first, Engine::Tween::To(get, set, z0, second));
}

void CloudTransitionAnimation::FadeInterface(float target) {
    for (const auto& ref : _opacityList) {
        Engine::CanvasGroup* group = ref.Get();
        if (!group)
            continue;
        Engine::Ref<Engine::CanvasGroup> g(group);
        // These tweens are not part of the sequence, so the fade keeps its own duration and does
        // not lengthen the transition.
        Engine::Tween::To([g] { return g ? g->alpha : 0.0f; },
                          [g](float a) {
                              if (Engine::CanvasGroup* cg = g.Get())
                                  cg->alpha = a;
                          },
                          target, _opacityDurationTime)
            .SetLink(group);
    }
}

}  // namespace Olvan::Map::GlobalAnimations
