/*
 * Keeps an object's local pose, derives its world pose from the chain of parents, and moves
 * objects between parents and sibling places. World position and rotation are worked out on the
 * first read and remembered. A pose write goes through Changed, which drops the remembered pose
 * here and below and calls the waiting watcher once.
 */
#include "engine/Core/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Core/GameObject.h"
#include "engine/Core/Scene.h"
#include "engine/Log/Log.h"

namespace Engine {

namespace {
// A scale of 0 has no inverse; giving 0 collapses that axis instead of spreading infinities
// through the pose.
float SafeInverse(float v) {
    return v != 0.0f ? 1.0f / v : 0.0f;
}
}  // namespace

Transform::~Transform() {
    // Going away is a change too, for whoever listens: its position now reads otherwise.
    if (_notice)
        _notice(_noticeArg);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    // Containers (the city, its vehicle layer) sit at the origin unturned and unscaled. For
    // them the general sum gives each finite coordinate back unchanged, except that a zero
    // always comes out as +0 (the turn leaves signed zeros, the added +0 origin clears their
    // sign), and that is what adding +0 gives too, without the turn.
    static constexpr float kOrigin[3] = {0.0f, 0.0f, 0.0f};
    static constexpr float kUnturned[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    static constexpr float kUnscaled[3] = {1.0f, 1.0f, 1.0f};
    Vector3 q;
    // The comparison is by bits, so a stored -0 takes the general sum. So does a coordinate that
    // is not finite, because zero times infinity in the turn can make the other coordinates NaN.
    if (std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z) &&
        std::memcmp(&_localPosition, kOrigin, sizeof kOrigin) == 0 &&
        std::memcmp(&_localRotation, kUnturned, sizeof kUnturned) == 0 &&
        std::memcmp(&_localScale, kUnscaled, sizeof kUnscaled) == 0)
        q = {local.x + 0.0f, local.y + 0.0f, local.z + 0.0f};
    else
        q = _localPosition + _localRotation * Vector3::Scale(_localScale, local);
    Transform* p = parent();
    return p ? p->TransformPoint(q) : q;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    Transform* p = parent();
    // The outermost parent is undone first, then this pose in the reverse order of TransformPoint:
    // position, turn, scale.
    Vector3 q = p ? p->InverseTransformPoint(world) : world;
    q = Quaternion::Inverse(_localRotation) * (q - _localPosition);
    return {q.x * SafeInverse(_localScale.x), q.y * SafeInverse(_localScale.y),
            q.z * SafeInverse(_localScale.z)};
}

void Transform::ForgetWorld() {
    _worldKnown = false;
    if (!_childWorldKnown)
        return;
    _childWorldKnown = false;
    // The hottest walk of all (every move of anything with children), and nothing on the way
    // changes the children.
    gameObject()->childList().EachQuietly([](GameObject* child) {
        // A child may still be without a transform, as NewObject links it in before one is
        // attached.
        Transform* t = child->transform();
        if (t && t->_worldKnown)
            t->ForgetWorld();
    });
}

void Transform::LearnWorld() const {
    // The same sums, in the same order, as composing up the chain on every read: remembering
    // the answer must not move anything by a rounding.
    if (Transform* p = parent()) {
        _worldRotation = (p->rotation() * _localRotation).normalized();
        _worldPosition = p->TransformPoint(_localPosition);
        // Reading the parent above made it remember its own pose too. Without this flag its next
        // move would skip the walk and leave this pose stale.
        p->_childWorldKnown = true;
    } else {
        _worldRotation = _localRotation;
        _worldPosition = _localPosition;
    }
    _worldKnown = true;
}

void Transform::SetPosition(const Vector3& world) {
    Transform* p = parent();
    _localPosition = p ? p->InverseTransformPoint(world) : world;
    // There is no check for an equal pose as in SetLocalPosition, so a write that moves nothing
    // still counts as a change and uses up the notice.
    Changed();
}

void Transform::SetRotation(const Quaternion& q) {
    Transform* p = parent();
    // World is parent times local, so the parent's turn is taken off on the left: under a parent
    // turned 30 degrees about z, a target of 90 about z stores 60.
    _localRotation = (p ? Quaternion::Inverse(p->rotation()) * q : q).normalized();
    Changed();
}

Vector3 Transform::lossyScale() const {
    Transform* p = parent();
    // Multiplied axis by axis without regard to turns, and walked afresh on each call because
    // scale is not remembered.
    return p ? Vector3::Scale(p->lossyScale(), _localScale) : _localScale;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (Transform* p = t->parent())
        t = p;
    return const_cast<Transform*>(t);
}

int Transform::childCount() const {
    return static_cast<int>(gameObject()->_children.size());
}

Transform* Transform::GetChild(int index) const {
    // A negative index would turn into a huge one in the cast to size_t.
    if (index < 0)
        return nullptr;
    GameObject* child = gameObject()->_children.At(static_cast<size_t>(index));
    return child ? child->transform() : nullptr;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == other)
            return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* go = gameObject();
    if (newParent == parent() || go->IsDestroyed())
        return;
    // IsChildOf also counts the transform itself, so this refuses making it its own parent as well
    // as a loop further down.
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("SetParent: '" + go->name + "' cannot become a child of its own descendant");
        return;
    }
    // Read before detaching, while the old chain of parents still gives the answer.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    std::unique_ptr<GameObject> owned = go->DetachFromParent();
    if (!owned)
        return;
    // The remembered world pose came through the old parent. When the world pose is not kept, this
    // is the only change announced.
    Changed();
    if (newParent) {
        GameObject* p = newParent->gameObject();
        if (p->scene() != go->scene())
            go->ReassignScene(p->scene());
        go->SetParentObject(p);
        p->_children.Append(std::move(owned));
    } else {
        go->_scene->_roots.Append(std::move(owned));
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one();
        // A world scale of 2 under a parent of scale 4 stores 0.5; a parent scale of 0 stores 0.
        _localScale = {worldScale.x * SafeInverse(ps.x), worldScale.y * SafeInverse(ps.y),
                       worldScale.z * SafeInverse(ps.z)};
        Changed();
    }
    go->RefreshActiveInHierarchy(newParent ? newParent->gameObject()->activeInHierarchy() : true);
}

int Transform::GetSiblingIndex() const {
    GameObject* go = gameObject();
    return static_cast<int>(go->siblings().IndexOf(go));
}

void Transform::SetSiblingIndex(int index) {
    GameObject* go = gameObject();
    ChildList& list = go->siblings();
    const int last = static_cast<int>(list.size()) - 1;
    // The clamp needs last to be at least 0, which holds while the object is in its own sibling
    // list. With four siblings, 9 becomes 3 and -2 becomes 0.
    list.Move(go, static_cast<size_t>(std::clamp(index, 0, last)));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(gameObject()->siblings().size()) - 1);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first living child of that name is taken at each level, with no return to a later
        // namesake if the rest of the path fails below it.
        for (const auto& child : t->gameObject()->children())
            if (child->name == part && !child->IsDestroyed()) {
                next = child->transform();
                break;
            }
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path never leaves this transform and counts as not found.
    return const_cast<Transform*>(t == this ? nullptr : t);
}

}  // namespace Engine
