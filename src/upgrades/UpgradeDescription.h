// One stat line of an upgrade-screen entry: label, current value, what the next level adds.
#pragma once
#include <string>

struct UpgradeDescription {
    std::string prefix;
    std::string currentStat;
    std::string statStep;
};
