/*
 * Turns the state of each finger into pointer down, up and click calls on components. Process,
 * hooked into the input phase, feeds fingers through Down, Move and Up: Down picks a target and
 * stores it in a route, Move records how far the finger strayed, and Up removes the route and
 * decides whether the release is a click. Handlers run in the middle of this and may destroy
 * objects, so routes hold their targets in a Ref that is checked again between deliveries. Tap
 * sends a synthetic finger along the same path, while TapObject skips the raycasts and calls the
 * handlers directly.
 */
#include "engine/UI/EventSystem.h"

#include <algorithm>
#include <string>

#include "engine/Core/GameObject.h"
#include "engine/Core/Scene.h"
#include "engine/Input/InputSystem.h"
#include "engine/Log/Log.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Collider2D.h"
#include "engine/Render/Physics2D.h"
#include "engine/Render/Screen.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/IPointerClickHandler.h"
#include "engine/UI/IPointerDownHandler.h"
#include "engine/UI/IPointerUpHandler.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/UISystem.h"

namespace Engine {

namespace {
// The finger id of taps made by Tap(); never one a device uses.
constexpr int kSyntheticFinger = -1000;

template <class Handler>
bool HasHandler(const GameObject* go) {
    // Disabled components count here, since only destroyed ones are skipped, whereas Deliver also
    // wants them active and enabled. An object whose handlers are all disabled can therefore claim
    // a finger and receive nothing.
    for (const auto& c : go->components())
        if (!c->IsDestroyed() && dynamic_cast<Handler*>(c.get()))
            return true;
    return false;
}

bool HasAnyHandler(const GameObject* go) {
    return HasHandler<IPointerClickHandler>(go) || HasHandler<IPointerDownHandler>(go) ||
           HasHandler<IPointerUpHandler>(go);
}

// The element itself or the nearest parent up to its canvas that handles pointers: a tap on a
// button's label is a tap on the button.
GameObject* HandlerFor(GameObject* element) {
    for (GameObject* go = element; go; go = go->parentObject()) {
        if (HasAnyHandler(go))
            return go;
        // The canvas object has been tested for handlers by now, so one placed on the root canvas
        // still catches taps. A nested canvas does not end the walk.
        if (auto* canvas = go->GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
            break;
    }
    return nullptr;
}

// Handlers may destroy components or the object, so each one is looked up afresh by index.
template <class Handler, class Call>
void Deliver(GameObject* go, Call&& call) {
    // Reads as null once a handler destroys the object, which ends the loop before components() is
    // touched again.
    Ref<GameObject> alive(go);
    for (size_t i = 0; alive && i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        if (c->IsDestroyed() || !c->isActiveAndEnabled())
            continue;
        if (auto* h = dynamic_cast<Handler*>(c))
            call(*h);
    }
}
}  // namespace

EventSystem::EventSystem(Runtime& runtime) : _runtime(runtime) {
    // Input is sampled and canvases laid out before taps are routed in the same phase.
    runtime.Get<InputSystem>();
    runtime.Get<UISystem>();
    runtime.Get<Physics2D>();
    _routes.reserve(16);
    _hook = runtime.loop().AddHook(FramePhase::Input, [this] { Process(); });
}

EventSystem::~EventSystem() {
    // The hook captured this, so it must not outlive the object.
    _runtime.loop().RemoveHook(_hook);
}

float EventSystem::Threshold() const {
    if (dragThreshold > 0.0f)
        return dragThreshold;
    // On a 1080x1920 screen this gives max(10, 21.6) = 21.6 pixels; the floor of 10 takes over
    // when the shorter side is under 500.
    return std::max(10.0f, 0.02f * static_cast<float>(std::min(Screen::width(), Screen::height())));
}

EventSystem::Route* EventSystem::FindRoute(int fingerId) {
    for (auto& r : _routes)
        if (r.fingerId == fingerId)
            return &r;
    return nullptr;
}

void EventSystem::Process() {
    InputSystem& input = _runtime.Get<InputSystem>();
    const auto& fingers = input.fingers();
    for (size_t i = 0; i < fingers.size(); ++i) {
        // A copy, so the id and positions stay steady while handlers run inside Down and Up.
        const Finger f = fingers[i];
        if (f.wentDown)
            Down(f.id, f.startScreenPosition);
        // Runs before Up so that the release position counts towards travel. A finger with both
        // wentDown and wentUp set passes through all three steps in this one frame.
        if (f.wentDown || f.isDown || f.wentUp)
            Move(f.id, f.screenPosition);
        if (f.wentUp)
            Up(f.id, f.screenPosition);
    }
    // Fingers that vanished without lifting (focus lost) take their routes with them.
    std::erase_if(_routes, [&](const Route& r) {
        // The synthetic id is exempt because no device finger ever matches it. Routes dropped here
        // get no up or click event.
        return r.fingerId != kSyntheticFinger && !input.FindFinger(r.fingerId);
    });
}

GameObject* EventSystem::RaycastUI(Vector2 screen) {
    UISystem& ui = _runtime.Get<UISystem>();
    ui.BuildDrawList();
    const UIDrawItem* hit = ui.Raycast(screen);
    if (!hit)
        return nullptr;
    GameObject* element = hit->graphic->gameObject();
    GameObject* handler = HandlerFor(element);
    // Falling back to the bare element lets UI without handlers, such as a panel background, still
    // claim the finger and keep it from the world behind.
    return handler ? handler : element;
}

Collider2D* EventSystem::RaycastWorld(Vector2 screen) const {
    Camera* cam = Camera::main();
    Physics2D* physics = _runtime.Find<Physics2D>();
    if (!cam || !physics)
        return nullptr;
    Vector2 world(cam->ScreenToWorldPoint({screen.x, screen.y, 0.0f}));
    Collider2D* best = nullptr;
    for (Collider2D* c : physics->colliders()) {
        // Colliders without a click handler are passed over rather than blocking, so a tap can
        // reach a handler beneath them. Having only down or up handlers is not enough.
        if (!HasHandler<IPointerClickHandler>(c->gameObject()) || !c->OverlapPoint(world))
            continue;
        if (!best || Physics2D::IsAbove(c, best))
            best = c;
    }
    return best;
}

bool EventSystem::IsFingerOverUI(int fingerId) const {
    for (const auto& r : _routes)
        if (r.fingerId == fingerId)
            return r.claim == Claim::UI;
    Runtime& rt = _runtime;
    // After Up has erased the route, the flag that Down left on the finger still gives the answer.
    const Finger* f = rt.Get<InputSystem>().FindFinger(fingerId);
    return f && f->startedOverUI;
}

void EventSystem::Down(int fingerId, Vector2 position) {
    Route route;
    route.fingerId = fingerId;
    route.pressPosition = position;
    if (GameObject* ui = RaycastUI(position)) {
        route.claim = Claim::UI;
        route.target = ui;
        if (Finger* f = _runtime.Get<InputSystem>().FindFingerMutable(fingerId))
            f->startedOverUI = true;
    } else if (Collider2D* c = RaycastWorld(position)) {
        route.claim = Claim::World;
        route.target = c->gameObject();
    }
    // Overwriting keeps at most one route per finger. The route is stored before the handlers run,
    // so they can already ask IsFingerOverUI, and it is stored even when nothing was hit.
    if (Route* old = FindRoute(fingerId))
        *old = route;
    else
        _routes.push_back(route);
    if (GameObject* target = route.target.Get()) {
        PointerEventData data{fingerId, position, position, {}, target};
        if (Camera* cam = Camera::main())
            data.worldPosition = cam->ScreenToWorldPoint({position.x, position.y, 0.0f});
        Deliver<IPointerDownHandler>(target, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    }
}

void EventSystem::Move(int fingerId, Vector2 position) {
    // Keeps the greatest distance, not the latest: a finger that pans 80 pixels away and returns
    // to its start still has travel 80, beyond the 21.6 allowed on a 1080-wide screen.
    if (Route* r = FindRoute(fingerId))
        r->travel = std::max(r->travel, Vector2::Distance(position, r->pressPosition));
}

void EventSystem::Up(int fingerId, Vector2 position) {
    Route* found = FindRoute(fingerId);
    if (!found)
        return;
    // Copied and erased before any handler runs, because a handler that calls Tap would change the
    // vector and could leave the pointer dangling.
    Route route = *found;
    std::erase_if(_routes, [&](const Route& r) { return r.fingerId == fingerId; });
    GameObject* target = route.target.Get();
    // Either the press hit nothing or the target was destroyed while the finger was held.
    if (!target)
        return;

    PointerEventData data{fingerId, position, route.pressPosition, {}, target};
    if (Camera* cam = Camera::main())
        data.worldPosition = cam->ScreenToWorldPoint({position.x, position.y, 0.0f});
    Deliver<IPointerUpHandler>(target, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (!route.target)
        return;

    bool click = false;
    if (route.claim == Claim::UI) {
        // Travel is ignored for UI: sliding off a button and back before lifting still clicks.
        // Both raycasts resolve to the handler object, so pressing the label and releasing on the
        // button's edge match.
        click = RaycastUI(position) == target;
    } else if (route.claim == Claim::World) {
        Collider2D* c = route.travel <= Threshold() ? RaycastWorld(position) : nullptr;
        click = c && c->gameObject() == target;
    }
    if (click && route.target)
        Deliver<IPointerClickHandler>(target, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
}

bool EventSystem::Tap(Vector2 screen) {
    Down(kSyntheticFinger, screen);
    Route* r = FindRoute(kSyntheticFinger);
    // Must be read before Up, which erases the route.
    bool taken = r && r->claim != Claim::None;
    Up(kSyntheticFinger, screen);
    return taken;
}

bool EventSystem::TapObject(std::string_view path) {
    GameObject* go = nullptr;
    for (Scene* s : _runtime.scenes())
        if ((go = s->Find(path)))
            break;
    if (!go) {
        Log::Warning("TapObject: no object at '" + std::string(path) + "'");
        return false;
    }
    if (!go->activeInHierarchy()) {
        Log::Warning("TapObject: '" + std::string(path) + "' is inactive");
        return false;
    }
    // Resolved as for a real tap, so the path of a label inside a button taps the button.
    GameObject* target = HandlerFor(go);
    if (!target || !HasHandler<IPointerClickHandler>(target)) {
        Log::Warning("TapObject: '" + std::string(path) + "' takes no taps");
        return false;
    }
    PointerEventData data{kSyntheticFinger, {}, {}, {}, target};
    // Without a RectTransform the positions keep their defaults. No hit test is made, so an
    // element covering this one does not stop the tap.
    if (auto* rt = dynamic_cast<RectTransform*>(go->transform()))
        data.position = data.pressPosition = rt->GetScreenRect().center();
    Ref<GameObject> alive(target);
    Deliver<IPointerDownHandler>(target, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    if (alive)
        Deliver<IPointerUpHandler>(target, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (alive)
        Deliver<IPointerClickHandler>(target, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    return true;
}

}  // namespace Engine
