#pragma once

#include <cstdint>
#include <cstring>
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

    // Counts changes to this transform's own pose (not to its parents'): whoever wrote it can
    // tell whether anybody has changed it since.
    uint32_t localChanges() const { return _localChanges; }
    // One call of `notice(arg)` at the next change of this transform's own pose or when it is
    // destroyed, then none: a component that has stopped writing the pose waits on it instead
    // of checking every frame. One watcher at a time; CancelChangeNotice takes it back.
    bool WatchNextChange(void (*notice)(void*), void* arg) {
        if (_notice && _noticeArg != arg)
            return false;
        _notice = notice;
        _noticeArg = arg;
        return true;
    }
    void CancelChangeNotice(void* arg) {
        if (_noticeArg == arg) {
            _notice = nullptr;
            _noticeArg = nullptr;
        }
    }

    Vector3 localPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& p) {
        if (SameBits(_localPosition, p))
            return;  // animators write their pose every frame, mostly unchanged
        _localPosition = p;
        Changed();
    }
    Quaternion localRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& q) {
        const Quaternion n = q.normalized();
        if (SameBits(_localRotation, n))
            return;
        _localRotation = n;
        Changed();
    }
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(const Vector3& s) {
        if (SameBits(_localScale, s))
            return;
        _localScale = s;
        Changed();
    }
    Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) {
        _localRotation = Quaternion::Euler(e);
        Changed();
    }

    Vector3 position() const {
        if (!_worldKnown)
            LearnWorld();
        return _worldPosition;
    }
    void SetPosition(const Vector3& p);
    Quaternion rotation() const {
        if (!_worldKnown)
            LearnWorld();
        return _worldRotation;
    }
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;

    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }

    Transform* parent() const { return _parentTransform; }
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
    friend class GameObject;
    // Equal to the bit, so that a zero's sign or a NaN is still stored as given.
    template <class T>
    static bool SameBits(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
    void Changed() {
        ++_localChanges;
        if (_worldKnown)
            ForgetWorld();
        if (_notice) {
            auto notice = _notice;
            void* arg = _noticeArg;
            _notice = nullptr;
            _noticeArg = nullptr;
            notice(arg);
        }
    }
    // Drops the remembered world pose of this transform and of everything under it. A transform
    // whose pose is remembered always has its parents' remembered too, so a subtree that is
    // already forgotten needs no walk.
    void ForgetWorld();
    // Works out the world pose exactly as the chain of parents gives it and remembers it until
    // this transform or one above it changes: objects are read far more often than moved.
    void LearnWorld() const;

    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::one();
    mutable Vector3 _worldPosition;
    mutable Quaternion _worldRotation;
    mutable bool _worldKnown = false;
    // Set when a child has remembered its world pose since this one last forgot its own: a
    // moving vehicle's children (its body, its parcel) are rarely read in world space, and
    // without this every move would still visit each of them to find nothing to forget.
    mutable bool _childWorldKnown = false;
    uint32_t _localChanges = 0;
    // The parent object's transform, kept by the object: every world-space read and write
    // walks up through it, and going through the object would visit it too.
    Transform* _parentTransform = nullptr;
    void (*_notice)(void*) = nullptr;
    void* _noticeArg = nullptr;
};

}  // namespace Engine
