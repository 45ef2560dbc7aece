#include "engine/Render/Collider2D.h"

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Render/Physics2D.h"
#include "engine/Render/Renderer.h"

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
    gameObject()->scene()->runtime().Get<Physics2D>().Add(this);
}

void Collider2D::OnDisable() {
    if (auto* physics = gameObject()->scene()->runtime().Find<Physics2D>())
        physics->Remove(this);
}

}  // namespace Engine
