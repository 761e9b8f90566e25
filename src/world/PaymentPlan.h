// How a buy pad spreads one payment of b units over time: total time, per-unit delay and steps.
#pragma once

// Paying more than 30 units always takes the maximum time; short payments scale with the
// amount. When the per-unit delay is below one physics step, several units go per step.
struct PaymentPlan {
    int units = 0;          // b: units paid by this visit
    float totalTime = 0;    // t
    float unitDelay = 0;    // d: wait after each step that paid something
    int unitsPerStep = 1;   // u
    int steps = 0;          // n: steps after the first
    int firstStepUnits = 0; // r: units of the first step

    // Units paid at step i (0 .. steps).
    int UnitsAtStep(int i) const { return i == 0 ? firstStepUnits : unitsPerStep; }

    static PaymentPlan Make(int units, float minSpendTime, float maxSpendTime, float fixedStep);
};
