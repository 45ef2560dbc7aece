#include "engine/Render/Collider2D.h"

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Render/Physics2D.h"
#include "engine/Render/Renderer.h"
#include "engine/UI/EventSystem.h"

namespace Engine {

namespace {
uint64_t NextColliderOrder() {
    static uint64_t next = 0;
    return ++next;
}
}  // namespace

Collider2D::Collider2D() : _creationOrder(NextColliderOrder()) {}

int Collider2D::sortingOrder() const {
    const Renderer* r = GetComponent<Renderer>();
    return r ? r->sortingOrder() : 0;
}

void Collider2D::OnEnable() {
    Runtime& rt = gameObject()->scene()->runtime();
    rt.Get<Physics2D>().Add(this);
    // A map with tap targets and no UI yet still needs its taps routed.
    rt.Get<EventSystem>();
}

void Collider2D::OnDisable() {
    if (auto* physics = gameObject()->scene()->runtime().Find<Physics2D>())
        physics->Remove(this);
}

}  // namespace Engine
