/*
 * Keeps a list of distinct blockers and turns its changes into calls: the first blocker runs the
 * stop action, and the last one leaving starts a delay that ends in the allow action. Both paths
 * kill the waiting sequence first, so at most one allow is pending.
 */
#include "core/ConditionalPerformer.h"

#include <algorithm>
#include <fmt/format.h>
#include "core/DebugScreensHelper.h"
#include "core/DebugX.h"
#include "core/Extansions.h"

namespace {
const glm::vec4 kMagenta{1.0f, 0.0f, 1.0f, 1.0f};
}  // namespace

ConditionalPerformer::~ConditionalPerformer() {
    // The delayed callback captures this, so it must not outlive the gate.
    Extansions::SafeKill(_invokeSequence);
    DebugScreensHelper::Forget(this);
}

void ConditionalPerformer::Init(std::function<void()> action, std::function<void()> onStop, std::string debug) {
    _action = std::move(action);
    _onStop = std::move(onStop);
    Debug = std::move(debug);
    DebugScreensHelper::Add(this);
}

void ConditionalPerformer::AddCondition(const Object& conditionObject) {
    const bool known = std::any_of(_conditions.begin(), _conditions.end(),
                                   [&](const Blocker& b) { return b.object == &conditionObject; });
    // The life token lets ConditionsNames see whether the object still exists before following the
    // raw pointer.
    if (!known) _conditions.push_back({&conditionObject, conditionObject.LifeToken()});
    PrintValue(conditionObject);
    Extansions::SafeKill(_invokeSequence);
    // Adding the sole blocker again also gets here, so the stop action must tolerate repeats.
    if (_conditions.size() == 1 && _onStop) _onStop();
}

void ConditionalPerformer::RemoveCondition(const Object& conditionObject) {
    std::erase_if(_conditions, [&](const Blocker& b) { return b.object == &conditionObject; });
    PrintValue(conditionObject);
    // An empty gate passes this test too, so removing an object that never blocked starts or
    // restarts the delay.
    if (!_conditions.empty()) return;
    Extansions::SafeKill(_invokeSequence);
    _invokeSequence = Tweens::Sequence().AppendInterval(invokeDelay).AppendCallback([this] {
        if (_action) _action();
    });
}

void ConditionalPerformer::PrintValue(const Object& conditionObject) const {
    if (Debug.empty()) return;
    DebugX::ColorMessage(fmt::format("ConditionalPerformer::  {0}      {1}       {2}", Debug, _conditions.size(),
                                     conditionObject.ToString()),
                         kMagenta);
}

std::vector<std::string> ConditionalPerformer::ConditionsNames() const {
    std::vector<std::string> names;
    names.reserve(_conditions.size());
    for (const Blocker& b : _conditions) names.push_back(b.life && b.life->alive ? b.object->ToString() : "null");
    return names;
}
