/*
 * Keeps an animator's parameters in one map per type; reading an unknown name gives a default and
 * adds no entry. A trigger is a latch: set twice before ConsumeTrigger, it is consumed once, while
 * its count rises by two.
 */
#include "platform/Animator.h"

namespace {
// V is deduced from the fallback alone, so the float getter must pass 0.0f: a plain 0 would cut
// 0.5 down to 0.
template <typename M, typename V>
V Lookup(const M& map, const std::string& name, V fallback) {
    auto it = map.find(name);
    return it == map.end() ? fallback : it->second;
}
}  // namespace

bool Animator::GetBool(const std::string& name) const { return Lookup(_bools, name, false); }
float Animator::GetFloat(const std::string& name) const { return Lookup(_floats, name, 0.0f); }
int Animator::GetInteger(const std::string& name) const { return Lookup(_ints, name, 0); }
bool Animator::GetTrigger(const std::string& name) const { return Lookup(_triggers, name, false); }
int Animator::TriggerCount(const std::string& name) const { return Lookup(_triggerCounts, name, 0); }

void Animator::SetTrigger(const std::string& name) {
    _triggers[name] = true;
    ++_triggerCounts[name];
}

bool Animator::ConsumeTrigger(const std::string& name) {
    auto it = _triggers.find(name);
    if (it == _triggers.end() || !it->second) return false;
    it->second = false;
    return true;
}
