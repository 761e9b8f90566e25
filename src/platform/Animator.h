// A character's animation state machine as the game sees it: named bool, float, int and
// trigger parameters, plus the state last asked for.
#pragma once
#include <map>
#include <string>
#include "platform/Component.h"

class Animator : public Component {
public:
    float speed = 1.0f;

    void SetBool(const std::string& name, bool value) { _bools[name] = value; }
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { _floats[name] = value; }
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value) { _ints[name] = value; }
    int GetInteger(const std::string& name) const;

    // A trigger stays set until the state machine consumes it (ConsumeTrigger) or it is reset.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name) { _triggers[name] = false; }
    bool GetTrigger(const std::string& name) const;
    bool ConsumeTrigger(const std::string& name);
    // How many times the trigger was set in this animator's life.
    int TriggerCount(const std::string& name) const;

    void Play(const std::string& stateName) { _state = stateName; }
    const std::string& currentState() const { return _state; }

private:
    std::map<std::string, bool> _bools;
    std::map<std::string, float> _floats;
    std::map<std::string, int> _ints;
    std::map<std::string, bool> _triggers;
    std::map<std::string, int> _triggerCounts;
    std::string _state;
};
