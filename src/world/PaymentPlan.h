// How a buy pad spreads one payment of b units over time: total time, per-unit delay and steps.
#pragma once

// Paying more than 30 units always takes the maximum time; short payments scale with the
// amount. When the per-unit delay is below one physics step, several units go per step.
struct PaymentPlan {
    int units = 0;           // b: units paid by this visit
    float totalTime = 0;     // t
    float unitDelay = 0;     // d: time per unit
    int unitsPerStep = 1;    // u
    int steps = 0;           // n: steps after the first
    int firstStepUnits = 0;  // r: units of the first step
    float fixedStep = 0;     // the physics step the payment is timed in

    // Units paid at step i (0 .. steps).
    int UnitsAtStep(int i) const { return i == 0 ? firstStepUnits : unitsPerStep; }

    // The payment as groups: the odd units first (when there are any), then groups of
    // unitsPerStep, one every max(unitDelay, fixedStep).
    int Groups() const { return steps + (firstStepUnits > 0 ? 1 : 0); }
    int GroupUnits(int g) const { return g == 0 && firstStepUnits > 0 ? firstStepUnits : unitsPerStep; }
    // The physics step (0 = the one the payment starts in) in which group g is due. Counted
    // from the start, not from the previous group, so delays that are not whole steps do not
    // add up into a late finish.
    int GroupStep(int g) const;
    // The step in which the last group's interval has passed and the payment is complete:
    // the first step at or after totalTime when each unit takes a step or more.
    int FinishStep() const { return GroupStep(Groups()); }

    static PaymentPlan Make(int units, float minSpendTime, float maxSpendTime, float fixedStep);
};
