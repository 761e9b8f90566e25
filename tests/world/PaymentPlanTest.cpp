#include <gtest/gtest.h>
#include "world/PaymentPlan.h"

namespace {

struct PlanCase {
    int units;
    float minTime, maxTime, step;
    float totalTime, unitDelay;
    int perStep, steps, first;
};

class PaymentPlanTable : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PaymentPlanTable, SpreadsUnitsOverTimeAndSteps) {
    const PlanCase& c = GetParam();
    const PaymentPlan plan = PaymentPlan::Make(c.units, c.minTime, c.maxTime, c.step);
    EXPECT_NEAR(plan.totalTime, c.totalTime, 1e-4);
    EXPECT_NEAR(plan.unitDelay, c.unitDelay, 1e-4);
    EXPECT_EQ(plan.unitsPerStep, c.perStep);
    EXPECT_EQ(plan.steps, c.steps);
    EXPECT_EQ(plan.firstStepUnits, c.first);
    int paid = 0;
    for (int i = 0; i <= plan.steps; ++i) paid += plan.UnitsAtStep(i);
    EXPECT_EQ(paid, c.units);
}

INSTANTIATE_TEST_SUITE_P(Schedules, PaymentPlanTable,
                         ::testing::Values(
                             // Ten units: 0.4 s, one unit per step after an empty first step.
                             PlanCase{10, 0.1f, 1.0f, 0.02f, 0.4f, 0.04f, 1, 10, 0},
                             // A hundred units: the maximum time, two units per physics step.
                             PlanCase{100, 0.1f, 1.0f, 0.02f, 1.0f, 0.01f, 2, 50, 0},
                             // Seven units with short times: the odd unit goes first, then three steps of two.
                             PlanCase{7, 0.05f, 0.3f, 0.02f, 0.108333f, 0.0154762f, 2, 3, 1},
                             // Exactly thirty units still scale with the amount (and reach the maximum).
                             PlanCase{30, 0.1f, 1.0f, 0.02f, 1.0f, 0.0333333f, 1, 30, 0},
                             // One unit: the minimum time plus a thirtieth of the span.
                             PlanCase{1, 0.1f, 1.0f, 0.02f, 0.13f, 0.13f, 1, 1, 0},
                             // 31 units take the maximum time whatever the amount.
                             PlanCase{31, 0.1f, 1.0f, 0.02f, 1.0f, 0.0322581f, 1, 31, 0}));

TEST(PaymentPlan, NothingToPayHasNoSteps) {
    const PaymentPlan plan = PaymentPlan::Make(0, 0.1f, 1.0f, 0.02f);
    EXPECT_EQ(plan.steps, 0);
    EXPECT_EQ(plan.UnitsAtStep(0), 0);
}

TEST(PaymentPlan, ZeroTimesPayEverythingInOneStep) {
    const PaymentPlan plan = PaymentPlan::Make(12, 0.0f, 0.0f, 0.02f);
    int paid = 0;
    for (int i = 0; i <= plan.steps; ++i) paid += plan.UnitsAtStep(i);
    EXPECT_EQ(paid, 12);
    EXPECT_LE(plan.steps, 1);
}

}  // namespace
