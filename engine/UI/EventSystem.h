#pragma once

#include <string_view>
#include <vector>

#include "engine/Core/Ref.h"
#include "engine/Core/Runtime.h"
#include "engine/Math/Vector2.h"

namespace Engine {

class Collider2D;
class Component;
class GameObject;

// Routes each finger, right after input is sampled. On the frame it goes down a finger is
// claimed by the topmost UI element under it (it "started over UI", and camera gestures must
// ignore it), else by the topmost world collider whose object has a tap handler, else it is
// left to the camera. A tap is delivered when the finger comes up over the same element; on
// a world collider only if the finger stayed within dragThreshold (otherwise it was a pan).
class EventSystem : public RuntimeSystem {
  public:
    explicit EventSystem(Runtime& runtime);
    ~EventSystem() override;

    // Pixels a finger may travel and still tap a world object; 0 means 2% of the screen's
    // shorter side (at least 10 pixels).
    float dragThreshold = 0.0f;

    // Routes this frame's fingers; runs in the input phase.
    void Process();

    // The object that would take a tap at a screen point: the UI element's handler object
    // (or the element itself when it has none), null over no UI.
    GameObject* RaycastUI(Vector2 screen);
    bool IsPointerOverUI(Vector2 screen) { return RaycastUI(screen) != nullptr; }
    // The topmost collider under a screen point whose object has a tap handler, or null.
    Collider2D* RaycastWorld(Vector2 screen) const;
    // Whether the finger went down on UI (the camera leaves such fingers alone).
    bool IsFingerOverUI(int fingerId) const;

    // A whole tap at a screen point right now, through the same routing; true when a UI
    // element or a world object took it.
    bool Tap(Vector2 screen);
    // Taps an object by its path from a scene root ("Canvas/Popup/OkButton"): its tap
    // handlers run as for a real tap. False (and a warning) when it is missing or inactive.
    bool TapObject(std::string_view path);

  private:
    enum class Claim : uint8_t { None, UI, World };
    struct Route {
        int fingerId = 0;
        Claim claim = Claim::None;
        Ref<GameObject> target;  // the handler object
        Vector2 pressPosition;
        float travel = 0.0f;
    };
    Route* FindRoute(int fingerId);
    void Down(int fingerId, Vector2 position);
    void Move(int fingerId, Vector2 position);
    void Up(int fingerId, Vector2 position);
    float Threshold() const;

    Runtime& _runtime;
    std::vector<Route> _routes;
    int _hook = 0;
};

}  // namespace Engine
