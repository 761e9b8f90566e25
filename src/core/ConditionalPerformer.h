// A gate for a timed activity: any blocker stops it at once; it is allowed again a fixed delay
// after the last blocker leaves, unless a new blocker arrives first.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "platform/Object.h"
#include "platform/tween/Tweens.h"

class ConditionalPerformer {
public:
    ConditionalPerformer() = default;
    explicit ConditionalPerformer(float invokeDelay) : invokeDelay(invokeDelay) {}
    // The pending allow points back at this gate, so a gate is neither copied nor moved.
    ConditionalPerformer(const ConditionalPerformer&) = delete;
    ConditionalPerformer& operator=(const ConditionalPerformer&) = delete;
    ~ConditionalPerformer();

    void Init(std::function<void()> action, std::function<void()> onStop, std::string debug);
    void AddCondition(const Object& conditionObject);
    void RemoveCondition(const Object& conditionObject);
    void PrintValue(const Object& conditionObject) const;

    // The blockers' text forms in list order ("null" for one destroyed meanwhile).
    std::vector<std::string> ConditionsNames() const;
    int ConditionsCount() const { return static_cast<int>(_conditions.size()); }
    bool IsBlocked() const { return !_conditions.empty(); }
    bool IsAllowPending() const { return _invokeSequence.IsActive(); }

    // Seconds between the last blocker leaving and the allow action.
    float invokeDelay = 2.0f;
    // Label of the log lines; empty means silent.
    std::string Debug;

private:
    struct Blocker {
        const Object* object;
        std::shared_ptr<Object::Life> life;
    };
    std::vector<Blocker> _conditions;
    Sequence _invokeSequence;
    std::function<void()> _action;
    std::function<void()> _onStop;
};
