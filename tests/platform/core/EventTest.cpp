/*
 * Checks how an event calls its handlers, above all when a handler alters or raises the event that
 * is calling it. Handlers append to a list or bump counters, and the tests compare these with the
 * expected order and number of calls. Handlers may take the argument alone or the sender as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Event.h"

namespace {

struct Door {
    Platform::Event<Door, int> OnOpened{this};
    std::string name = "exit";
};

TEST(EventTest, HandlersRunInSubscriptionOrderWithSenderAndArgument) {
    Door door;
    std::vector<std::string> calls;
    door.OnOpened.Subscribe([&](int n) { calls.push_back("plain " + std::to_string(n)); });
    door.OnOpened.Subscribe(
        [&](Door& sender, int n) { calls.push_back(sender.name + " " + std::to_string(n)); });
    door.OnOpened.Raise(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"plain 3", "exit 3"}));
}

TEST(EventTest, ChangesDuringARaiseTakeEffectAsExpected) {
    Door door;
    std::vector<std::string> calls;
    Platform::SubscriptionId second = 0, self = 0;
    bool added = false;
    self = door.OnOpened.Subscribe([&](int) {
        calls.push_back("first");
        door.OnOpened.Unsubscribe(self);    // removing itself mid-raise
        // second is captured by reference, so it holds the real id by the time of the raise,
        // though it is assigned after this handler is subscribed.
        door.OnOpened.Unsubscribe(second);  // removing a later handler: it must not run
        if (!added) {
            added = true;
            door.OnOpened.Subscribe([&](int) { calls.push_back("late"); });  // waits for the next raise
        }
    });
    second = door.OnOpened.Subscribe([&](int) { calls.push_back("second"); });
    door.OnOpened.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    door.OnOpened.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
    // Both original handlers are gone, which leaves only "late".
    EXPECT_EQ(door.OnOpened.SubscriberCount(), 1u);
}

TEST(EventTest, RaisingAgainFromAHandlerReachesEveryoneOncePerRaise) {
    Platform::Event<void> ping;
    int a = 0, b = 0;
    // The first call of a raises again, which runs both handlers; the outer raise then goes on to
    // b. That makes two calls each, and the ++a == 1 test ends the nesting.
    ping.Subscribe([&] {
        if (++a == 1)
            ping.Raise();
    });
    ping.Subscribe([&] { ++b; });
    ping.Raise();
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
}

}  // namespace
