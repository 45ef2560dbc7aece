#pragma once

#include <bitset>
#include <functional>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Input/Finger.h"
#include "engine/Input/KeyCode.h"
#include "engine/Math/Vector2.h"

namespace Engine {

// Device input as the game sees it, one frame at a time. The backend (or a test) pushes raw
// events between frames; Sample(), run at the start of every frame (FramePhase::Input),
// turns them into this frame's fingers, pointer and keys. Events are applied in order, so a
// finger that goes down and up between two frames still shows as one finger that went down
// and up this frame: no tap is lost.
//
// Desktop: while the primary mouse button is held the mouse is a finger (Finger::MouseId);
// holding Ctrl as well adds a second finger (Finger::MirrorId), so pinching works without a
// touch screen. It goes down mirrored about the screen centre, and from there the drag sets
// how far apart the two are: moving the mouse away from the centre by half the screen's
// short side spreads them DragPinchPerHalfScreen times (towards it, as much closer), as two
// real fingers do that go from a quarter to three quarters of the screen apart. Mirroring
// the mouse all the way would make a short drag near the centre a huge pinch. On touch
// devices the backend should not also push the mouse events the system makes up from touches.
class InputSystem : public RuntimeSystem {
  public:
    explicit InputSystem(Runtime& runtime);
    ~InputSystem() override;

    static constexpr float DragPinchPerHalfScreen = 3.0f;

    // -- backend side
    void PushMouse(Vector2 position, bool primaryDown);
    void PushMouseWheel(float delta);
    // id: any stable number per finger of the device, not negative; down false lifts it.
    void PushTouch(int id, Vector2 position, bool down);
    void PushKey(KeyCode key, bool down);
    // The app lost focus: every finger lifts and every key is released on the next sample.
    void ReleaseAll();

    void Sample();

    // Sees every event as it is queued, after the checks above (so a recording of a session
    // holds exactly what the game received). One observer at a time; empty removes it.
    enum class EventType : uint8_t { Mouse, Wheel, Touch, Key, ReleaseAll };
    struct RawEvent {
        EventType type;
        int id;
        Vector2 position;
        bool down;
        KeyCode key;
        float amount;
    };
    using Observer = std::function<void(const RawEvent&)>;
    void SetObserver(Observer observer) { _observer = std::move(observer); }

    // -- this frame
    // Every finger, in the order they went down.
    const std::vector<Finger>& fingers() const { return _fingers; }
    const Finger* FindFinger(int id) const;
    // The fingers a gesture should use, into `out` (cleared first; keep it around to avoid allocating).
    void GetFingers(std::vector<const Finger*>& out, bool ignoreStartedOverUI = true,
                    bool ignoreUp = true) const;
    // Lets the EventSystem mark fingers.
    Finger* FindFingerMutable(int id);

    bool GetKey(KeyCode key) const { return Bit(_keysHeld, key); }
    bool GetKeyDown(KeyCode key) const { return Bit(_keysDown, key); }
    bool GetKeyUp(KeyCode key) const { return Bit(_keysUp, key); }
    bool ctrlHeld() const { return GetKey(KeyCode::LeftControl) || GetKey(KeyCode::RightControl); }

    Vector2 mousePosition() const { return _mousePosition; }
    bool primaryButton() const { return _mouseDown; }
    bool primaryButtonDown() const { return _mouseWentDown; }
    bool primaryButtonUp() const { return _mouseWentUp; }
    float mouseScrollDelta() const { return _scrollDelta; }

  private:
    void Queue(const RawEvent& e) {
        _queue.push_back(e);
        if (_observer)
            _observer(e);
    }
    using KeyBits = std::bitset<static_cast<size_t>(KeyCode::Count)>;
    static bool Bit(const KeyBits& bits, KeyCode key) {
        auto i = static_cast<size_t>(key);
        return i < bits.size() && bits[i];
    }

    void FingerEvent(int id, Vector2 position, bool down);
    void UpdateMirror();
    // Where the stand-in's second finger is for the mouse at `mouse`, given where the mouse
    // was when it went down (_pinchAnchor) and the axis of the pinch from the screen centre.
    Vector2 MirrorFor(Vector2 mouse) const;
    void AnchorPinch(Vector2 mouse);

    std::vector<RawEvent> _queue;
    std::vector<RawEvent> _processing;
    std::vector<Finger> _fingers;
    KeyBits _keysHeld, _keysDown, _keysUp;
    Vector2 _mousePosition;
    bool _mouseDown = false;
    bool _mouseWentDown = false;
    bool _mouseWentUp = false;
    float _scrollDelta = 0.0f;
    Vector2 _pinchAnchor;
    Vector2 _pinchAxis{1.0f, 0.0f};
    float _pinchBaseSpread = 1.0f;
    int _hook = 0;
    Observer _observer;
    Runtime& _runtime;
};

}  // namespace Engine
