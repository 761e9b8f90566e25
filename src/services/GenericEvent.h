// An analytics event: a name and typed parameters by index (each type counts from 0).
#pragma once
#include <map>
#include <string>

// Holds an event as a name plus one map per value type, so index 0 can carry a string, an int and
// a bool side by side. Setting an index again replaces its value, and the maps iterate in
// ascending index order.
class GenericEvent {
public:
    void SetEventName(std::string name) { _name = std::move(name); }
    void SetStringParam(int index, std::string text) { _strings[index] = std::move(text); }
    void SetIntParam(int index, int value) { _ints[index] = value; }
    void SetBoolParam(int index, bool value) { _bools[index] = value; }

    const std::string& EventName() const { return _name; }
    const std::map<int, std::string>& StringParams() const { return _strings; }
    const std::map<int, int>& IntParams() const { return _ints; }
    const std::map<int, bool>& BoolParams() const { return _bools; }

private:
    std::string _name;
    std::map<int, std::string> _strings;
    std::map<int, int> _ints;
    std::map<int, bool> _bools;
};
