#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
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
//
// Every subscription, unsubscription and publish costs the same however many listeners the
// other names have, and a publish costs what it calls: a city of thousands of vans each with
// its order marker must not pay for all the markers at every step of every order. So a
// listener that only cares about the publications of one order id subscribes for that id
// (SubscribeFor) and is not even looked at for the others.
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
        AddWrapper(eventName, nullptr, std::make_shared<WrapperOf<TArgs>>(handler));
    }
    template <class TArgs>
    void Unsubscribe(std::string_view eventName, const Handler<TArgs>& handler) {
        static_assert(std::is_base_of_v<EventArgs, TArgs>, "handlers take EventArgs or a CustomEventArgs<T>");
        RemoveWrapper(eventName, nullptr, WrapperOf<TArgs>(handler));
    }

    // A typed handler for a string payload (an order id) that hears only the publications of
    // the name whose payload is `key` when the publish begins; in subscription order among all
    // the name's handlers, as if it had been subscribed plainly and ignored the rest.
    void SubscribeFor(std::string_view eventName, std::string_view key,
                      const Handler<CustomEventArgs<std::string>>& handler) {
        if (!handler)
            return;
        AddWrapper(eventName, &key, std::make_shared<WrapperOf<CustomEventArgs<std::string>>>(handler));
    }
    void UnsubscribeFor(std::string_view eventName, std::string_view key,
                        const Handler<CustomEventArgs<std::string>>& handler) {
        RemoveWrapper(eventName, &key, WrapperOf<CustomEventArgs<std::string>>(handler));
    }
    template <class S>
    void SubscribeFor(std::string_view eventName, std::string_view key, std::type_identity_t<S>* subscriber,
                      void (S::*method)(Engine::Object*, CustomEventArgs<std::string>*)) {
        SubscribeFor(eventName, key, Handler<CustomEventArgs<std::string>>(subscriber, method));
    }
    template <class S>
    void UnsubscribeFor(std::string_view eventName, std::string_view key, std::type_identity_t<S>* subscriber,
                        void (S::*method)(Engine::Object*, CustomEventArgs<std::string>*)) {
        UnsubscribeFor(eventName, key, Handler<CustomEventArgs<std::string>>(subscriber, method));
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

    // Whether anyone is subscribed under the name, for any key or none (a name with no
    // subscribers is forgotten).
    bool HasEvent(std::string_view eventName) const { return _actions.find(eventName) != _actions.end(); }
    // Subscriptions under the name, for any key or none, counting a handler subscribed twice twice.
    size_t SubscriptionCount(std::string_view eventName) const;

  private:
    class Wrapper {
      public:
        virtual ~Wrapper() = default;
        virtual void Call(Engine::Object* sender, EventArgs* args) const = 0;
        // True when both wrap the same handler (same member function of the same object).
        virtual bool Wraps(const Wrapper& other) const = 0;
        // Equal for wrappers that wrap the same handler.
        virtual size_t IdentityHash() const = 0;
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
        size_t IdentityHash() const override { return handler.IdentityHash(); }
        Handler<TArgs> handler;
    };

    using WrapperPtr = std::shared_ptr<const Wrapper>;

    // The wrappers of one name (and key): numbered in subscription order across the whole bus,
    // so the plain and the keyed ones of a name merge back into one order at a publish.
    struct Channel {
        std::map<uint64_t, WrapperPtr> wrappers;
        // Handler identity -> the number of the latest wrapper made for that handler.
        std::unordered_multimap<size_t, uint64_t> recorded;
    };
    // A name is present only while it has a subscription; a key only while it has one.
    struct Event {
        Channel plain;
        std::map<std::string, Channel, std::less<>> keyed;
        size_t count = 0;
    };

    void AddWrapper(std::string_view eventName, const std::string_view* key, WrapperPtr wrapper);
    void RemoveWrapper(std::string_view eventName, const std::string_view* key, const Wrapper& probe);
    void PublishRaw(std::string_view eventName, EventArgs* args, Engine::Object* sender);

    std::map<std::string, Event, std::less<>> _actions;
    uint64_t _nextNumber = 0;
    // One reusable snapshot per nesting depth of Publish, so publishing does not allocate.
    std::deque<std::vector<WrapperPtr>> _snapshots;
    size_t _depth = 0;
    PublishObserver _observer;
};

}  // namespace Olvan::Core::Events
