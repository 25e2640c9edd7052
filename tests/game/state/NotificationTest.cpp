/*
 * Checks the order in which a Notification calls its subscribers, which entry Unsubscribe removes,
 * and what happens when the list changes during a call or a subscriber is destroyed. Listeners
 * append their name, a tag and the argument to the shared calls vector, so one comparison covers
 * who ran, with what value and in what order. SetUp empties that vector before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/state/Notification.h"

namespace {

using tarvolin::Notification;

std::vector<std::string> calls;

// Kept an aggregate so that tests can fill name, list, victim and newcomer by position. The list
// pointer must be set before Drop or Add runs.
struct Listener {
    std::string name;
    Notification<int>* list = nullptr;
    Listener* victim = nullptr;
    Listener* newcomer = nullptr;

    void On(int v) { calls.push_back(name + std::to_string(v)); }
    void Other(int v) { calls.push_back(name + "other" + std::to_string(v)); }
    // Unsubscribes another listener from inside the call.
    void Drop(int v) {
        calls.push_back(name + "drop" + std::to_string(v));
        list->Unsubscribe(victim, &Listener::On);
    }
    // Subscribes another listener from inside the call.
    void Add(int v) {
        calls.push_back(name + "add" + std::to_string(v));
        list->Subscribe(newcomer, &Listener::On);
    }
};

class NotificationList : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    Notification<int> list;
    Listener a{"a"}, b{"b"};
};

TEST_F(NotificationList, CallsSubscribersInOrderAndTwiceWhenSubscribedTwice) {
    list.Invoke(1);
    EXPECT_TRUE(calls.empty());
    list.Subscribe(&a, &Listener::On);
    list.Subscribe(&b, &Listener::On);
    list.Subscribe(&a, &Listener::On);
    list.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "b2", "a2"}));
}

TEST_F(NotificationList, UnsubscribeRemovesOnlyTheLastMatchingEntry) {
    list.Subscribe(&a, &Listener::On);
    list.Subscribe(&a, &Listener::Other);
    list.Subscribe(&b, &Listener::On);
    list.Subscribe(&a, &Listener::On);
    // Removing the last of a's two On entries gives a3, aother3, b3; removing the first would give
    // aother3, b3, a3.
    list.Unsubscribe(&a, &Listener::On);
    list.Unsubscribe(&b, &Listener::Other);  // never subscribed: nothing happens
    list.Invoke(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a3", "aother3", "b3"}));
    list.Unsubscribe(&a, &Listener::On);
    list.Unsubscribe(&a, &Listener::On);
    calls.clear();
    list.Invoke(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"aother4", "b4"}));
}

TEST_F(NotificationList, ChangesMadeDuringACallTakeEffectFromTheNextCall) {
    Listener dropper{"d", &list, &b};
    Listener adder{"n", &list, nullptr, &a};
    list.Subscribe(&dropper, &Listener::Drop);
    list.Subscribe(&adder, &Listener::Add);
    list.Subscribe(&b, &Listener::On);
    // Drop removes b and Add appends a while this call runs, yet b still receives 1 and a receives
    // nothing.
    list.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"ddrop1", "nadd1", "b1"}));
    calls.clear();
    // Otherwise Add would subscribe a once more during the second call. Drop runs again with b
    // already gone, which changes nothing.
    list.Unsubscribe(&adder, &Listener::Add);
    list.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"ddrop2", "a2"}));
}

struct ComponentListener : engine::Behaviour<ComponentListener> {
    static constexpr const char* kTypeName = "ComponentListener";
    void On(int v) { calls.push_back("c" + std::to_string(v)); }
};

TEST_F(NotificationList, SkipsAComponentThatHasBeenDestroyed) {
    auto component = std::make_unique<ComponentListener>();
    list.Subscribe(component.get(), &ComponentListener::On);
    list.Subscribe(&a, &Listener::On);
    list.Invoke(1);
    // No Unsubscribe comes first, so Invoke(2) must pass over the dead entry and still reach a.
    component.reset();
    list.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"c1", "a1", "a2"}));
}

}  // namespace
