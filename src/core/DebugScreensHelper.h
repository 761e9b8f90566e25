// Process-wide list of every gate that has been initialised, for inspection.
#pragma once
#include <vector>

class ConditionalPerformer;

class DebugScreensHelper {
public:
    // In order of initialisation; only ever appended to. A gate destroyed since reads as null.
    static const std::vector<ConditionalPerformer*>& conditionObject() { return List(); }

    static void Add(ConditionalPerformer* performer) { List().push_back(performer); }
    // Called by a gate's destructor so the list never points at a dead gate.
    static void Forget(const ConditionalPerformer* performer) {
        for (auto& p : List())
            if (p == performer) p = nullptr;
    }

private:
    static std::vector<ConditionalPerformer*>& List() {
        static std::vector<ConditionalPerformer*> list;
        return list;
    }
};
