// The money plot of a run as a small hand-written SVG: the wallet over game time as a line,
// each purchase as a marked drop with its name, axes with round ticks.
#pragma once

#include <string>

namespace sf {

class EconomyLog;

std::string MoneyPlotSvg(const EconomyLog& log, const std::string& title);

}  // namespace sf
