#include "world/PaymentPlan.h"
#include <algorithm>
#include <cmath>

PaymentPlan PaymentPlan::Make(int units, float minSpendTime, float maxSpendTime, float fixedStep) {
    PaymentPlan plan;
    plan.units = units;
    plan.fixedStep = fixedStep;
    if (units <= 0) return plan;
    // Single precision throughout, so the step counts match the tuned values exactly.
    if (units <= 30) plan.totalTime = minSpendTime + (maxSpendTime - minSpendTime) * static_cast<float>(units) / 30.0f;
    else plan.totalTime = maxSpendTime;
    plan.unitDelay = plan.totalTime / static_cast<float>(units);
    int perStep = 1;
    if (plan.unitDelay > 0.0f) {
        const float ratio = fixedStep / plan.unitDelay;
        perStep = static_cast<int>(std::ceil(ratio));
    } else {
        // No time to spread over: everything goes in the first step.
        perStep = units;
    }
    if (perStep < 1) perStep = 1;
    plan.unitsPerStep = perStep;
    plan.steps = units / perStep;
    plan.firstStepUnits = units % perStep;
    return plan;
}

int PaymentPlan::GroupStep(int g) const {
    if (g <= 0 || fixedStep <= 0.0f) return 0;
    const double interval = std::max(static_cast<double>(unitDelay), static_cast<double>(fixedStep));
    // A due time on a step boundary (within float noise) is paid in that step.
    return static_cast<int>(std::ceil(static_cast<double>(g) * interval / fixedStep - 1e-4));
}
