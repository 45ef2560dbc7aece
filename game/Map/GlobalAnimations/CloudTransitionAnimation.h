#pragma once

#include <optional>
#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/Tweens/Sequence.h"
#include "engine/UI/Signal.h"
#include "game/Map/GlobalAnimations/CloudAnimatorController.h"

namespace Engine {
class CanvasGroup;
}
namespace Olvan::Core {
class CameraBoundaryController;
}

namespace Olvan::Map::GlobalAnimations {

// Covers the screen with clouds (closing) or uncovers it (opening). Meanwhile every listed
// camera makes a quick zoom and comes back to where it was, and the interface layers fade out
// before a closing transition and back in after an opening one. Only one transition runs at a
// time: a Play while one runs is dropped.
class CloudTransitionAnimation : public Engine::Component {
  public:
    static constexpr float kDefaultTransitionDuration = 0.6f;
    static constexpr float kDefaultZoomFadePercentage = 0.9f;
    static constexpr float kDefaultOpacityDurationTime = 0.15f;

    void Inject(DI::Container& container) override;

    void Play(bool isClosing);
    bool isPlaying() const { return _sequence.has_value(); }

    // Runs when a closing transition has finished.
    Engine::Signal<> OnCloudTransitionComplete;

    // Designer values.
    void SetCameras(const std::vector<Core::CameraBoundaryController*>& cameras);
    void SetOpacityList(const std::vector<Engine::CanvasGroup*>& groups);
    // Values outside their ranges are brought into them.
    void SetZoomMultiplier(float value);
    void SetTransitionDuration(float seconds);
    void SetZoomFadePercentage(float value);
    void SetOpacityDurationTime(float seconds);

    float zoomMultiplier() const { return _zoomMultiplier; }
    float transitionDuration() const { return _transitionDuration; }
    float zoomFadePercentage() const { return _zoomFadePercentage; }
    float opacityDurationTime() const { return _opacityDurationTime; }

  private:
    void AddCameraZoom(Engine::Sequence& sequence, Core::CameraBoundaryController& camera, bool isClosing);
    void FadeInterface(float target);

    std::vector<Engine::Ref<Core::CameraBoundaryController>> _cameraBoundaryControllers;
    std::vector<Engine::Ref<Engine::CanvasGroup>> _opacityList;
    float _zoomMultiplier = 1.0f;
    float _transitionDuration = kDefaultTransitionDuration;
    float _zoomFadePercentage = kDefaultZoomFadePercentage;
    float _opacityDurationTime = kDefaultOpacityDurationTime;
    Engine::Ref<CloudAnimatorController> _cloudAnimator;
    std::optional<Engine::Sequence> _sequence;
};

}  // namespace Olvan::Map::GlobalAnimations
