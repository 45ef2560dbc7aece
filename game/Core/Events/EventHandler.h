#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "engine/Core/Object.h"
#include "game/Core/Events/CustomEventArgs.h"
#include "game/Core/Events/EventArgs.h"

namespace Olvan::Core::Events {

namespace detail {

// The type-erased part of a handler: a member function bound to its object.
template <class TArgs>
class HandlerTarget {
  public:
    virtual ~HandlerTarget() = default;
    virtual void Invoke(Engine::Object* sender, TArgs* args) const = 0;
    // True when both name the same member function of the same object.
    virtual bool SameAs(const HandlerTarget& other) const = 0;
    // False once a subscriber that is a scene object has been destroyed.
    virtual bool Alive() const = 0;
    // Equal for handlers that are SameAs each other (the object and the kind of target; the
    // method is left to SameAs), so a bus can find a handler without comparing it to all.
    virtual size_t IdentityHash() const = 0;
};

template <class S, class TArgs>
class MemberTarget final : public HandlerTarget<TArgs> {
  public:
    using Method = void (S::*)(Engine::Object*, TArgs*);

    MemberTarget(S* object, Method method) : _object(object), _method(method) {
        if constexpr (std::is_base_of_v<Engine::Object, S>)
            if (object)
                _life = static_cast<const Engine::Object*>(object)->liveness();
    }

    void Invoke(Engine::Object* sender, TArgs* args) const override { (_object->*_method)(sender, args); }

    bool SameAs(const HandlerTarget<TArgs>& other) const override {
        auto* o = dynamic_cast<const MemberTarget*>(&other);
        return o && o->_object == _object && o->_method == _method;
    }

    bool Alive() const override {
        if constexpr (std::is_base_of_v<Engine::Object, S>)
            return _life && _life->alive;
        else
            return _object != nullptr;
    }

    size_t IdentityHash() const override {
        return std::hash<const void*>{}(static_cast<const void*>(_object)) * 31u +
               typeid(MemberTarget).hash_code();
    }

  private:
    S* _object;
    Method _method;
    std::shared_ptr<Engine::detail::Liveness> _life;
};

template <class T>
struct HandlerTraits;

}  // namespace detail

// A handler: a member function of a subscriber, taking the sender and the event's arguments.
// Two handlers are equal when they name the same member function of the same object, so a
// subscriber can unsubscribe with a handler made afresh:
//
//     _eventManager->Subscribe(MapGameEvents::TASK_CREATED, EventHandler(this,
//     &MapGameController::OnTaskCreated)); _eventManager->Unsubscribe(MapGameEvents::TASK_CREATED,
//     EventHandler(this, &MapGameController::OnTaskCreated));
//
// TArgs is EventArgs for an untyped handler (always called with null) or CustomEventArgs<T>
// for a typed one (null when the publication carries no payload of that T).
template <class TArgs>
class Handler {
  public:
    Handler() = default;
    // The subscriber may be a subclass of the method's class.
    template <class S>
    Handler(std::type_identity_t<S>* subscriber, void (S::*method)(Engine::Object*, TArgs*))
        : _target(subscriber && method ? std::make_shared<detail::MemberTarget<S, TArgs>>(subscriber, method)
                                       : nullptr) {}

    explicit operator bool() const { return _target != nullptr; }

    void operator()(Engine::Object* sender, TArgs* args) const {
        if (_target && _target->Alive())
            _target->Invoke(sender, args);
    }

    bool operator==(const Handler& other) const {
        if (!_target || !other._target)
            return _target == other._target;
        return _target->SameAs(*other._target);
    }
    // Equal for equal handlers; 0 for the empty one.
    size_t IdentityHash() const { return _target ? _target->IdentityHash() : 0; }

  private:
    std::shared_ptr<const detail::HandlerTarget<TArgs>> _target;
};

// An untyped handler: `void OnTaskCreated(Engine::Object* sender, EventArgs* args)`.
using EventHandler = Handler<EventArgs>;
// A typed handler for payload T: `void OnTaskCompleted(Engine::Object* sender, CustomEventArgs<std::string>*
// args)`.
template <class T>
using TypedEventHandler = Handler<CustomEventArgs<T>>;

}  // namespace Olvan::Core::Events
