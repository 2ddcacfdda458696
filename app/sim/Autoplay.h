// An autoplay run of shop-sim: the bot (or the customers alone) plays a shop area for a
// number of game seconds while the economy log and the cost meter watch, and, for a soak,
// the invariants are checked every game second. The report is JSON, with an SVG plot of the
// money beside it.
#pragma once

#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

#include "app/sim/CostMeter.h"

namespace sf {

class Simulator;

struct AutoplayOptions {
    double seconds = 600;    // game seconds to play
    int area = 1;            // the shop area (its scene's build index)
    bool built = false;      // start with the area fully built, by its saved state
    bool bot = true;         // false: the customers alone
    bool soak = false;       // check the invariants every game second
    bool wholeGame = false;  // start from the start-up scene and go from shop to shop
    double warmUp = -1;      // seconds before the cost counts; below 0: a quarter, 3 min at most
    AllocationCounterFn allocations = nullptr;
    void (*traceAllocations)(bool on) = nullptr;  // on while the cost counts
};

// Saves the state of a fully built area (every shelf and assistant, spawners at 3 s, the
// cashier, the next shop open so that the cashier collects) and loads the area with it.
bool BuildAreaBySave(Simulator& sim, int area);

// Plays; fills `report` and `plotSvg` and returns the exit code: 0, 1 when the soak found
// violations, 2 when the area cannot be loaded.
int RunAutoplay(Simulator& sim, const AutoplayOptions& options, nlohmann::json& report,
                std::string& plotSvg, std::ostream& err);

// The report's key figures, for the summary line of a run.
nlohmann::json ReportSummary(const nlohmann::json& report);

}  // namespace sf
