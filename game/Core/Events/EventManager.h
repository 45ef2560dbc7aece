#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Core/Object.h"
#include "game/Core/Events/CustomEventArgs.h"
#include "game/Core/Events/EventArgs.h"
#include "game/Core/Events/EventHandler.h"

namespace Olvan::Core::Events {

// The map scene's publish/subscribe hub. Events are addressed by exact, case-sensitive names;
// handlers run synchronously inside Publish in subscription order. A publish calls the handlers
// subscribed when it began: subscribing or unsubscribing from inside a handler takes effect
// from the next publish on. A handler's exception ends the publish and reaches the publisher.
//
// A subscriber that is a scene object and gets destroyed while still subscribed is skipped
// rather than called, so a forgotten Unsubscribe never calls into freed memory.
class EventManager {
  public:
    EventManager() = default;
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    // Untyped (TArgs = EventArgs) or typed (TArgs = CustomEventArgs<T>). The same handler
    // subscribed twice under one name is called twice.
    template <class TArgs>
    void Subscribe(std::string_view eventName, const Handler<TArgs>& handler) {
        static_assert(std::is_base_of_v<EventArgs, TArgs>, "handlers take EventArgs or a CustomEventArgs<T>");
        if (!handler)
            return;
        AddWrapper(eventName, std::make_shared<WrapperOf<TArgs>>(handler));
    }
    template <class TArgs>
    void Unsubscribe(std::string_view eventName, const Handler<TArgs>& handler) {
        static_assert(std::is_base_of_v<EventArgs, TArgs>, "handlers take EventArgs or a CustomEventArgs<T>");
        RemoveWrapper(eventName, WrapperOf<TArgs>(handler));
    }

    // Shorthands that make the handler: `Subscribe(name, this, &MapGameController::OnTaskCreated)`.
    template <class S, class TArgs>
    void Subscribe(std::string_view eventName, std::type_identity_t<S>* subscriber,
                   void (S::*method)(Engine::Object*, TArgs*)) {
        Subscribe(eventName, Handler<TArgs>(subscriber, method));
    }
    template <class S, class TArgs>
    void Unsubscribe(std::string_view eventName, std::type_identity_t<S>* subscriber,
                     void (S::*method)(Engine::Object*, TArgs*)) {
        Unsubscribe(eventName, Handler<TArgs>(subscriber, method));
    }

    // Without payload.
    void Publish(std::string_view eventName, Engine::Object* sender) {
        PublishRaw(eventName, nullptr, sender);
    }
    // With one payload value; handlers may change args.Data and later handlers see the change.
    template <class T>
    void Publish(std::string_view eventName, CustomEventArgs<T>& args, Engine::Object* sender) {
        PublishRaw(eventName, &args, sender);
    }
    template <class T>
    void Publish(std::string_view eventName, CustomEventArgs<T>&& args, Engine::Object* sender) {
        PublishRaw(eventName, &args, sender);
    }

    // Sees every publish first, before any handler and whether or not anyone listens: tools
    // that record a run (the headless simulator's event log) hang here. One at a time; an
    // empty function removes it.
    using PublishObserver = std::function<void(std::string_view, const EventArgs*, Engine::Object*)>;
    void SetPublishObserver(PublishObserver observer) { _observer = std::move(observer); }

    // Whether anyone is subscribed under the name (a name with no subscribers is forgotten).
    bool HasEvent(std::string_view eventName) const { return _actions.find(eventName) != _actions.end(); }
    // Subscriptions under the name, counting a handler subscribed twice twice.
    size_t SubscriptionCount(std::string_view eventName) const;

  private:
    class Wrapper {
      public:
        virtual ~Wrapper() = default;
        virtual void Call(Engine::Object* sender, EventArgs* args) const = 0;
        // True when both wrap the same handler (same member function of the same object).
        virtual bool Wraps(const Wrapper& other) const = 0;
    };

    template <class TArgs>
    class WrapperOf final : public Wrapper {
      public:
        explicit WrapperOf(Handler<TArgs> h) : handler(std::move(h)) {}
        void Call(Engine::Object* sender, EventArgs* args) const override {
            if constexpr (std::is_same_v<TArgs, EventArgs>) {
                // Untyped handlers never see a payload, even when one was published.
                (void)args;
                handler(sender, nullptr);
            } else {
                handler(sender, dynamic_cast<TArgs*>(args));
            }
        }
        bool Wraps(const Wrapper& other) const override {
            auto* o = dynamic_cast<const WrapperOf*>(&other);
            return o && o->handler == handler;
        }
        Handler<TArgs> handler;
    };

    using WrapperPtr = std::shared_ptr<const Wrapper>;
    void RemoveWrapper(std::string_view eventName, const Wrapper& probe);
    void AddWrapper(std::string_view eventName, WrapperPtr wrapper);
    void RemoveRecorded(std::string_view eventName, const WrapperPtr& wrapper);
    void PublishRaw(std::string_view eventName, EventArgs* args, Engine::Object* sender);

    // Event name -> wrappers in subscription order; present only while non-empty.
    std::map<std::string, std::vector<WrapperPtr>, std::less<>> _actions;
    // Event name -> the latest wrapper made for each distinct handler under that name.
    std::map<std::string, std::vector<WrapperPtr>, std::less<>> _wrappedHandlers;
    // One reusable snapshot per nesting depth of Publish, so publishing does not allocate.
    std::deque<std::vector<WrapperPtr>> _snapshots;
    size_t _depth = 0;
    PublishObserver _observer;
};

}  // namespace Olvan::Core::Events
