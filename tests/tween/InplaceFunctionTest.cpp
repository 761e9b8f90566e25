/*
 * Uses a shared_ptr's use count to check that callables held in InplaceFunction, and callbacks
 * held by a tween, let go of their captures on scope exit or kill.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include "platform/tween/InplaceFunction.h"
#include "platform/tween/Tweens.h"

namespace {

TEST(InplaceFunction, SmallAndLargeCallablesRunMoveAndAreDestroyed) {
    auto token = std::make_shared<int>(5);
    {
        InplaceFunction<int(int), 32> small = [token](int x) { return *token + x; };
        std::array<long long, 16> big{};
        big[15] = 7;
        // The array alone is 128 bytes, well above the 32 in the template argument, while the
        // capture of small is just a shared_ptr.
        InplaceFunction<int(int), 32> large = [token, big](int x) { return static_cast<int>(big[15]) + x; };
        EXPECT_EQ(small(1), 6);
        EXPECT_EQ(large(1), 8);
        InplaceFunction<int(int), 32> moved = std::move(large);
        EXPECT_FALSE(large);
        EXPECT_EQ(moved(2), 9);
        // Three owners: token itself, the copy in small and the one in moved. A fourth would mean
        // large kept its copy.
        EXPECT_EQ(token.use_count(), 3);
    }
    EXPECT_EQ(token.use_count(), 1) << "both captures released";
    InplaceFunction<void(), 48> empty = std::function<void()>();
    EXPECT_FALSE(empty) << "an empty std::function stays empty";
}

TEST(InplaceFunction, AKilledTweenReleasesWhatItsCallbacksCaptured) {
    Tweens::KillAll();
    auto token = std::make_shared<int>(0);
    float v = 0;
    Tween t = Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f).OnComplete([token] { ++*token; });
    EXPECT_EQ(token.use_count(), 2);
    t.Kill();
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_EQ(*token, 0);
}

}  // namespace
