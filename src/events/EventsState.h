// The timed events as a tester reads them: each activity's state, when it is next due, and what blocks it.
#pragma once
#include <vector>
#include <nlohmann/json.hpp>

class AutoConvertEventController;
class BoostsController;
class ElectricityShutDownController;
class SupercoinsGeneratorsController;
class Chunk;
class CashRainController;
class Extratrader;
class PlayerController;

namespace EventsState {
// Times are game seconds (null when nothing is scheduled); blockers are the gates' names.
nlohmann::json Describe(const CashRainController* cashRain, const AutoConvertEventController* autoConvert,
                        PlayerController* player);
// Adds the special coins (`superCoins`), the mining boost (`miningBoost`) and the power cut
// (`powerCut`) to a section made by Describe.
void DescribeBonuses(nlohmann::json& out, const SupercoinsGeneratorsController* superCoins,
                     const BoostsController* boosts, const ElectricityShutDownController* powerCut,
                     const std::vector<Chunk*>& chunks);
// The visiting trader: its state, when it comes next, where it stands, what it carries and its gate.
nlohmann::json DescribeTrader(const Extratrader& trader);
}  // namespace EventsState
