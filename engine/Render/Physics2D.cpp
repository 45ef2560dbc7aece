/*
 * Keeps a flat list of collider pointers and answers point queries by testing each one in turn.
 * IsAbove supplies the order for both queries, so the single hit and the front of the sorted list
 * follow the same rule. The list does not own its colliders: one must be removed before it is
 * destroyed, or a later query follows a dangling pointer.
 */
#include "engine/Render/Physics2D.h"

#include <algorithm>

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Render/Collider2D.h"

namespace Engine {

Physics2D::Physics2D(Runtime&) {
    _colliders.reserve(128);
}

// Higher sorting order wins, then smaller z, then later creation.
bool Physics2D::IsAbove(const Collider2D* a, const Collider2D* b) {
    int sa = a->sortingOrder(), sb = b->sortingOrder();
    if (sa != sb)
        return sa > sb;
    float za = a->transform()->position().z, zb = b->transform()->position().z;
    if (za != zb)
        return za < zb;
    return a->creationOrder() > b->creationOrder();
}

Collider2D* Physics2D::OverlapPoint(Vector2 worldPoint) const {
    Collider2D* best = nullptr;
    for (Collider2D* c : _colliders)
        if (c->OverlapPoint(worldPoint) && (!best || IsAbove(c, best)))
            best = c;
    return best;
}

void Physics2D::OverlapPointAll(Vector2 worldPoint, std::vector<Collider2D*>& out) const {
    out.clear();
    for (Collider2D* c : _colliders)
        if (c->OverlapPoint(worldPoint))
            out.push_back(c);
    std::sort(out.begin(), out.end(), [](const Collider2D* a, const Collider2D* b) { return IsAbove(a, b); });
}

void Physics2D::Add(Collider2D* collider) {
    // A second entry would make OverlapPointAll return the collider twice.
    if (std::find(_colliders.begin(), _colliders.end(), collider) == _colliders.end())
        _colliders.push_back(collider);
}

void Physics2D::Remove(Collider2D* collider) {
    std::erase(_colliders, collider);
}

}  // namespace Engine
