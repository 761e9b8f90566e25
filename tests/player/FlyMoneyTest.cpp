// Flying notes: how the amount is split and when the end action runs.
#include <gtest/gtest.h>
#include "PlayerFixture.h"
#include "player/CanvasMoneyVisual.h"
#include "player/FlyMoneyModule.h"

namespace {

// The remainder goes to the first notes, one unit each: 23 over 10 gives a base of 2 with 3 left
// over, so three notes carry 3 and seven carry 2. An amount below the cap gets one note per unit,
// and a cap of 0 means no cap, so 4 over 0 is four notes of 1. In each case the weights must sum
// to the count.
TEST(FlyMoneyModule, WeightsAddUpToTheCount) {
    struct Case {
        int count, max;
        std::vector<int> weights;
    };
    const Case cases[] = {
        {23, 10, {3, 3, 3, 2, 2, 2, 2, 2, 2, 2}},
        {7, 10, {1, 1, 1, 1, 1, 1, 1}},
        {3, 10, {1, 1, 1}},
        {20, 10, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
        {0, 10, {}},
        {4, 0, {1, 1, 1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FlyMoneyModule::NoteWeights(c.count, c.max), c.weights) << c.count << " over " << c.max;
}

Template Note() {
    return [](Scene& s, Transform* parent) {
        GameObject* go = s.CreateGameObject("Note", parent);
        go->AddComponent<CanvasMoneyVisual>();
        return go;
    };
}

TEST(FlyMoneyModule, EndActionFollowsTheLastNoteSent) {
    PlayerWorld w(false);
    FlyMoneyModule fly;
    fly.maxMoneyCount = 10;
    fly.spawnInterval = 0.1f;
    fly.canvasMoneyVisual = Note();
    GameObject* start = w.scene.CreateGameObject("Start");
    fly.spawnPosition = &start->transform();
    GameObject* target = w.scene.CreateGameObject("Counter");
    std::vector<int> started, arrived;
    int ends = 0;
    // Starts at -1 so that an end action which did not run fails the check at the bottom.
    int arrivedBeforeEnd = -1;
    fly.FlyMoneyAnimation(
        3, &target->transform(), [&](int n) { started.push_back(n); }, [&](int n) { arrived.push_back(n); },
        [&] {
            ++ends;
            arrivedBeforeEnd = static_cast<int>(arrived.size());
        },
        *w.player);
    // Three notes leave 0.1 s apart, so 3 s covers both the sending and the flights.
    w.Seconds(3.0f);
    EXPECT_EQ(started, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(arrived.size(), 3u);
    EXPECT_EQ(ends, 1);
    // The end action runs right after the third note's own arrival action.
    EXPECT_GE(arrivedBeforeEnd, 1);
}

TEST(FlyMoneyModule, NothingIsSentForZero) {
    PlayerWorld w(false);
    FlyMoneyModule fly;
    fly.canvasMoneyVisual = Note();
    GameObject* target = w.scene.CreateGameObject("Counter");
    int ends = 0, starts = 0;
    // An amount of 0 is dropped entirely: the end action does not run either, so a caller must not
    // wait for it.
    fly.FlyMoneyAnimation(
        0, &target->transform(), [&](int) { ++starts; }, nullptr, [&] { ++ends; }, *w.player);
    w.Seconds(2.0f);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(ends, 0);
}

}  // namespace
