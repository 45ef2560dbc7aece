/*
 * Plays one state of a controller at a time on its object. Entering a state caches what its clip
 * needs; each Advance then moves the clock, writes the curve values, fires the events passed and
 * may take one transition, whose new state is played in the same frame. Setters and event handlers
 * are outside code that may destroy the animator or switch its state, so after each such call a
 * liveness guard and an entry serial decide whether the frame may go on. A finished clip that has
 * nothing left to change settles, which skips the curve writes, and may then sleep, which takes
 * the animator out of the system's passes until something wakes it.
 */
#include "engine/Animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include "engine/Core/BitCast.h"

#include "engine/Animation/AnimatorSystem.h"
#include "engine/Animation/LoopTime.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Core/Time.h"
#include "engine/Core/Transform.h"
#include "engine/Log/Log.h"
#include "engine/Math/Mathf.h"
#include "engine/Math/Quaternion.h"
#include "engine/Render/SpriteRenderer.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Image.h"

namespace Engine {

namespace {
// Frame times are floats summed in doubles: a hair short of a mark counts as there, so an event
// at 0.3 s fires on the third frame of 0.1 s, not the fourth.
bool Reached(double time, double mark) {
    // The slack is 1e-6 s for marks up to 1 s and grows in step beyond that, to 1e-4 s at 100 s,
    // as the rounding error of the sums grows too. A mark of minus infinity counts as reached at
    // any time, which Enter relies on.
    return time >= mark - 1e-6 * std::max(1.0, std::fabs(mark));
}

// currentStateName returns a reference, so the empty answer needs a string that outlives the call.
const std::string kNoState;
}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    SetController(std::move(controller));
}

// The system may be gone before the animator, so its liveness is asked before the pointer is used.
// The change notice holds a raw pointer to this animator and has to be cancelled before the memory
// goes.
Animator::~Animator() {
    if (_asleep)
        if (Transform* tr = transform())
            tr->CancelChangeNotice(this);
    if (_system && _systemLife && _systemLife->alive)
        _system->Remove(this);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // Woken first, so that the slept time is counted at the old state's speed and the change
    // notice is dropped before the state is cleared.
    Wake();
    _controller = std::move(controller);
    _params.clear();
    ++_paramChanges;
    _state = -1;
    if (!_controller)
        return;
    const auto& c = _controller->compiled();
    // _params must keep the order of the controller's parameters, because transition conditions
    // refer to them by position. A trigger starts unset whatever its default value says.
    for (size_t i = 0; i < _controller->parameters.size(); ++i) {
        const AnimatorParameter& p = _controller->parameters[i];
        _params.push_back(
            {c.parameterHashes[i], p.type, p.type == AnimatorParameterType::Bool && p.defaultValue});
    }
    // Without a game object there is nothing to animate yet; Awake or OnEnable enters the default
    // state later.
    if (gameObject())
        Enter(c.defaultState);
}

void Animator::Awake() {
    // A controller set while the object was already there has entered its state, and that one is
    // kept.
    if (_controller && _state < 0)
        Enter(_controller->compiled().defaultState);
}

void Animator::OnEnable() {
    // A pooled object coming back plays from the start, not from wherever it was put away.
    if (_controller)
        Enter(_controller->compiled().defaultState);
    AnimatorSystem& system = gameObject()->scene()->runtime().Get<AnimatorSystem>();
    _system = &system;
    // Kept beside the raw pointer, so that OnDisable and the destructor can tell whether the
    // system still exists.
    _systemLife = system.liveness();
    system.Add(this);
}

void Animator::OnDisable() {
    if (_asleep) {
        transform()->CancelChangeNotice(this);
        _asleep = false;
    }
    if (_system && _systemLife && _systemLife->alive)
        _system->Remove(this);
    // With no system, SleptTime answers 0 and SleepIfIdle does nothing until the next OnEnable.
    _system = nullptr;
    _systemLife.reset();
}

// Each key warns once in the animator's life, also across a change of controller, so a mistake
// repeated every frame gives one line in the log.
void Animator::Warn(int32_t key, const std::string& text) const {
    if (std::find(_warned.begin(), _warned.end(), key) != _warned.end())
        return;
    _warned.push_back(key);
    const std::string who = gameObject() ? gameObject()->name : name;
    Log::Warning("Animator on '" + who + "': " + text);
}

// For the setters: an unknown name or a wrong type warns and gives null, and the setter then does
// nothing. The wrong-type warning mixes a constant into its key, so it is not silenced by an
// earlier "no parameter" warning for the same id.
Animator::Param* Animator::FindParam(int32_t id, AnimatorParameterType type, std::string_view paramName) {
    for (Param& p : _params)
        if (p.hash == id) {
            if (p.type != type) {
                Warn(id ^ 0x5bd1e995,
                     "parameter '" + (paramName.empty() ? std::to_string(id) : std::string(paramName)) +
                         "' is a " + (p.type == AnimatorParameterType::Bool ? "bool" : "trigger"));
                return nullptr;
            }
            return &p;
        }
    Warn(id,
         "no parameter '" + (paramName.empty() ? "#" + std::to_string(id) : std::string(paramName)) + "'");
    return nullptr;
}

// The silent lookup for reading: GetBool answers false for an unknown parameter or a trigger,
// without a warning.
const Animator::Param* Animator::FindParam(int32_t id) const {
    for (const Param& p : _params)
        if (p.hash == id)
            return &p;
    return nullptr;
}

void Animator::SetBool(int32_t id, bool value) {
    if (Param* p = FindParam(id, AnimatorParameterType::Bool, {}))
        ParamChanged(*p, value);
}
// Looks the parameter up itself rather than calling the id overload, so that a warning can show
// the name instead of a number.
void Animator::SetBool(std::string_view paramName, bool value) {
    if (Param* p = FindParam(StringToHash(paramName), AnimatorParameterType::Bool, paramName))
        ParamChanged(*p, value);
}
bool Animator::GetBool(int32_t id) const {
    const Param* p = FindParam(id);
    return p && p->type == AnimatorParameterType::Bool && p->value;
}
bool Animator::GetBool(std::string_view paramName) const {
    return GetBool(StringToHash(paramName));
}

// The trigger stays set until a transition that has it among its conditions is taken, or until it
// is reset or the controller is replaced.
void Animator::SetTrigger(int32_t id) {
    if (Param* p = FindParam(id, AnimatorParameterType::Trigger, {}))
        ParamChanged(*p, true);
}
void Animator::SetTrigger(std::string_view paramName) {
    if (Param* p = FindParam(StringToHash(paramName), AnimatorParameterType::Trigger, paramName))
        ParamChanged(*p, true);
}
void Animator::ResetTrigger(int32_t id) {
    if (Param* p = FindParam(id, AnimatorParameterType::Trigger, {}))
        ParamChanged(*p, false);
}
void Animator::ResetTrigger(std::string_view paramName) {
    if (Param* p = FindParam(StringToHash(paramName), AnimatorParameterType::Trigger, paramName))
        ParamChanged(*p, false);
}

// Naming the state already playing enters it anew. A call from a setter or event handler raises
// the serial, by which the frame in progress knows to stop.
void Animator::Play(int32_t stateHash) {
    if (!_controller)
        return;
    const auto& hashes = _controller->compiled().stateHashes;
    for (size_t i = 0; i < hashes.size(); ++i)
        if (hashes[i] == stateHash) {
            Enter(static_cast<int>(i));
            return;
        }
    Warn(stateHash ^ 0x27d4eb2d, "no state #" + std::to_string(stateHash));
}

void Animator::Play(std::string_view stateName) {
    if (!_controller)
        return;
    const auto& hashes = _controller->compiled().stateHashes;
    const int32_t h = StringToHash(stateName);
    // Checked here as well as in the other overload only so that the warning can give the name.
    if (std::find(hashes.begin(), hashes.end(), h) == hashes.end()) {
        Warn(h ^ 0x27d4eb2d, "no state '" + std::string(stateName) + "'");
        return;
    }
    Play(h);
}

bool Animator::IsInState(std::string_view stateName) const {
    return _controller && _state >= 0 && _controller->states[static_cast<size_t>(_state)].name == stateName;
}

const std::string& Animator::currentStateName() const {
    return (_controller && _state >= 0) ? _controller->states[static_cast<size_t>(_state)].name : kNoState;
}

// Several handlers may share a name; all of them are called, in the order they were added. One
// without an owner cannot be taken off again by RemoveEventHandlers.
void Animator::AddEventHandler(std::string_view functionName, std::function<void()> handler) {
    _handlers.push_back({StringToHash(functionName), false, nullptr, std::move(handler)});
}

void Animator::AddEventHandler(std::string_view functionName, Object* owner, std::function<void()> handler) {
    // A null owner makes the handler ownerless. The flag is stored separately so that a handler
    // whose owner has died is skipped, not mistaken for one that never had an owner.
    _handlers.push_back({StringToHash(functionName), owner != nullptr, owner ? owner->liveness() : nullptr,
                         std::move(handler)});
}

void Animator::RemoveEventHandlers(Object* owner) {
    if (!owner)
        return;
    std::erase_if(_handlers, [&](const Handler& h) { return h.hasOwner && h.owner == owner->liveness(); });
}

// One setter per name: binding again replaces the old one in place, so its index stays the same.
// The slots are then rebuilt, which finds the new binding for curves that had none and marks every
// value as unsent, so the setter gets the current value the next time its curve is played.
void Animator::BindFloat(std::string_view property, std::function<void(float)> setter) {
    const int32_t h = StringToHash(property);
    auto it = std::find_if(_bindings.begin(), _bindings.end(), [h](const Binding& b) { return b.hash == h; });
    if (it != _bindings.end())
        it->set = std::move(setter);
    else
        _bindings.push_back({h, std::move(setter)});
    ResolveTargets();
}

// A negative state means none: no clip, speed 1, and Advance does nothing.
void Animator::Enter(int state) {
    _state = state;
    const AnimationClip* clip =
        _controller && state >= 0 ? _controller->states[static_cast<size_t>(state)].clip.get() : nullptr;
    // Kept at hand for the frames to come: the controller does not change while playing.
    _clip = clip;
    _stateSpeed = _controller && state >= 0 ? _controller->states[static_cast<size_t>(state)].speed : 1.0f;
    _clipLength = clip ? clip->length() : 0.0;
    // A settled clip notices outside interference only through the transform's change count.
    // Colours and sprites are not covered by that count, so a clip that drives them keeps writing
    // every frame, and so does a loop.
    _canSettle =
        clip && !clip->loop &&
        std::none_of(clip->curves.begin(), clip->curves.end(), [](const PropertyCurve& c) {
            return c.property == AnimatedProperty::Alpha || c.property == AnimatedProperty::SpriteIndex;
        });
    // Minus infinity for a clip without events: any time has reached it, so the missing events do
    // not keep the clip from settling.
    _lastEventTime = -std::numeric_limits<double>::infinity();
    if (clip)
        for (const AnimationEvent& e : clip->events)
            _lastEventTime = std::max(_lastEventTime, static_cast<double>(e.time));
    _time = 0.0;
    // Before any event time, so an event at 0 is still ahead: 0 has reached it and -1 has not.
    _prevTime = -1.0;
    _enteredFrame = Time::frameCount();
    ++_serial;
    // An exit time can come true just by time passing, with no parameter changing. One such
    // transition, from any state or from this one, means the transitions have to be looked at
    // every frame.
    _scanEveryFrame = false;
    if (_controller && state >= 0) {
        const auto& c = _controller->compiled();
        auto timed = [](const AnimatorController::Compiled::Transition& t) { return t.hasExitTime; };
        _scanEveryFrame = std::any_of(c.anyState.begin(), c.anyState.end(), timed) ||
                          std::any_of(c.byState[static_cast<size_t>(state)].begin(),
                                      c.byState[static_cast<size_t>(state)].end(), timed);
    }
    ResolveTargets();
}

// Builds one slot per curve, in the order of the clip's curves, because PlayCurrent finds a
// curve's slot by its index. It must run again whenever the state or the bindings change, as slots
// hold indexes into the bindings.
void Animator::ResolveTargets() {
    Wake();
    ClearCurveSlots();
    _settled = false;
    if (!gameObject() || !_controller || _state < 0)
        return;
    const AnimationClip* clip = _controller->states[static_cast<size_t>(_state)].clip.get();
    if (!clip)
        return;
    // Only colours and sprites go through the looked-up components, and each lookup walks the
    // object's components with a cast apiece: a state that animates neither skips them.
    const bool needsTargets =
        std::any_of(clip->curves.begin(), clip->curves.end(), [](const PropertyCurve& c) {
            return c.property == AnimatedProperty::Alpha || c.property == AnimatedProperty::SpriteIndex;
        });
    // Found once and again only after a component came or went: a state entered over and over
    // (a marker's bar, a tip's pop) would otherwise cast every component each time.
    if (needsTargets && !(_targetsFound && _targetsFoundAt == gameObject()->componentChanges())) {
        GameObject* go = gameObject();
        _targetsFound = true;
        _targetsFoundAt = go->componentChanges();
        _canvasGroup = go->GetComponent<CanvasGroup>();
        _graphic = go->GetComponent<Graphic>();
        _spriteRenderer = go->GetComponent<SpriteRenderer>();
        _image = go->GetComponent<Image>();
    }
    if (clip->curves.size() > kInlineCurveSlots)
        _moreCurveSlots.reserve(clip->curves.size() - kInlineCurveSlots);
    for (const PropertyCurve& c : clip->curves) {
        // Stays -1 when nothing is bound to the name, which PlayCurrent warns about when it
        // reaches the curve.
        int index = -1;
        if (c.property == AnimatedProperty::Custom && !_bindings.empty()) {
            const int32_t h = StringToHash(c.customName);
            for (size_t i = 0; i < _bindings.size(); ++i)
                if (_bindings[i].hash == h)
                    index = static_cast<int>(i);
        }
        // Starts as not sent, so the first value goes to the setter whatever it is.
        AddCurveSlot({index, 0, false, 0});
    }
}

// False means that a setter or handler destroyed the animator or entered another state; the caller
// must then return without touching a member. The guard is filled only before the first outside
// call, so frames that call nobody do not pay for it.
bool Animator::PlayCurrent(Guard& guard) {
    const AnimationClip* clip = _clip;
    if (!clip)
        return true;
    const double length = _clipLength;
    // A clip that plays once holds its end: with length 0.5 and time 0.7 it is read at 0.5, even
    // if keys lie later. A looping clip of length 0 takes this way too, as there is no cycle to
    // wrap into.
    const double at = (clip->loop && length > 0.0) ? LoopTime(_time, length) : std::min(_time, length);
    const float t = static_cast<float>(at);
    Transform* tr = transform();
    for (size_t i = 0; i < clip->curves.size(); ++i) {
        const PropertyCurve& c = clip->curves[i];
        if (c.curve.empty())
            continue;
        CurveSlot* slot = CurveSlotAt(i);
        const float v = slot ? c.curve.Evaluate(t, slot->segment) : c.curve.Evaluate(t);
        switch (c.property) {
            case AnimatedProperty::Alpha:
                // The first of the three found gets the value; the others are left alone.
                if (CanvasGroup* g = _canvasGroup.Get())
                    g->alpha = v;
                else if (Graphic* gr = _graphic.Get())
                    gr->color.a = v;
                else if (SpriteRenderer* sr = _spriteRenderer.Get()) {
                    Color c = sr->color();
                    c.a = v;
                    sr->SetColor(c);
                }
                break;
            case AnimatedProperty::Scale: {
                Vector3 s = tr->localScale();
                tr->SetLocalScale({v, v, s.z});
                break;
            }
            case AnimatedProperty::ScaleX: {
                // Read back as the earlier curves left it, so a ScaleX and a ScaleY curve in one
                // clip both take effect. Where two curves write the same axis, the later one in
                // the clip wins.
                Vector3 s = tr->localScale();
                tr->SetLocalScale({v, s.y, s.z});
                break;
            }
            case AnimatedProperty::ScaleY: {
                Vector3 s = tr->localScale();
                tr->SetLocalScale({s.x, v, s.z});
                break;
            }
            case AnimatedProperty::PositionX: {
                Vector3 p = tr->localPosition();
                tr->SetLocalPosition({v, p.y, p.z});
                break;
            }
            case AnimatedProperty::PositionY: {
                Vector3 p = tr->localPosition();
                tr->SetLocalPosition({p.x, v, p.z});
                break;
            }
            case AnimatedProperty::RotationZ: {
                // Straight about z: the general Euler path costs three axis turns per frame.
                const float half = v * Mathf::Deg2Rad * 0.5f;
                // A turn about z has sine and cosine of half the angle as its z and w: 90 degrees
                // gives about 0.707 for both. Any turn about x or y is overwritten.
                tr->SetLocalRotation(Quaternion(0.0f, 0.0f, std::sin(half), std::cos(half)));
            } break;
            case AnimatedProperty::SpriteIndex: {
                // A NaN would pass through the clamp below and has no valid index.
                if (clip->sprites.empty() || !std::isfinite(v))
                    break;
                // Clamped before the cast: a stray key far out of range must not overflow the int.
                const float last = static_cast<float>(clip->sprites.size() - 1);
                // With three sprites, 1.9 picks index 1, 7 picks 2 and -0.5 picks 0.
                const auto index = static_cast<size_t>(std::clamp(std::floor(v), 0.0f, last));
                const std::shared_ptr<Sprite>& sprite = clip->sprites[index];
                if (Image* img = _image.Get()) {
                    if (img->sprite != sprite)
                        img->sprite = sprite;
                } else if (SpriteRenderer* sr = _spriteRenderer.Get()) {
                    sr->SetSprite(sprite);
                }
                break;
            }
            case AnimatedProperty::Custom: {
                // 0 and up is an index into the bindings, -1 is unbound and not yet reported, -2
                // is unbound and reported.
                const int b = slot ? slot->binding : -1;
                if (b < 0) {
                    // Said once per animator; until the state is entered again the curve is
                    // marked as told, so later frames neither hash its name nor look it up.
                    if (b == -1) {
                        Warn(StringToHash(c.customName) ^ 0x1b873593,
                             "nothing bound to animated property '" + c.customName + "'");
                        if (slot)
                            slot->binding = -2;
                    }
                    break;
                }
                // Bits are compared, not floats: a NaN never equals itself and would call the
                // setter every frame.
                const auto bits = Engine::BitCast<uint32_t>(v);
                if (slot->sent && slot->lastBits == bits)
                    break;
                // Filled in before the call and not touched after it, because a setter that calls
                // Play makes the slots be rebuilt.
                slot->sent = true;
                slot->lastBits = bits;
                _calledSetter = true;
                if (!guard)
                    guard = liveness();
                const uint32_t serial = _serial;
                _bindings[static_cast<size_t>(b)].set(v);
                // The guard has to be asked first: once the animator is gone, _serial cannot be
                // read.
                if (!guard->alive || serial != _serial)
                    return false;
                break;
            }
        }
    }
    // Events come after all curves, so a handler sees the object as this frame has posed it.
    return clip->events.empty() || FireEvents(*clip, length, guard);
}

bool Animator::FireEvents(const AnimationClip& clip, double length, Guard& guard) {
    const double from = _prevTime;
    const double to = _time;
    auto fire = [&](const AnimationEvent& e) {
        const int32_t h = StringToHash(e.functionName);
        bool handled = false;
        if (!guard)
            guard = liveness();
        const uint32_t serial = _serial;
        // Indexed: a handler may add handlers.
        for (size_t k = 0; k < _handlers.size(); ++k) {
            Handler& handler = _handlers[k];
            if (handler.hash != h)
                continue;
            // A handler with a dead owner does not count as handling the event, so if it was the
            // only one the warning below appears.
            if (handler.hasOwner && !(handler.owner && handler.owner->alive))
                continue;
            handled = true;
            auto call = handler.call;  // the handler may remove itself
            if (call)
                call();
            if (!guard->alive || serial != _serial)
                return false;
        }
        if (!handled)
            Warn(h, "no handler for animation event '" + e.functionName + "'");
        return true;
    };
    // The clock of a clip that plays once runs on past its end, so an event later than a set
    // length still fires when its time comes.
    if (!clip.loop || length <= 0.0) {
        for (const AnimationEvent& e : clip.events)
            if (Reached(to, e.time) && !Reached(from, e.time))
                if (!fire(e))
                    return false;
        return true;
    }
    // A loop passes each event once per cycle; a frame longer than many cycles only replays the last few.
    int64_t k0 = from < 0.0 ? 0 : static_cast<int64_t>(std::floor(from / length)) - 1;
    const int64_t k1 = static_cast<int64_t>(std::floor(to / length)) + 1;
    // With length 0.5, going from 0.4 to 1.1 looks at cycles 0 to 3. An event at 0.2 has marks
    // 0.2, 0.7, 1.2 and 1.7, and only 0.7 lies in between. The spare cycle at either end costs
    // nothing, as the test below decides; the lower bound limits a huge step to 65 cycles.
    k0 = std::max<int64_t>({k0, 0, k1 - 64});
    for (int64_t k = k0; k <= k1; ++k)
        for (const AnimationEvent& e : clip.events) {
            const double mark = e.time + static_cast<double>(k) * length;
            if (Reached(to, mark) && !Reached(from, mark))
                if (!fire(e))
                    return false;
        }
    return true;
}

// The exit time is a share of the clip's length: 0.75 of a 2 s clip is 1.5 s. In a clip that plays
// once it stays reached from then on; without a clip the length is 0 and it is reached at once.
bool Animator::ExitReached(const AnimatorController::Compiled::Transition& t, double before) const {
    const AnimationClip* clip = _clip;
    const double length = _clipLength;
    const double exitAt = t.exitTime * length;
    if (!clip || !clip->loop || length <= 0.0)
        return Reached(_time, exitAt);
    // A loop can leave only as it passes an exit point: the end of a cycle for exit time 1.
    if (!Reached(_time, exitAt))
        return false;
    // With length 2 and exit time 1, going from 3.9 to 4.1 gives cycle 1, whose mark 4 was just
    // passed. The neighbouring cycles are tried too, because rounding near a mark can put the
    // floor one off.
    const auto kc = static_cast<int64_t>(std::floor((_time - exitAt) / length));
    for (int64_t k = std::max<int64_t>(0, kc - 1); k <= kc + 1; ++k) {
        const double mark = exitAt + static_cast<double>(k) * length;
        if (Reached(_time, mark) && !Reached(before, mark))
            return true;
    }
    return false;
}

// Transitions from any state go before the state's own, and within each list the first that holds
// wins, so their order is their priority.
const AnimatorController::Compiled::Transition* Animator::PickTransition(double before) const {
    const auto& c = _controller->compiled();
    auto holds = [&](const AnimatorController::Compiled::Transition& t) {
        // All conditions must hold. A transition with neither conditions nor an exit time holds at
        // once.
        for (const auto& cond : t.conditions) {
            const bool value = _params[static_cast<size_t>(cond.parameter)].value;
            if ((cond.mode == AnimatorConditionMode::If) != value)
                return false;
        }
        return !t.hasExitTime || ExitReached(t, before);
    };
    for (const auto& t : c.anyState) {
        if (t.to == _state && !t.canTransitionToSelf)
            continue;
        if (holds(t))
            return &t;
    }
    for (const auto& t : c.byState[static_cast<size_t>(_state)])
        if (holds(t))
            return &t;
    return nullptr;
}

void Animator::Advance(float dt) {
    if (!_controller || _state < 0)
        return;
    // Nothing has passed for a state entered this very frame.
    if (_enteredFrame < Time::frameCount()) {
        // A zero, negative or non-finite step leaves the clock where it is; the curves are still
        // played at that time.
        const double step = static_cast<double>(dt) * speed * _stateSpeed;
        if (std::isfinite(step) && step > 0.0)
            _time += step;
    }
    Guard guard;
    // Saved because _prevTime moves on below, while the exit times still have to be tested against
    // this frame's start.
    const double before = _prevTime;
    // A settled clip is played again once anything has changed the local transform, which puts its
    // end pose back.
    if (!_settled || transform()->localChanges() != _settledChanges) {
        _calledSetter = false;
        if (!PlayCurrent(guard))
            return;
        // Settled only after a frame that called nobody: a setter or an event handler may
        // have moved the object after its curves did, and the next frame would move it back.
        _settled = _canSettle && _time >= _clipLength && !_calledSetter && Reached(before, _lastEventTime);
        // Counted after this frame's own writes, so only later changes make a difference. With
        // length and last event both at 0.5 and steps of 0.25, the frame that reaches 0.5 fires
        // the event and does not settle; the next one, starting at 0.5, can.
        if (_settled)
            _settledChanges = transform()->localChanges();
    }
    _prevTime = _time;

    if (!MayTransition()) {
        SleepIfIdle();
        return;
    }
    const auto* t = PickTransition(before);
    if (!t) {
        // Remembers for which entry and which parameter changes the search found nothing, as the
        // same search would find nothing again.
        _quietSerial = _serial;
        _quietParams = _paramChanges;
        SleepIfIdle();
        return;
    }
    // Only the triggers this transition asked for are used up; others stay set. They are cleared
    // before the new state plays, so a trigger set by one of its handlers is not lost.
    for (const auto& cond : t->conditions) {
        Param& p = _params[static_cast<size_t>(cond.parameter)];
        if (p.type == AnimatorParameterType::Trigger)
            ParamChanged(p, false);
    }
    // One transition is taken per call, so a chain of states needs a frame for each. The new state
    // plays at once, so the frame does not end on the old state's pose.
    Enter(t->to);
    if (!PlayCurrent(guard))
        return;
    // Makes the next frame start where this one ended, so an event at the very beginning of the
    // new state does not fire again.
    _prevTime = _time;
}

// Seconds since the state began by its own clock, not wrapped for a loop. The clock stands still
// during sleep, so the time slept is added on.
float Animator::stateTime() const {
    return static_cast<float>(_asleep ? _time + SleptTime() : _time);
}

double Animator::SleptTime() const {
    if (!_system || !(_systemLife && _systemLife->alive))
        return 0.0;
    // The time the passes skipped, as they would have counted it.
    const double step = (_system->elapsed() - _sleptAt) * speed * _stateSpeed;
    return std::isfinite(step) && step > 0.0 ? step : 0.0;
}

void Animator::SleepIfIdle() {
    // Sleep needs a settled clip and no transition that could be taken: a sleeping animator is not
    // advanced, so it would miss either.
    if (!_settled || MayTransition() || !_system || !(_systemLife && _systemLife->alive))
        return;
    // Asked for before anything is marked. If the transform takes no notice, the animator stays
    // awake, because it could not learn that its pose was disturbed.
    if (!transform()->WatchNextChange(&Animator::WakeOnChange, this))
        return;
    _asleep = true;
    _sleptAt = _system->elapsed();
    _system->Sleep(this);
}

void Animator::Wake() {
    if (!_asleep)
        return;
    // Taken while _sleptAt still belongs to this sleep, so the clock reads as if no frame had been
    // skipped. The previous time jumps along with it, which loses no event: a clip settles only
    // after its last one has passed.
    _time += SleptTime();
    _prevTime = _time;
    _asleep = false;
    transform()->CancelChangeNotice(this);
    if (_system && _systemLife && _systemLife->alive)
        _system->Wake(this);
}

}  // namespace Engine
