// Hostile input for shop-sim's two parsers, the scenario lines and the conditions: one check
// that a fuzzer (app/sim/fuzz, libFuzzer) and the seeded test both drive, and a generator of
// near-valid text for the seeded run. A crash, a hang or a broken invariant is a fault.
#pragma once

#include <string>
#include <string_view>

namespace sf {

class Random;
class World;

// Parses `input` as a scenario, and each of its lines as a condition; evaluates what parses
// against `world` when one is given. Returns what is wrong ("" when nothing is): a parse
// that succeeds with a broken tree, a refusal without a reason, an error on a line that is
// not there.
std::string CheckParsers(std::string_view input, World* world = nullptr);

// A scenario-like text: commands, conditions and numbers of every kind (nan, inf, 1e308,
// 400 digits), deep parentheses, quotes, NUL bytes, byte-order marks, over-long lines, and
// the lines of `seedText` with bytes changed.
std::string GenerateHostileScenario(Random& random, std::string_view seedText);

}  // namespace sf
