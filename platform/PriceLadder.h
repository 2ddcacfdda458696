// Reading a price ladder of the level data. A read past either end is a level-data error: it
// fails, and says so once per ladder on stderr, so the row can show its max state instead.
#pragma once

#include <string_view>
#include <vector>

namespace sf {

class PriceLadder {
public:
    // `name` names the ladder in the message ("the player's magnet ladder").
    explicit PriceLadder(std::string_view name) : name_(name) {}

    // Entry k of `ladder` into `price`; false past either end.
    bool Read(const std::vector<int>& ladder, int k, int& price) const;

private:
    std::string_view name_;
    mutable bool reported_ = false;
};

// A step counter from the preference store: a negative one (a damaged store) counts as 0,
// with one line naming the key.
int ReadStepCounter(std::string_view key, int stored);

}  // namespace sf
