#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Core/Component.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"

namespace Engine {

// Position, rotation and scale relative to the parent. The hierarchy itself is owned by
// GameObject; the transform answers questions about it.
class Transform : public Component {
  public:
    ~Transform() override;

    // Counts every change that can move some object in the world: a transform set, a
    // reparenting, a transform going away. Caches of world positions compare it to know
    // when to look again; it only ever grows.
    static uint64_t ChangeCount() { return s_changeCount; }

    Vector3 localPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& p) {
        _localPosition = p;
        ++s_changeCount;
    }
    Quaternion localRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& q) {
        _localRotation = q.normalized();
        ++s_changeCount;
    }
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(const Vector3& s) {
        _localScale = s;
        ++s_changeCount;
    }
    Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) {
        _localRotation = Quaternion::Euler(e);
        ++s_changeCount;
    }

    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;

    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }

    Transform* parent() const;
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;

  private:
    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::one();

    inline static uint64_t s_changeCount = 0;
};

}  // namespace Engine
