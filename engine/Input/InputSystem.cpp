/*
 * Turns raw mouse, wheel, touch and key events into a per-frame picture of fingers, held keys and
 * one-frame edges. The Push methods only queue; Sample, hooked to the frame loop's Input phase,
 * clears last frame's edges and then replays the queue in order. Mouse and touch share
 * FingerEvent, so both end up in the same finger list. While Ctrl is held with the mouse down,
 * UpdateMirror maintains a second finger that lets a mouse drag act as a pinch.
 */
#include "engine/Input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/Time.h"
#include "engine/Render/Screen.h"

namespace Engine {

namespace {
// Each axis is cleaned separately: (NaN, 40) becomes (0, 40). A NaN let through would spread into
// deltas, centres and pinch ratios.
Vector2 Finite(Vector2 p) {
    return {std::isfinite(p.x) ? p.x : 0.0f, std::isfinite(p.y) ? p.y : 0.0f};
}
}  // namespace

InputSystem::InputSystem(Runtime& runtime) : _runtime(runtime) {
    _queue.reserve(64);
    _processing.reserve(64);
    _fingers.reserve(12);
    _hook = runtime.loop().AddHook(FramePhase::Input, [this] { Sample(); });
}

// The hook captures this, so it must go before the object does, and the runtime must still be
// alive here.
InputSystem::~InputSystem() {
    _runtime.loop().RemoveHook(_hook);
}

void InputSystem::PushMouse(Vector2 position, bool primaryDown) {
    Queue({EventType::Mouse, Finger::MouseId, Finite(position), primaryDown, KeyCode::None, 0.0f});
}

void InputSystem::PushMouseWheel(float delta) {
    if (std::isfinite(delta))
        Queue({EventType::Wheel, 0, {}, false, KeyCode::None, delta});
}

void InputSystem::PushTouch(int id, Vector2 position, bool down) {
    // Negative ids are the mouse's and its mirror's.
    if (id < 0)
        return;
    Queue({EventType::Touch, id, Finite(position), down, KeyCode::None, 0.0f});
}

void InputSystem::PushKey(KeyCode key, bool down) {
    // Sample uses the key as an index into the key sets, so out-of-range values have to be stopped
    // here.
    if (key == KeyCode::None || static_cast<size_t>(key) >= static_cast<size_t>(KeyCode::Count))
        return;
    Queue({EventType::Key, 0, {}, down, key, 0.0f});
}

void InputSystem::ReleaseAll() {
    // Queued rather than applied at once, so presses already waiting are released too, while those
    // pushed afterwards still count.
    Queue({EventType::ReleaseAll, 0, {}, false, KeyCode::None, 0.0f});
}

const Finger* InputSystem::FindFinger(int id) const {
    for (const auto& f : _fingers)
        if (f.id == id)
            return &f;
    return nullptr;
}

Finger* InputSystem::FindFingerMutable(int id) {
    for (auto& f : _fingers)
        if (f.id == id)
            return &f;
    return nullptr;
}

// The pointers aim into _fingers, so use them within the frame: the next Sample may erase or move
// the elements.
void InputSystem::GetFingers(std::vector<const Finger*>& out, bool ignoreStartedOverUI, bool ignoreUp) const {
    out.clear();
    for (const auto& f : _fingers) {
        if (ignoreUp && !f.isDown)
            continue;
        if (ignoreStartedOverUI && f.startedOverUI)
            continue;
        out.push_back(&f);
    }
}

// Fixes the reference for one simulated pinch. With the mouse at (700, 300) on an 800x600 screen,
// the axis is (1, 0) and the base spread 300.
void InputSystem::AnchorPinch(Vector2 mouse) {
    const Vector2 centre{static_cast<float>(Screen::width()) * 0.5f,
                         static_cast<float>(Screen::height()) * 0.5f};
    const Vector2 out = mouse - centre;
    const float distance = out.magnitude();
    // Pressed on the centre itself there is no direction to spread along; across the screen
    // will do, and a small start spread keeps the ratio of spreads finite.
    constexpr float kSmallest = 1.0f;
    _pinchAnchor = mouse;
    _pinchAxis = distance >= kSmallest ? out / distance : Vector2{1.0f, 0.0f};
    _pinchBaseSpread = std::max(distance, kSmallest);
}

// At the anchor the exponent is 0 and the spread is the base one, so the mirror starts opposite
// the mouse through the screen centre: (700, 300) with spread 300 gives (100, 300). Dragging
// outward along the axis by half the shorter screen side multiplies the spread by
// DragPinchPerHalfScreen, and dragging inward divides it. Movement across the axis shifts both
// fingers alike.
Vector2 InputSystem::MirrorFor(Vector2 mouse) const {
    // At least 1, so a screen of zero size cannot cause a division by zero.
    const float halfScreen =
        static_cast<float>(std::max(1, std::min(Screen::width(), Screen::height()))) * 0.5f;
    const float along = Vector2::Dot(mouse - _pinchAnchor, _pinchAxis);
    const float spread = _pinchBaseSpread * std::pow(DragPinchPerHalfScreen, along / halfScreen);
    // Spread is half the distance between the two fingers; the second one trails the mouse.
    return mouse - _pinchAxis * (2.0f * spread);
}

// A lift for an unknown or already lifted finger is ignored, which is also how mouse moves without
// the button pass through. A finger that goes down and up in one frame stays listed with both
// wentDown and wentUp set.
void InputSystem::FingerEvent(int id, Vector2 position, bool down) {
    Finger* f = FindFingerMutable(id);
    if (down) {
        if (!f || !f->isDown) {
            // Lifted and touching again within one frame: the new touch replaces the old one.
            if (f)
                std::erase_if(_fingers, [&](const Finger& x) { return x.id == id; });
            Finger n;
            n.id = id;
            n.screenPosition = n.lastScreenPosition = n.startScreenPosition = position;
            n.wentDown = true;
            _fingers.push_back(n);
        } else {
            f->screenPosition = position;
        }
    } else if (f && f->isDown) {
        f->screenPosition = position;
        f->isDown = false;
        f->wentUp = true;
    }
}

void InputSystem::UpdateMirror() {
    const Finger* mouse = FindFinger(Finger::MouseId);
    bool wanted = mouse && mouse->isDown && ctrlHeld();
    Finger* mirror = FindFingerMutable(Finger::MirrorId);
    if (wanted) {
        // The anchor is taken only when the mirror goes down; taking it again on each move would
        // lose the drag distance that MirrorFor measures.
        if (mirror && mirror->isDown) {
            mirror->screenPosition = MirrorFor(mouse->screenPosition);
        } else {
            AnchorPinch(mouse->screenPosition);
            // The mirror position is computed before FingerEvent changes _fingers; after this call
            // mouse and mirror may dangle.
            FingerEvent(Finger::MirrorId, MirrorFor(mouse->screenPosition), true);
        }
    } else if (mirror && mirror->isDown) {
        Vector2 at = mouse ? MirrorFor(mouse->screenPosition) : mirror->screenPosition;
        FingerEvent(Finger::MirrorId, at, false);
    }
}

void InputSystem::Sample() {
    // Last frame's lifted fingers go; the rest remember where they were.
    std::erase_if(_fingers, [](const Finger& f) { return !f.isDown; });
    const float dt = Time::unscaledDeltaTime();
    for (auto& f : _fingers) {
        // Done once before the events, so several moves in one frame add up to a single delta.
        f.lastScreenPosition = f.screenPosition;
        f.wentDown = false;
        f.age += dt;
    }
    _keysDown.reset();
    _keysUp.reset();
    _mouseWentDown = _mouseWentUp = false;
    _scrollDelta = 0.0f;

    // Events pushed by handlers during this frame wait for the next one.
    _processing.swap(_queue);
    _queue.clear();
    for (const RawEvent& e : _processing) {
        switch (e.type) {
            case EventType::Mouse:
                _mousePosition = e.position;
                // Edges compare with the state left by the previous event, so a press and release
                // within one frame sets both flags.
                if (e.down && !_mouseDown)
                    _mouseWentDown = true;
                if (!e.down && _mouseDown)
                    _mouseWentUp = true;
                _mouseDown = e.down;
                FingerEvent(Finger::MouseId, e.position, e.down);
                break;
            case EventType::Wheel:
                _scrollDelta += e.amount;
                break;
            case EventType::Touch:
                FingerEvent(e.id, e.position, e.down);
                break;
            case EventType::Key: {
                auto i = static_cast<size_t>(e.key);
                // Repeated down events for a held key do not count as new presses.
                if (e.down && !_keysHeld[i])
                    _keysDown[i] = true;
                if (!e.down && _keysHeld[i])
                    _keysUp[i] = true;
                _keysHeld[i] = e.down;
                break;
            }
            case EventType::ReleaseAll:
                for (auto& f : _fingers)
                    if (f.isDown) {
                        f.isDown = false;
                        f.wentUp = true;
                    }
                // Must come before the reset, since the held keys are the ones that get an up
                // edge.
                _keysUp |= _keysHeld;
                _keysHeld.reset();
                if (_mouseDown)
                    _mouseWentUp = true;
                _mouseDown = false;
                break;
        }
        // Runs after each event so the mirror sees every intermediate state: Ctrl released and
        // pressed again within one frame starts a new pinch with a fresh anchor.
        UpdateMirror();
    }
    UpdateMirror();
    // Clearing keeps the capacity, so the two swapped buffers are reused from frame to frame.
    _processing.clear();
}

}  // namespace Engine
