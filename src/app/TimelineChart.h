// A picture of a simulated play: the dollars held (blue) and the tier reached (orange) over game
// time, with a grid and the axes' figures; drawn pixel by pixel and written as a PNG.
#pragma once
#include <string>
#include "app/SimulationReport.h"

class TimelineChart {
public:
    static constexpr int kWidth = 960, kHeight = 540;
    static bool Write(const SimulationReport& report, const std::string& path, std::string& error);
};
