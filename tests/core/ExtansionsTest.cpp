/*
 * Checks small helpers (number text, ordering, tween killing, clamps, geometry, mesh volume,
 * transforms, colour tags) and the interval value types, largely by comparing results with values
 * worked out by hand. Tests that run tweens clear the global engine first and then step its frames
 * themselves. Tests that draw random numbers seed the shared generator first, so their draws
 * repeat from run to run.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>
#include "core/DebugX.h"
#include "core/Extansions.h"
#include "core/IntInterval.h"
#include "core/Interval.h"
#include "core/Vector3Clamped.h"
#include "core/Vector3Interval.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/tween/Tweens.h"

namespace {

TEST(Extansions, ToFormatStringGroupsDigitsByThrees) {
    // Groups are counted from the right and the sign is not part of one. The values 100 and 100000
    // check that a full leading group gets no separator before it.
    const std::pair<long long, const char*> cases[] = {
        {0, "0"},
        {7, "7"},
        {100, "100"},
        {999, "999"},
        {1000, "1 000"},
        {1234, "1 234"},
        {100000, "100 000"},
        {1234567, "1 234 567"},
        {-1234, "-1 234"},
        {9223372036854775807LL, "9 223 372 036 854 775 807"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(Extansions::ToFormatString(n), text) << n;
    // The smallest value is built by subtraction because 9223372036854775808 does not fit a long
    // long before the minus applies. For the same reason, code that negates the number before
    // formatting it would overflow here.
    EXPECT_EQ(Extansions::ToFormatString(-9223372036854775807LL - 1), "-9 223 372 036 854 775 808");
}

struct Keyed {
    char id;
    float key;
    bool operator==(const Keyed&) const = default;
};

// Joins the ids so that a whole order can be compared as one short string.
std::string Ids(const std::vector<Keyed>& v) {
    std::string s;
    for (const Keyed& k : v) s.push_back(k.id);
    return s;
}

TEST(Extansions, OrderByPartMovesKeysThatAreLargeEnough) {
    struct Case {
        std::vector<Keyed> source;
        // How many times an earlier key a later one must reach to move ahead of it. With 2, b
        // passes a because 3 is at least 2 * 1, while c stays behind a because 1.5 is not.
        float part;
        std::string expected;
    };
    const Case cases[] = {
        {{{'a', 1}, {'b', 3}, {'c', 2}}, 1, "bca"},     // keys 3, 2, 1
        {{{'a', 1}, {'b', 3}, {'c', 1.5f}}, 2, "bac"},  // keys 3, 1, 1.5
        {{{'z', 0}, {'b', 5}, {'c', 6}}, 10, "bcz"},    // zero key sinks on every comparison
        {{{'a', 2}, {'b', 2}}, 1, "ba"},                // equal keys swap on every comparison
        {{{'a', 2}, {'b', 2}, {'c', 2}}, 1, "cba"},
        {{}, 1, ""},
    };
    auto key = [](const Keyed& k) { return k.key; };
    for (const Case& c : cases) EXPECT_EQ(Ids(Extansions::OrderByPart(c.source, key, c.part)), c.expected);
}

TEST(Extansions, SafeKillOfNoneOrStaleDoesNothingAndOfLiveRunsNoCallback) {
    Tweens::KillAll();
    // Default handles refer to no tween, and killing them has to be harmless.
    Extansions::SafeKill(Tween());
    Extansions::SafeKill(Sequence());
    int calls = 0;
    float v = 0;
    Tween t = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).OnComplete([&] { ++calls; });
    Sequence s = Tweens::Sequence().AppendInterval(0.5f).AppendCallback([&] { ++calls; });
    Extansions::SafeKill(t);
    Extansions::SafeKill(s);
    Extansions::SafeKill(t);  // already gone
    // Eight quarter-second frames make two seconds, past the end of both the one-second tween and
    // the half-second sequence, so a survivor would change calls or v.
    for (int i = 0; i < 8; ++i) TweenEngine::UpdateFrame(0.25f, 0.25f);
    EXPECT_EQ(calls, 0);
    EXPECT_FLOAT_EQ(v, 0);
}

TEST(Extansions, FloatAndVectorComparisons) {
    EXPECT_TRUE(Extansions::IsEqZero(0.0000005f, 0.000001f));
    // The tolerance itself still counts as zero, and the sign is ignored.
    EXPECT_TRUE(Extansions::IsEqZero(-0.000001f, 0.000001f));
    EXPECT_FALSE(Extansions::IsEqZero(0.00001f, 0.000001f));
    EXPECT_TRUE(Extansions::IsEqFloat(1.0f, 1.05f, 0.1f));
    EXPECT_FALSE(Extansions::IsEqFloat(1.0f, 1.2f, 0.1f));
    EXPECT_TRUE(Extansions::CompareVector3({1, 2, 3}, {1.05f, 1.95f, 3}, 0.1f));
    EXPECT_FALSE(Extansions::CompareVector3({1, 2, 3}, {1, 2, 3.2f}, 0.1f));
    std::vector<int> empty, full{1};
    // The helper takes a pointer, so a missing vector and an empty one give the same answer.
    EXPECT_TRUE(Extansions::IsNullOrEmpty(static_cast<std::vector<int>*>(nullptr)));
    EXPECT_TRUE(Extansions::IsNullOrEmpty(&empty));
    EXPECT_FALSE(Extansions::IsNullOrEmpty(&full));
}

TEST(Extansions, ClampsAndAngles) {
    EXPECT_EQ(Extansions::ClampMagnitude({10, 0, 0}, 1, 5), glm::vec3(5, 0, 0));
    EXPECT_EQ(Extansions::ClampMagnitude({0, 0.5f, 0}, 1, 5), glm::vec3(0, 1, 0));
    // A zero vector has no direction to stretch along, so it is returned unchanged even though it
    // is shorter than the minimum.
    EXPECT_EQ(Extansions::ClampMagnitude({0, 0, 0}, 1, 5), glm::vec3(0, 0, 0));
    EXPECT_EQ(Extansions::ClampVector({-1, 5, 0.5f}, {0, 0, 0}, {1, 1, 1}), glm::vec3(0, 1, 0.5f));
    // Each row holds the angle, the left edge of a full turn, and the result. Whole turns are
    // added or removed until the angle lies between left and left + 360, with both ends allowed:
    // 360 stays 360 for left 0, 540 becomes 180 for left -180, and -190 becomes 170.
    const std::tuple<float, float, float> angles[] = {
        {-30, 0, 330}, {725, 0, 5}, {360, 0, 360}, {0, 0, 0}, {-190, -180, 170}, {540, -180, 180}, {-720, 0, 0},
    };
    for (const auto& [in, left, out] : angles) EXPECT_FLOAT_EQ(Extansions::ToNormalCoordinates(in, left), out) << in;
    // Each axis is brought into range on its own: -90 + 360 = 270, 400 - 360 = 40, and 10 stays.
    EXPECT_EQ(Extansions::ToNormalRotation({-90, 400, 10}, 0), glm::vec3(270, 40, 10));
    EXPECT_EQ(Extansions::ClampMax(5, 3), 3);
    EXPECT_EQ(Extansions::ClampMin(1.5f, 2.0f), 2.0f);
    EXPECT_FLOAT_EQ(Extansions::DistanceTo(2, -3), 5);
}

TEST(Extansions, ProjectionsProportionsAndPlanes) {
    EXPECT_FLOAT_EQ(Extansions::ProjectDrag(glm::vec3(1, 2, 3), glm::vec3(0, 2, 0)), 2);
    // The result is the sum of the projection's components, not its length: 0.5 + 0.5 = 1, where
    // the length would be about 0.71.
    EXPECT_FLOAT_EQ(Extansions::ProjectDrag(glm::vec3(1, 0, 0), glm::vec3(1, 1, 0)), 1);  // (0.5, 0.5, 0)
    EXPECT_FLOAT_EQ(Extansions::ProjectDrag(glm::vec2(3, 4), glm::vec2(1, 0)), 3);
    // A zero direction gives 0; the projection formula would otherwise divide by its squared
    // length.
    EXPECT_FLOAT_EQ(Extansions::ProjectDrag(glm::vec3(3, 4, 5), glm::vec3(0, 0, 0)), 0);
    EXPECT_FLOAT_EQ(Extansions::PercentFromSize(15, 10, 20), 0.5f);
    EXPECT_FLOAT_EQ(Extansions::PercentFromSize(15, 10, 10), 0.0f) << "an empty range gives 0, not a division by zero";
    EXPECT_FLOAT_EQ(Extansions::SizeFromPercent(0.25f, 10, 20), 12.5f);
    // 15 lies halfway between 10 and 20, and halfway between 0 and 100 is 50.
    EXPECT_FLOAT_EQ(Extansions::ProjectSize(15, 10, 20, 0, 100), 50);
    // The plane is given by a point and a normal and comes back as a, b, c, d of ax + by + cz + d
    // = 0. Here d = -(0*0 + 1*2 + 0*0) = -2.
    const auto c = Extansions::coefPloskost({0, 2, 0}, {0, 1, 0});
    EXPECT_EQ(c, (std::array<float, 4>{0, 1, 0, -2}));
    EXPECT_FLOAT_EQ(Extansions::Distance({3, 5, 1}, {0, 2, 0}, {0, 1, 0}), 3);
    // The normal need not have unit length and the side does not matter: |2 * -1 - 4| / 2 = 3.
    EXPECT_FLOAT_EQ(Extansions::Distance({3, -1, 1}, {0, 2, 0}, {0, 2, 0}), 3);
    EXPECT_FLOAT_EQ(Extansions::SignedVolumeOfTriangle({1, 0, 0}, {0, 1, 0}, {0, 0, 1}), 1.0f / 6);
    // Swapping two corners reverses the winding and with it the sign, which is what lets the
    // volumes of a closed mesh add up.
    EXPECT_FLOAT_EQ(Extansions::SignedVolumeOfTriangle({0, 1, 0}, {1, 0, 0}, {0, 0, 1}), -1.0f / 6);
}

TEST(Extansions, MeshVolumeSumsEveryTriangle) {
    Mesh tetra;
    tetra.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // The three faces that touch the origin have zero signed volume, so the whole 1/6 comes from
    // face 1, 2, 3 at the end of the second list. A sum over the first submesh alone would give 0.
    tetra.triangles = {{0, 2, 1, 0, 1, 3}, {0, 3, 2, 1, 2, 3}};  // two submeshes
    EXPECT_NEAR(Extansions::Volume(tetra), 1.0f / 6, 1e-6f);
    tetra.triangles.push_back({0, 1, 9});  // a broken index is skipped
    EXPECT_NEAR(Extansions::Volume(tetra), 1.0f / 6, 1e-6f);
    auto box = Mesh::Build(MeshKind::Box);
    EXPECT_NEAR(Extansions::Volume(*box), 1.0f, 1e-4f);
}

TEST(Extansions, RandomPositionInsideStaysInTheBox) {
    Random::InitState(7);
    for (int i = 0; i < 200; ++i) {
        // The second argument is the full size, not half of it: x spans 10 - 1 to 10 + 1, z spans
        // -4 - 2 to -4 + 2, and a size of 0 pins y.
        const glm::vec3 p = Extansions::GetRandomPositionInside({10, 0, -4}, {2, 0, 4});
        ASSERT_GE(p.x, 9.0f);
        ASSERT_LE(p.x, 11.0f);
        ASSERT_EQ(p.y, 0.0f);
        ASSERT_GE(p.z, -6.0f);
        ASSERT_LE(p.z, -2.0f);
    }
}

TEST(Extansions, SetDissolveReplacesTheRunningFade) {
    Tweens::KillAll();
    Material mat;
    mat.SetFloat("_Dissolve", 1.0f);
    // True fades the property towards 0, false towards 1.
    Extansions::SetDissolve(mat, true, 1.0f);
    TweenEngine::UpdateFrame(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(mat.GetFloat("_Dissolve"), 0.5f);
    // The new fade starts from the current 0.5 and takes its own full second to reach 1, which
    // gives 0.75 halfway. With the first fade still alive, both would write the same property.
    Tween back = Extansions::SetDissolve(mat, false, 1.0f);  // kills the first fade
    TweenEngine::UpdateFrame(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(mat.GetFloat("_Dissolve"), 0.75f);
    TweenEngine::UpdateFrame(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(mat.GetFloat("_Dissolve"), 1.0f);
    EXPECT_FALSE(back.IsActive());
}

TEST(Extansions, SetLocalRotationWithoutGlobalTurnsTheParent) {
    Scene scene;
    GameObject* parent = scene.CreateGameObject("Parent");
    GameObject* child = scene.CreateGameObject("Child", &parent->transform());
    // With a second child, a helper that detached and reattached the first one would change its
    // index. An only child would be at 0 either way.
    scene.CreateGameObject("Sibling", &parent->transform());
    parent->transform().SetEulerAngles({0, 30, 0});
    child->transform().SetLocalEulerAngles({10, 20, 0});
    const glm::quat world = child->transform().rotation();
    const glm::quat local = Transform::Euler({0, 90, 0});
    // The child takes the given local rotation while its world rotation stays, so the parent has
    // to turn to world * inverse(local).
    Extansions::SetLocalRotationWithoutGlobal(child->transform(), local);
    EXPECT_EQ(child->transform().parent(), &parent->transform());
    EXPECT_EQ(child->transform().GetSiblingIndex(), 0);
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(child->transform().rotation(), world)), 1.0f, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(child->transform().localRotation(), local)), 1.0f, 1e-5f);
}

struct Marker : Component {};

TEST(Extansions, CheckAndAddComponentAddsOnlyWhenMissing) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("Go");
    Marker* first = Extansions::CheckAndAddComponent<Marker>(*go);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Extansions::CheckAndAddComponent<Marker>(*go), first);
    EXPECT_EQ(go->GetComponents<Marker>().size(), 1u);
}

TEST(DebugX, ColorMessageWrapsTheTextInAHexColourTag) {
    const std::pair<glm::vec4, const char*> cases[] = {
        {{0, 1, 0, 1}, "<color=#00FF00>x</color>"},         {{1, 0, 1, 1}, "<color=#FF00FF>x</color>"},
        {{0, 0, 1, 1}, "<color=#0000FF>x</color>"},         {DebugX::DefaultColor, "<color=#7F7F7F>x</color>"},
        {DebugX::WarningColor, "<color=#FFFF4C>x</color>"}, {DebugX::ErrorColor, "<color=#FF6666>x</color>"},
        {{2, -1, 0.999f, 1}, "<color=#FF00FE>x</color>"},  // out of range clamps, truncates
    };
    // Channels are clamped to 0..1, scaled by 255 and cut to whole numbers: 0.999 * 255 = 254.7
    // becomes FE, where rounding would give FF. The six digits leave no place for alpha.
    for (const auto& [colour, text] : cases) EXPECT_EQ(DebugX::ColorText("x", colour), text);
    EXPECT_EQ(DebugX::ColorText("x"), "<color=#7F7F7F>x</color>");
    Log::Capture capture;
    DebugX::ColorMessage("hello", {0, 1, 0, 1});
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].level, LogLevel::Info);
    // The logged text is the bare message; the colour passed in leaves no tag in it.
    EXPECT_EQ(capture.lines()[0].text, "hello");
}

TEST(Intervals, IntIntervalNeverYieldsItsMaximum) {
    Random::InitState(42);
    IntInterval range;
    range.minValue = 2;
    range.maxValue = 5;
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) seen.insert(range.RandomValue());
    // Comparing the whole set checks two things at once: nothing outside 2 to 4 is drawn, and each
    // of the three values does come up.
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
    EXPECT_EQ(range.Proportion(0.5f), 3);  // 2 + trunc(1.5)
    // 3 * 0.99 = 2.97 is cut to 2, so a share just below 1 still stays under the maximum.
    EXPECT_EQ(range.Proportion(0.99f), 4);
}

TEST(Intervals, IntervalRandomStaysInsideBothEndsIncluded) {
    Random::InitState(3);
    Interval range;
    EXPECT_FLOAT_EQ(range.MinValue(), 0.25f);
    EXPECT_FLOAT_EQ(range.MaxValue(), 0.75f);
    for (int i = 0; i < 1000; ++i) {
        const float v = range.RandomValue();
        ASSERT_GE(v, 0.25f);
        ASSERT_LE(v, 0.75f);
    }
    range.minValue = range.maxValue = 0.5f;
    EXPECT_FLOAT_EQ(range.RandomValue(), 0.5f);
    EXPECT_FLOAT_EQ(range.Proportion(0.3f), 0.5f);
    Interval wide;
    // The default ends give 0.25 + 0.5 * (0.75 - 0.25) = 0.5.
    EXPECT_FLOAT_EQ(wide.Proportion(0.5f), 0.5f);
}

TEST(Intervals, SettersClampToTheLimits) {
    Interval f(0, 10, false);
    EXPECT_FALSE(f.canChangeLimit);
    EXPECT_FLOAT_EQ(f.MinValue(), 0.25f) << "the limits constructor keeps the value defaults";
    f.SetMinValue(-3);
    f.SetMaxValue(12.5f);
    EXPECT_FLOAT_EQ(f.MinValue(), 0);
    EXPECT_FLOAT_EQ(f.MaxValue(), 10);
    IntInterval i(0, 10, true);
    EXPECT_EQ(i.minValue, 0);
    EXPECT_EQ(i.maxValue, 1);
    // The integer setter takes a float, cuts the fraction and keeps the result within the limits:
    // 7.9 becomes 7, and 12.7 ends at 10.
    i.SetMaxValue(7.9f);
    EXPECT_EQ(i.maxValue, 7);
    i.SetMaxValue(12.7f);
    EXPECT_EQ(i.maxValue, 10);
    i.SetMinValue(-3.5f);
    EXPECT_EQ(i.minValue, 0);
    EXPECT_FLOAT_EQ(i.MaxValue(), 10.0f);
}

TEST(Intervals, VectorRangesDrawPerAxisInOrder) {
    Vector3Interval v;
    EXPECT_EQ(v.MinValue(), glm::vec3(0.25f));
    EXPECT_EQ(v.MaxValue(), glm::vec3(0.75f));
    v.minValueX = 0;
    v.maxValueX = 1;
    v.minValueY = 10;
    v.maxValueY = 10;
    v.minValueZ = -2;
    v.maxValueZ = -1;
    Random::InitState(11);
    const glm::vec3 r = v.RandomValue();
    // Seeding again with the same number replays the sequence, so the three draws below match only
    // if RandomValue asks for x, y and z in this order with these ranges. Reordering the axes
    // there would change seeded results.
    Random::InitState(11);
    const float x = Random::Range(0.0f, 1.0f);
    const float y = Random::Range(10.0f, 10.0f);
    const float z = Random::Range(-2.0f, -1.0f);
    EXPECT_EQ(r, glm::vec3(x, y, z));
    const Vector3Interval limited({-1, -1, -1}, {2, 2, 2}, false);
    EXPECT_EQ(limited.maxLimit, glm::vec3(2));
    EXPECT_FLOAT_EQ(limited.minValueY, 0.25f);

    Vector3Clamped c;
    EXPECT_EQ(glm::vec3(c.X(), c.Y(), c.Z()), glm::vec3(0.5f));
    const Vector3Clamped d({-1, -1, -1}, {1, 1, 1}, false);
    EXPECT_EQ(d.minValue, glm::vec3(-1));
    EXPECT_FALSE(d.canChangeLimit);
}

}  // namespace
