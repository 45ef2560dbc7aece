/*
 * Pins down the rules of the event bus: who is called for a name, with which arguments and in what
 * order. Listeners write tagged lines into one log owned by the fixture, so comparing that log
 * with an expected list checks the receivers, the payload and the order together. Several tests
 * publish, change the subscriptions and publish again, clearing the log in between or counting on
 * from its earlier size. The bus and the log are new for each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "game/Core/Events/EventManager.h"
#include "game/Map/MapGameEvents.h"

using namespace Olvan::Core::Events;
using Olvan::Map::MapGameEvents;

namespace {

// A payload type other than std::string, used to see what a handler gets when the payload is not
// of its type.
enum class Shade { Red, Blue };

// A subscriber that records what reached it, tagged with its name.
struct Listener {
    std::string tag;
    // Not owned. It must point to a live log before a handler runs, because the handlers use it
    // unchecked.
    std::vector<std::string>* log = nullptr;
    std::function<void()> onUntyped;  // runs inside the untyped handler

    void OnUntyped(Engine::Object* sender, EventArgs* args) {
        // Logged before the hook runs, so the line is there even if the hook throws, and lines
        // from a nested publish come after it.
        log->push_back(tag + ":untyped:" + (args ? "args" : "null") + ":" +
                       (sender ? sender->name : "nosender"));
        if (onUntyped)
            onUntyped();
    }
    void OnText(Engine::Object*, CustomEventArgs<std::string>* args) {
        // A null here can mean a publish without payload or one whose payload has another type;
        // the log does not tell them apart.
        log->push_back(tag + ":text:" + (args ? args->Data : "null"));
    }
    void OnColor(Engine::Object*, CustomEventArgs<Shade>* args) {
        log->push_back(tag + ":color:" + (args ? std::to_string(static_cast<int>(args->Data)) : "null"));
    }
};

class EventBus : public ::testing::Test {
  protected:
    // Subscriptions hold the address of the listener, so the result has to be kept in a named
    // local that lives through every publish meant to reach it.
    Listener Make(std::string tag) { return Listener{std::move(tag), &log, {}}; }
    EventManager bus;
    std::vector<std::string> log;
};

// All three handlers are called for both publishes; the types decide only what they receive. With
// the string "-42", the text handler gets the data, while the untyped and the colour handler get
// null. Without a payload all three get null, and the sender arrives either way.
TEST_F(EventBus, PayloadReachesOnlyTypedHandlersOfItsType) {
    Engine::Runtime runtime;
    Engine::Scene scene(runtime);
    Engine::GameObject* sender = scene.CreateGameObject("Sender");

    Listener a = Make("a");
    bus.Subscribe(MapGameEvents::TASK_COMPLETED, &a, &Listener::OnUntyped);
    bus.Subscribe(MapGameEvents::TASK_COMPLETED, &a, &Listener::OnText);
    bus.Subscribe(MapGameEvents::TASK_COMPLETED, &a, &Listener::OnColor);

    bus.Publish(MapGameEvents::TASK_COMPLETED, CustomEventArgs<std::string>("-42"), sender);
    bus.Publish(MapGameEvents::TASK_COMPLETED, sender);

    EXPECT_EQ(log, (std::vector<std::string>{"a:untyped:null:Sender", "a:text:-42", "a:color:null",
                                             "a:untyped:null:Sender", "a:text:null", "a:color:null"}));
}

// A different case or a trailing space makes another name. The first publish happens before anyone
// has subscribed and must pass without effect.
TEST_F(EventBus, NamesAreExactAndPublishingToNobodyDoesNothing) {
    Listener a = Make("a");
    bus.Publish(MapGameEvents::SCORE_UPDATED, nullptr);
    bus.Subscribe(MapGameEvents::SCORE_UPDATED, &a, &Listener::OnUntyped);
    bus.Publish("scoreupdated", nullptr);
    bus.Publish("ScoreUpdated ", nullptr);
    EXPECT_TRUE(log.empty());
    // The literal stands in place of the constant on purpose of the check: it ties SCORE_UPDATED
    // to this exact spelling.
    bus.Publish("ScoreUpdated", nullptr);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(EventBus, FreshHandlerUnsubscribesFromEveryName) {
    Listener a = Make("a"), b = Make("b");
    bus.Subscribe(MapGameEvents::TASK_CREATED, EventHandler(&a, &Listener::OnUntyped));
    bus.Subscribe(MapGameEvents::AGENT_REFRESHED, EventHandler(&a, &Listener::OnUntyped));
    bus.Subscribe(MapGameEvents::AGENT_REFRESHED, EventHandler(&b, &Listener::OnUntyped));

    // Handlers built anew: same method of the same object counts as the same handler, and
    // the same method of another object does not.
    bus.Unsubscribe(MapGameEvents::TASK_CREATED, EventHandler(&a, &Listener::OnUntyped));
    bus.Unsubscribe(MapGameEvents::AGENT_REFRESHED, EventHandler(&a, &Listener::OnUntyped));
    // The object matches b's subscription but the method and handler kind do not, so nothing is
    // removed and the count below stays at 1.
    bus.Unsubscribe(MapGameEvents::AGENT_REFRESHED, TypedEventHandler<std::string>(&b, &Listener::OnText));

    EXPECT_FALSE(bus.HasEvent(MapGameEvents::TASK_CREATED));
    EXPECT_EQ(bus.SubscriptionCount(MapGameEvents::AGENT_REFRESHED), 1u);
    bus.Publish(MapGameEvents::TASK_CREATED, nullptr);
    bus.Publish(MapGameEvents::AGENT_REFRESHED, nullptr);
    // Only b's line appears: a was removed from both names, and TASK_CREATED has no handler left.
    EXPECT_EQ(log, (std::vector<std::string>{"b:untyped:null:nosender"}));

    bus.Unsubscribe(MapGameEvents::AGENT_REFRESHED, &b, &Listener::OnUntyped);
    EXPECT_FALSE(bus.HasEvent(MapGameEvents::AGENT_REFRESHED));
    bus.Publish(MapGameEvents::AGENT_REFRESHED, nullptr);
    EXPECT_EQ(log.size(), 1u);
    // Unsubscribing what is not subscribed is quietly ignored.
    bus.Unsubscribe(MapGameEvents::AGENT_REFRESHED, &b, &Listener::OnUntyped);
    bus.Unsubscribe("Nobody", &b, &Listener::OnUntyped);
}

// A publish works from the list as it stood when it began. The first one therefore still reaches
// b, although a has just removed it, and does not reach late. The second runs on the changed list,
// which is c followed by late.
TEST_F(EventBus, ChangesDuringPublishApplyFromTheNextPublish) {
    Listener a = Make("a"), b = Make("b"), c = Make("c"), late = Make("late");
    // a unsubscribes itself and b (later in the list), and subscribes `late`.
    a.onUntyped = [&] {
        bus.Unsubscribe("E", &a, &Listener::OnUntyped);
        bus.Unsubscribe("E", &b, &Listener::OnUntyped);
        bus.Subscribe("E", &late, &Listener::OnUntyped);
    };
    bus.Subscribe("E", &a, &Listener::OnUntyped);
    bus.Subscribe("E", &b, &Listener::OnUntyped);
    bus.Subscribe("E", &c, &Listener::OnUntyped);

    bus.Publish("E", nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a:untyped:null:nosender", "b:untyped:null:nosender",
                                             "c:untyped:null:nosender"}));
    log.clear();
    bus.Publish("E", nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"c:untyped:null:nosender", "late:untyped:null:nosender"}));
}

// A publish made inside a handler runs to its end before the outer one goes on. The expected order
// is outer, then inner, then tail through "Inner2", and last tail through "Outer". If the nested
// calls shared one working list with the outer publish, that last line could be lost or repeated.
TEST_F(EventBus, NestedPublishKeepsEachSnapshot) {
    Listener outer = Make("outer"), inner = Make("inner"), tail = Make("tail");
    outer.onUntyped = [&] { bus.Publish("Inner", nullptr); };
    inner.onUntyped = [&] { bus.Publish("Inner2", nullptr); };
    bus.Subscribe("Outer", &outer, &Listener::OnUntyped);
    bus.Subscribe("Outer", &tail, &Listener::OnUntyped);
    bus.Subscribe("Inner", &inner, &Listener::OnUntyped);
    bus.Subscribe("Inner2", &tail, &Listener::OnText);
    bus.Publish("Outer", nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"outer:untyped:null:nosender", "inner:untyped:null:nosender",
                                             "tail:text:null", "tail:untyped:null:nosender"}));
}

// Equal subscriptions are not merged, so one publish logs two lines.
TEST_F(EventBus, DoubleSubscriptionCallsTwiceAndOneUnsubscribeLeavesOne) {
    Listener a = Make("a");
    bus.Subscribe("E", &a, &Listener::OnText);
    bus.Subscribe("E", &a, &Listener::OnText);
    bus.Publish("E", CustomEventArgs<std::string>("x"), nullptr);
    EXPECT_EQ(log.size(), 2u);
    // The first call removes one of the two subscriptions and the second finds nothing more to
    // remove, so the publish below still logs one line.
    bus.Unsubscribe("E", &a, &Listener::OnText);
    bus.Unsubscribe("E", &a, &Listener::OnText);  // the registry knew only the newer one
    log.clear();
    bus.Publish("E", CustomEventArgs<std::string>("x"), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a:text:x"}));
}

// The bus lets the exception through and does not go on to b, so the log holds just the line a
// wrote before throwing. With the hook cleared, the next publish reaches both and brings the log
// from 1 line to 3.
TEST_F(EventBus, HandlerFailureEndsThePublishAndReachesThePublisher) {
    Listener a = Make("a"), b = Make("b");
    a.onUntyped = [] { throw std::runtime_error("boom"); };
    bus.Subscribe("E", &a, &Listener::OnUntyped);
    bus.Subscribe("E", &b, &Listener::OnUntyped);
    EXPECT_THROW(bus.Publish("E", nullptr), std::runtime_error);
    EXPECT_EQ(log.size(), 1u);
    // The bus is still usable afterwards.
    a.onUntyped = nullptr;
    bus.Publish("E", nullptr);
    EXPECT_EQ(log.size(), 3u);
}

// A subscriber whose life ends with its game object, which a plain Listener cannot show.
class BusComponent : public Engine::Component {
  public:
    int calls = 0;
    void OnEvent(Engine::Object*, EventArgs*) { ++calls; }
};

TEST_F(EventBus, DestroyedComponentSubscriberIsSkipped) {
    Engine::Runtime runtime;
    Engine::Scene scene(runtime);
    auto* kept = scene.CreateGameObject("Kept")->AddComponent<BusComponent>();
    auto* gone = scene.CreateGameObject("Gone")->AddComponent<BusComponent>();
    bus.Subscribe("E", gone, &BusComponent::OnEvent);
    bus.Subscribe("E", kept, &BusComponent::OnEvent);
    // Destroyed at once rather than at the end of a frame, since no frame is stepped before the
    // publish. The destroyed component was subscribed first, so the bus has to get past it to
    // reach kept.
    Engine::Object::DestroyImmediate(gone->gameObject());
    bus.Publish("E", nullptr);
    EXPECT_EQ(kept->calls, 1);
}

// The registry finds a handler by its object and kind, then by its method: two methods of one
// object, and one method of two objects of one type, are each their own handler.
TEST_F(EventBus, HandlersSharingAnObjectOrATypeAreToldApart) {
    Listener a = Make("a"), b = Make("b");
    bus.Subscribe("E", &a, &Listener::OnText);
    bus.Subscribe("E", &a, &Listener::OnUntyped);
    bus.Subscribe("E", &b, &Listener::OnText);
    // Each remaining subscription shares something with the removed one: a's other method shares
    // the object, and b's shares the method.
    bus.Unsubscribe("E", &a, &Listener::OnText);
    bus.Publish("E", CustomEventArgs<std::string>("x"), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a:untyped:null:nosender", "b:text:x"}));

    // Re-subscribed, a handler goes to the end of the order; the other name is untouched.
    bus.Subscribe("F", &a, &Listener::OnText);
    bus.Subscribe("E", &a, &Listener::OnText);
    log.clear();
    bus.Publish("E", CustomEventArgs<std::string>("y"), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a:untyped:null:nosender", "b:text:y", "a:text:y"}));
    bus.Unsubscribe("E", &b, &Listener::OnText);
    bus.Unsubscribe("E", &a, &Listener::OnText);
    bus.Unsubscribe("E", &a, &Listener::OnUntyped);
    // Emptying "E" must leave the same object and method subscribed under "F".
    EXPECT_FALSE(bus.HasEvent("E"));
    EXPECT_EQ(bus.SubscriptionCount("F"), 1u);
}

// A listener for one key hears only that key's publications, in subscription order among the
// name's plain listeners, and changes made during a publish apply from the next one.
TEST_F(EventBus, KeyedListenersHearTheirKeyInSubscriptionOrder) {
    Listener first = Make("first"), one = Make("one"), mid = Make("mid"), two = Make("two"),
             one2 = Make("one2");
    // Plain and keyed subscriptions are interleaved, so a bus that called one group before the
    // other would log a different order.
    bus.Subscribe("E", &first, &Listener::OnText);
    bus.SubscribeFor("E", "1", &one, &Listener::OnText);
    bus.Subscribe("E", &mid, &Listener::OnUntyped);
    bus.SubscribeFor("E", "2", &two, &Listener::OnText);
    bus.SubscribeFor("E", "1", &one2, &Listener::OnText);
    // Plain and keyed subscriptions count together: first and mid, plus one, two and one2.
    EXPECT_EQ(bus.SubscriptionCount("E"), 5u);

    // The string payload is matched against the key, so "1" reaches one and one2 but not two,
    // which listens for "2".
    bus.Publish("E", CustomEventArgs<std::string>("1"), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"first:text:1", "one:text:1", "mid:untyped:null:nosender",
                                             "one2:text:1"}));
    log.clear();
    // No payload, another payload type or an unknown key: the plain listeners only.
    bus.Publish("E", nullptr);
    bus.Publish("E", CustomEventArgs<Shade>(Shade::Red), nullptr);
    bus.Publish("E", CustomEventArgs<std::string>("3"), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"first:text:null", "mid:untyped:null:nosender",
                                             "first:text:null", "mid:untyped:null:nosender", "first:text:3",
                                             "mid:untyped:null:nosender"}));

    // `mid` takes `one` off key 1 and puts `two` on it during a publish for key 1.
    mid.onUntyped = [&] {
        bus.UnsubscribeFor("E", "1", &one, &Listener::OnText);
        // one2 is taken off as well. It comes after mid in the order, so its line in the log below
        // shows that the running publish keeps its own list.
        bus.UnsubscribeFor("E", "1", &one2, &Listener::OnText);
        bus.SubscribeFor("E", "1", &two, &Listener::OnText);
    };
    log.clear();
    bus.Publish("E", CustomEventArgs<std::string>("1"), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"first:text:1", "one:text:1", "mid:untyped:null:nosender",
                                             "one2:text:1"}));
    // Without this the hook would run again in the next publish and subscribe two under key "1" a
    // second time.
    mid.onUntyped = nullptr;
    log.clear();
    bus.Publish("E", CustomEventArgs<std::string>("1"), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"first:text:1", "mid:untyped:null:nosender", "two:text:1"}));

    // Unsubscribing under the wrong key, or plainly, leaves a keyed listener alone.
    bus.UnsubscribeFor("E", "1", &one, &Listener::OnText);
    bus.UnsubscribeFor("E", "9", &two, &Listener::OnText);
    bus.Unsubscribe("E", &two, &Listener::OnText);
    // None of the three calls above finds a match: one has already left key "1", two was never
    // under "9", and it has no plain subscription. What remains is first, mid, and two under both
    // "1" and "2".
    EXPECT_EQ(bus.SubscriptionCount("E"), 4u);
    // One handler under two keys is two subscriptions, and each has to be removed with its own
    // key.
    bus.UnsubscribeFor("E", "1", &two, &Listener::OnText);
    bus.UnsubscribeFor("E", "2", &two, &Listener::OnText);
    bus.Unsubscribe("E", &first, &Listener::OnText);
    bus.Unsubscribe("E", &mid, &Listener::OnUntyped);
    EXPECT_FALSE(bus.HasEvent("E"));
}

}  // namespace
