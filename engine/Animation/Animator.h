#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Animation/AnimatorController.h"
#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"

namespace Engine {

class AnimatorSystem;
class CanvasGroup;
class Graphic;
class Image;
class SpriteRenderer;

// Plays an AnimatorController on its object. Game code only sets parameters and receives
// animation events:
//
//     static const int32_t kIsMoving = Animator::StringToHash("IsMoving");
//     animator->SetBool(kIsMoving, true);
//     animator->SetTrigger("Click");
//     animator->AddEventHandler("OnOpenCompleted", this, [this] { OnOpenCompleted(); });
//
// Each frame, in the animators phase and on scaled time, the playing state's clip moves on, its
// curves are applied and the events it passed are called; then at most one transition is taken
// (triggers are used up by the transition they fire) and the new state shows its first pose at
// once. A state entered during a frame starts counting time in the next one. Reactivating the
// object starts over in the default state; parameters keep their values.
class Animator : public Component {
  public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    ~Animator() override;

    // A stable hash of a parameter or state name (32-bit FNV-1a), the same on every run.
    static constexpr int32_t StringToHash(std::string_view name) {
        uint32_t h = 2166136261u;
        for (char c : name) {
            h ^= static_cast<uint8_t>(c);
            h *= 16777619u;
        }
        return static_cast<int32_t>(h);
    }

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return _controller; }

    void SetBool(int32_t id, bool value);
    void SetBool(std::string_view name, bool value);
    bool GetBool(int32_t id) const;
    bool GetBool(std::string_view name) const;
    void SetTrigger(int32_t id);
    void SetTrigger(std::string_view name);
    void ResetTrigger(int32_t id);
    void ResetTrigger(std::string_view name);

    // Jumps to a state now; its first pose shows in the next animators phase.
    void Play(std::string_view stateName);
    void Play(int32_t stateHash);
    bool IsInState(std::string_view stateName) const;
    // Empty when there is no controller.
    const std::string& currentStateName() const;
    // Seconds into the playing state (beyond the clip length for loops).
    float stateTime() const;

    float speed = 1.0f;

    // Handlers for animation events by function name. Several may share a name; all are called.
    // With an owner, the handler goes away with it.
    void AddEventHandler(std::string_view functionName, std::function<void()> handler);
    void AddEventHandler(std::string_view functionName, Object* owner, std::function<void()> handler);
    void RemoveEventHandlers(Object* owner);

    // Where a clip's custom float curve of this name goes. The setter is called as a state
    // starts and then whenever the value changes: a curve that holds still (a part shown for a
    // whole state) costs nothing while it does.
    void BindFloat(std::string_view property, std::function<void(float)> setter);

    // One frame's step; the animator system calls it.
    void Advance(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Param {
        int32_t hash;
        AnimatorParameterType type;
        bool value;
    };
    struct Handler {
        int32_t hash;
        bool hasOwner;
        std::shared_ptr<detail::Liveness> owner;
        std::function<void()> call;
    };
    struct Binding {
        int32_t hash;
        std::function<void(float)> set;
    };
    using Guard = std::shared_ptr<detail::Liveness>;

    Param* FindParam(int32_t id, AnimatorParameterType type, std::string_view name);
    const Param* FindParam(int32_t id) const;
    void Warn(int32_t key, const std::string& text) const;
    void Enter(int state);
    void ResolveTargets();
    // Applies the pose and calls passed events; false when a handler destroyed this animator or
    // moved it to another state, and the caller must stop.
    bool PlayCurrent(Guard& guard);
    bool FireEvents(const AnimationClip& clip, double length, Guard& guard);
    bool ExitReached(const AnimatorController::Compiled::Transition& t, double before) const;
    const AnimatorController::Compiled::Transition* PickTransition(double before) const;
    // Whether a transition could fire this frame, as far as can be told without scanning.
    bool MayTransition() const {
        return _scanEveryFrame || _quietSerial != _serial || _quietParams != _paramChanges;
    }
    void ParamChanged(Param& p, bool value) {
        if (p.value != value) {
            p.value = value;
            ++_paramChanges;
            Wake();
        }
    }
    // A settled animator whose transitions all wait on a parameter only counts time: it
    // sleeps until a parameter changes, a state is entered, or someone moves its object.
    void SleepIfIdle();
    void Wake();
    double SleptTime() const;
    static void WakeOnChange(void* self) { static_cast<Animator*>(self)->Wake(); }

    std::shared_ptr<const AnimatorController> _controller;
    // Per curve of the playing clip.
    struct CurveSlot {
        int binding = -1;       // index into _bindings, -1 none, -2 none and said so
        uint32_t segment = 0;   // where in the curve the last frame was
        bool sent = false;      // the binding has had a value since the state began
        uint32_t lastBits = 0;  // ... and this was it
    };
    // Most clips animate one or two properties: their slots sit in the animator itself, so a
    // frame of a fleet's animators does not visit another block per animator; more go beyond.
    static constexpr size_t kInlineCurveSlots = 2;
    CurveSlot _inlineCurveSlots[kInlineCurveSlots];
    size_t _curveSlotCount = 0;
    std::vector<CurveSlot> _moreCurveSlots;
    CurveSlot* CurveSlotAt(size_t i) {
        if (i >= _curveSlotCount)
            return nullptr;
        return i < kInlineCurveSlots ? &_inlineCurveSlots[i] : &_moreCurveSlots[i - kInlineCurveSlots];
    }
    void ClearCurveSlots() {
        _curveSlotCount = 0;
        _moreCurveSlots.clear();
    }
    void AddCurveSlot(const CurveSlot& slot) {
        if (_curveSlotCount < kInlineCurveSlots)
            _inlineCurveSlots[_curveSlotCount] = slot;
        else
            _moreCurveSlots.push_back(slot);
        ++_curveSlotCount;
    }

    int _state = -1;
    // The playing state's clip length, read once as the state starts: the clip is part of a
    // controller that does not change while playing, and the length walks every curve.
    double _clipLength = 0.0;
    const AnimationClip* _clip = nullptr;
    float _stateSpeed = 1.0f;
    double _time = 0.0;
    double _prevTime = -1.0;  // where the last frame's events stopped; -1 before the first
    int64_t _enteredFrame = 0;
    uint32_t _serial = 0;
    // Most states leave only on a parameter: once a scan found nothing to take, the same
    // parameters in the same state find nothing again, so the scan waits for one to change.
    // A state with a transition on clip time is scanned every frame.
    bool _scanEveryFrame = true;
    uint64_t _paramChanges = 0;
    uint32_t _quietSerial = 0;  // the state entry and parameters of the last scan that found nothing
    uint64_t _quietParams = 0;

    // A clip that has played to its end shows the same pose every frame after. Once it got
    // there with no event left to pass and no setter to call, later frames skip it for as
    // long as nobody else changes the object's transform. Clips that drive colours or
    // sprites keep writing them: those have no change count to watch.
    bool _canSettle = false;
    bool _settled = false;
    bool _calledSetter = false;    // during this frame's pose
    uint32_t _settledChanges = 0;  // the transform's change count as the pose settled
    double _lastEventTime = 0.0;
    bool _asleep = false;
    double _sleptAt = 0.0;  // the system's elapsed time as this one fell asleep

    // Looked at when something changes, not in a frame that only plays the clip on: after what
    // every frame reads, so a fleet's animators each touch fewer lines a frame.
    std::vector<Param> _params;
    std::vector<Handler> _handlers;
    std::vector<Binding> _bindings;
    mutable std::vector<int32_t> _warned;

    // The colour and sprite targets found on the object, and its component count then.
    bool _targetsFound = false;
    uint32_t _targetsFoundAt = 0;
    Ref<CanvasGroup> _canvasGroup;
    Ref<Graphic> _graphic;
    Ref<SpriteRenderer> _spriteRenderer;
    Ref<Image> _image;

    friend class AnimatorSystem;
    AnimatorSystem* _system = nullptr;
    size_t _systemSlot = 0;  // where the system keeps this one, while enabled
    std::shared_ptr<detail::Liveness> _systemLife;
};

}  // namespace Engine
