/*
 * Checks that an event calls its handlers in the order they were added and stays consistent when
 * handlers come and go while it is being raised. Each handler appends a number to a list, so the
 * list shows who ran and when.
 */
#include <gtest/gtest.h>
#include <vector>
#include "platform/Event.h"

TEST(Event, HandlersRunInSubscriptionOrder) {
    Event<int> e;
    std::vector<int> calls;
    e += [&](int v) { calls.push_back(v * 10 + 1); };
    e.Subscribe([&](int v) { calls.push_back(v * 10 + 2); });
    e(4);
    EXPECT_EQ(calls, (std::vector<int>{41, 42}));
}

TEST(Event, MutationDuringARaise) {
    Event<> e;
    std::vector<int> calls;
    // Declared ahead of the lambda, which captures them by reference and reads their values only
    // when the event is raised.
    EventHandlerId second = 0, self = 0;
    self = e.Subscribe([&] {
        calls.push_back(1);
        e.Unsubscribe(self);               // removing itself
        e.Unsubscribe(second);             // removing a later handler: skipped in this raise
        e += [&] { calls.push_back(3); };  // added: first called by the next raise
    });
    second = e.Subscribe([&] { calls.push_back(2); });
    e();
    EXPECT_EQ(calls, (std::vector<int>{1}));
    e();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    EXPECT_EQ(e.HandlerCount(), 1u);
}
