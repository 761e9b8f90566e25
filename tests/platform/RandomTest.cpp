/*
 * Pins the shared random generator in two ways: exact golden values for a fixed seed, and range
 * checks over many draws. Every draw advances one state that InitState, state and SetState
 * control, so the order and number of calls decide which values come out.
 */
#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include "platform/Random.h"

// Golden values: a seed must give the same game with every compiler and library.
TEST(Random, SeededSequenceIsFixed) {
    Random::InitState(42);
    EXPECT_EQ(Random::NextUInt(), 360185622u);
    EXPECT_EQ(Random::NextUInt(), 1627704702u);
    EXPECT_EQ(Random::NextUInt(), 880513817u);
    EXPECT_EQ(Random::NextUInt(), 1441732288u);

    // Seeding again restarts the sequence. The integer results fit scaling the raw draw over 2^32:
    // 360185622 is about 0.0839 of it, 0.0839 * 360 is 30.2, and -180 + 30 gives -150.
    Random::InitState(42);
    EXPECT_EQ(Random::Range(-180, 180), -150);
    EXPECT_EQ(Random::Range(-180, 180), -44);
    EXPECT_EQ(Random::Range(-180, 180), -107);
    EXPECT_EQ(Random::Range(-180, 180), -60);
    EXPECT_EQ(Random::Range(0.25f, 0.75f), 0.670954943f);
    EXPECT_EQ(Random::Range(0.25f, 0.75f), 0.719029546f);
    EXPECT_EQ(Random::Range(0.25f, 0.75f), 0.702751875f);
    EXPECT_EQ(Random::value(), 0.937917829f);
    EXPECT_EQ(Random::insideUnitCircle(), glm::vec2(-0.176257908f, -0.675693274f));
    EXPECT_EQ(Random::onUnitSphere(), glm::vec3(0.503075838f, -0.478029579f, 0.720001817f));
}

TEST(Random, RangesAndShapes) {
    Random::InitState(7);
    for (int i = 0; i < 2000; ++i) {
        // The integer maximum is exclusive, so this yields 3, 4 or 5, while the float form below
        // may return its maximum.
        const int n = Random::Range(3, 6);
        EXPECT_TRUE(n >= 3 && n < 6);
        const float f = Random::Range(-1.0f, 1.0f);
        EXPECT_TRUE(f >= -1.0f && f <= 1.0f);
        EXPECT_LE(glm::length(Random::insideUnitCircle()), 1.0f + 1e-6f);
        EXPECT_LE(glm::length(Random::insideUnitSphere()), 1.0f + 1e-6f);
        EXPECT_NEAR(glm::length(Random::onUnitSphere()), 1.0f, 1e-5f);
    }
    EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its minimum";
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);

    // Saving and restoring the state replays the same numbers.
    const Random::State saved = Random::state();
    const int a = Random::Range(0, 1000000);
    Random::SetState(saved);
    EXPECT_EQ(Random::Range(0, 1000000), a);
}
