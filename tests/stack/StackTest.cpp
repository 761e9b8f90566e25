/*
 * Covers what a carried stack does as items are added, removed, shown and cleared. The stack
 * offers an item to its columns in order, and each column shows six and deals with the rest in its
 * own way: crypto items are hidden, dollars become a bare count. Flights end only when a test
 * calls Land, so the state during a flight and after it can be checked apart. Adding and removing
 * can also reorder the columns, which is why the tests keep pointers to them.
 */
#include <gtest/gtest.h>
#include "platform/Log.h"
#include "stack/StackFixture.h"

// With a capacity of 10, items 1 to 6 get a place each, 7 to 10 share the overflow place, and the
// eleventh is refused.
TEST(Stack, CryptoColumnOverflowHidesOnLandingThenMaxThenRefuses) {
    StackWorld w;
    w.stack->keepingColumn = StackWorld::Crypto({&w.bitcoin});
    w.stack->Init(&w.carrier->transform());
    ASSERT_EQ(w.stack->Columns.size(), 1u);
    JointStackColumn* col = w.stack->Columns[0];
    EXPECT_EQ(col->Slots.size(), 7u) << "six places on show and one overflow place";

    std::vector<TestItem*> items;
    int landed = 0;
    for (int i = 0; i < 7; ++i) {
        items.push_back(w.Item(&w.bitcoin));
        ASSERT_TRUE(w.stack->AddItemToStack(items.back(), [&](IStackable*) { ++landed; }));
    }
    TestItem* seventh = items.back();
    EXPECT_TRUE(seventh->gameObject().activeSelf()) << "visible while it flies";
    // Slot 6 is the seventh place, the overflow one, and the item belongs to it already during its
    // flight.
    EXPECT_EQ(&seventh->transform().parent()->gameObject(), &col->Slots[6]->position->gameObject());
    for (TestItem* it : items) it->Land();
    EXPECT_EQ(landed, 7);
    EXPECT_FALSE(seventh->gameObject().activeSelf()) << "hidden once landed on the overflow place";
    EXPECT_TRUE(items[5]->gameObject().activeSelf());
    EXPECT_TRUE(col->Slots[6]->available) << "the overflow place is never taken";
    EXPECT_EQ(w.CounterText(0), "7");

    // 7 + 3 reaches the capacity of 10. These three never land, so the counter goes by items
    // accepted, not by items landed.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(w.stack->AddItemToStack(w.Item(&w.bitcoin), nullptr));
    EXPECT_EQ(w.CounterText(0), "MAX");

    Log::Capture log;
    TestItem* eleventh = w.Item(&w.bitcoin);
    // A refused item must not report a landing, so its callback is watched as well as the return
    // value.
    bool ran = false;
    EXPECT_FALSE(w.stack->AddItemToStack(eleventh, [&](IStackable*) { ran = true; }));
    EXPECT_TRUE(log.Contains("Stack is full"));
    EXPECT_EQ(eleventh->flightsOn, 0);
    EXPECT_EQ(eleventh->transform().parent(), nullptr) << "left untouched";
    EXPECT_FALSE(ran);
    EXPECT_EQ(col->ItemsCount(), 10);
    EXPECT_FALSE(w.stack->AddResource(&w.ethereum)) << "no column takes this kind";
}

// Nine dollars are six items on show plus three bare units. Removals use up the units first, so
// the pile looks unchanged until the count drops to six.
TEST(Stack, DollarColumnSpendsHiddenUnitsFirstThenTopItemOnShow) {
    StackWorld w;
    w.stack->keepingColumn = StackWorld::Dollars(&w.dollar);
    w.stack->Init(&w.carrier->transform());
    std::vector<TestItem*> items;
    for (int i = 0; i < 9; ++i) {
        items.push_back(w.Item(&w.dollar));
        ASSERT_TRUE(w.stack->AddItemToStack(items.back(), nullptr));
    }
    // Overflow dollars are destroyed after landing, so the pointers items[6] to items[8] must not
    // be used past the next step. The rest of the test touches only items[5].
    for (TestItem* it : items) it->Land();
    w.Steps(1);  // the destroyed overflow items are gone at the end of the frame
    JointStackColumn* col = w.stack->Columns[0];
    EXPECT_EQ(col->ItemsCount(), 9);
    // The count says nine but only six objects are held; the other three have no item to hand
    // back.
    EXPECT_EQ(col->Items.size(), 6u);
    EXPECT_FALSE(col->HasVisualPlace());

    GameObject* target = w.scene.CreateGameObject("Bank");
    // Records each end-of-removal call. A null entry means that a unit left without an item.
    std::vector<IStackable*> ended;
    auto take = [&] {
        return w.stack->RemoveItemFromStack(
            &target->transform(), glm::vec3(0), [&](IStackable* i) { ended.push_back(i); }, nullptr, true);
    };
    // The count goes 9, 8, 7, 6 with no object involved, hence the null results.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(take(), nullptr) << "removal " << i + 1;
    EXPECT_EQ(ended, (std::vector<IStackable*>{nullptr, nullptr, nullptr})) << "no flight, told at once";
    EXPECT_EQ(col->ItemsCount(), 6);
    EXPECT_EQ(w.CounterText(0), "6");
    // The hidden units are used up, so a real item has to go: the last one that got a place.
    IStackable* fourth = take();
    EXPECT_EQ(fourth, items[5]) << "the top item on show";
    EXPECT_EQ(items[5]->flightsOff, 1);
    EXPECT_EQ(col->ItemsCount(), 5);
    EXPECT_EQ(col->Items.size(), 5u);
    // The three earlier calls only: this removal has an item in flight, so the fourth call comes
    // from Land below.
    EXPECT_EQ(ended.size(), 3u) << "its action waits for the arrival";
    items[5]->Land();
    EXPECT_EQ(ended.back(), items[5]);
}

TEST(Stack, FilteredRemovalSkipsBackColumnWithOtherKind) {
    StackWorld w;
    // The front column takes both kinds and is asked first, so b1, e1 and b2 all end up there in
    // that order.
    w.stack->countingColumns = {StackWorld::Crypto({&w.bitcoin, &w.ethereum})};
    w.stack->keepingColumn = StackWorld::Crypto({&w.ethereum});
    w.stack->Init(&w.carrier->transform());
    JointStackColumn* front = w.stack->Columns[0];
    JointStackColumn* back = w.stack->Columns[1];
    TestItem* b1 = w.Item(&w.bitcoin);
    TestItem* e1 = w.Item(&w.ethereum);
    TestItem* b2 = w.Item(&w.bitcoin);
    for (TestItem* it : {b1, e1, b2}) w.stack->AddItemToStack(it, nullptr);
    // Ethereum went to the front column too (it is first to accept); give the back one its own.
    back->AddItem(w.Item(&w.ethereum), nullptr);
    // Three items in front against one behind leave the order alone, so both pointers still match
    // their places.
    ASSERT_EQ(w.stack->Columns[1], back);
    // The back column holds a single ethereum, which the filter rejects, so the search must go on
    // to the front column instead of giving up.
    IStackable* got = w.stack->RemoveItemFromStack(
        nullptr, glm::vec3(0), nullptr, [&](IStackable* i) { return i->GetResource() == &w.bitcoin; }, false);
    EXPECT_EQ(got, b2) << "the topmost matching item of the front column";
    EXPECT_EQ(back->ItemsCount(), 1);
    EXPECT_EQ(front->Items, (std::vector<IStackable*>{b1, e1}));
    // With b2 taken from the top, e1 keeps the second place.
    EXPECT_EQ(&e1->transform().parent()->gameObject(), &front->Slots[1]->position->gameObject());

    Log::Capture log;
    // Both columns still hold items, but with none matching the result is the same as for an empty
    // stack: null and the log line.
    EXPECT_EQ(w.stack->RemoveItemFromStack(
                  nullptr, glm::vec3(0), nullptr, [](IStackable*) { return false; }, false),
              nullptr);
    EXPECT_TRUE(log.Contains("Stack is empty"));
}

TEST(Stack, AlignColumnsMovesFullerColumnForwardOnlyByTheProportion) {
    struct Case {
        int a, b;  // items shown by the first and second column, added a first
        bool swapped;
    };
    // 3 against 2 is a ratio of 1.5 and does not swap; 2 against 1 and 6 against 3 are a ratio of
    // 2 and do. Equal columns stay put.
    for (const Case c : {Case{2, 3, false}, Case{1, 2, true}, Case{3, 6, true}, Case{2, 2, false}}) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        StackWorld w;
        w.stack->countingColumns = {StackWorld::Crypto({&w.bitcoin})};
        w.stack->keepingColumn = StackWorld::Crypto({&w.ethereum});
        w.stack->Init(&w.carrier->transform());
        JointStackColumn* first = w.stack->Columns[0];
        for (int i = 0; i < c.a; ++i) w.stack->AddItemToStack(w.Item(&w.bitcoin), nullptr);
        for (int i = 0; i < c.b; ++i) w.stack->AddItemToStack(w.Item(&w.ethereum), nullptr);
        EXPECT_EQ(w.stack->Columns[0] != first, c.swapped);
        // Positions belong to the place in the list, so after a swap the columns have exchanged
        // positions too.
        EXPECT_EQ(w.stack->Columns[0]->transform().localPosition(), glm::vec3(0));
        EXPECT_EQ(w.stack->Columns[1]->transform().localPosition(), glm::vec3(1, 0, 0));
    }
    // A column that empties drifts behind its neighbour.
    StackWorld w;
    w.stack->countingColumns = {StackWorld::Crypto({&w.bitcoin})};
    w.stack->keepingColumn = StackWorld::Crypto({&w.ethereum});
    w.stack->Init(&w.carrier->transform());
    JointStackColumn* btc = w.stack->Columns[0];
    w.stack->AddItemToStack(w.Item(&w.bitcoin), nullptr);
    w.stack->AddItemToStack(w.Item(&w.ethereum), nullptr);
    ASSERT_EQ(w.stack->Columns[0], btc);
    // One against one kept the order. Taking the only bitcoin makes it zero against one, and the
    // filled column moves to the front.
    w.stack->RemoveItemFromStack(
        nullptr, glm::vec3(0), nullptr, [&](IStackable* i) { return i->GetResource() == &w.bitcoin; }, false);
    EXPECT_EQ(w.stack->Columns[1], btc);
    EXPECT_EQ(w.stack->GetFilledColumnsCount(), 1);
}

// Hiding reaches the items a column holds. Once Clear has dropped them, showing the stack must not
// bring back an item that is no longer its own.
TEST(Stack, ClearForgetsItemsSoShowingAgainLeavesThemAlone) {
    StackWorld w;
    w.stack->keepingColumn = StackWorld::Dollars(&w.dollar);
    w.stack->Init(&w.carrier->transform());
    TestItem* a = w.Item(&w.dollar);
    w.stack->AddItemToStack(a, nullptr);
    a->Land();
    w.stack->SetActive(false);
    EXPECT_FALSE(a->gameObject().activeSelf());
    w.stack->Clear();
    w.stack->SetActive(true);
    EXPECT_FALSE(a->gameObject().activeSelf());
    // The dollar count is kept apart from the items, so it has to be cleared as well, or removals
    // would still hand out units.
    EXPECT_EQ(w.stack->Columns[0]->ItemsCount(), 0) << "an emptied dollar column has no units left";
    EXPECT_EQ(w.stack->RemoveItemFromStack(nullptr, glm::vec3(0), nullptr, nullptr, false), nullptr);
}
