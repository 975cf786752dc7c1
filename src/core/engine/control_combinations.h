#pragma once

#include "core/copedent/copedent.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace quendel {

// One set of engaged controls: pedals in ascending pedal number, levers and mechanisms in
// copedent order.
struct ControlCombination {
    std::vector<std::string> pedals;
    std::vector<std::string> levers;
    std::vector<std::string> mecs;

    // Every engaged control id: pedals, then levers, then mechanisms.
    std::vector<std::string> controlSet() const;
    std::size_t size() const { return pedals.size() + levers.size() + mecs.size(); }
    bool operator==(const ControlCombination&) const = default;
};

// The most combinations a copedent may produce (the largest default has 378). Beyond it the
// search would exhaust memory: the generator refuses instead.
inline constexpr std::size_t kMaxControlCombinations = 10000;

class TooManyCombinationsError : public std::runtime_error {
public:
    TooManyCombinationsError();
};

// Every playable combination of controls, in the order the search tries them: each pedal
// combination (none, single pedals, numeric neighbours) with each possible knee-lever set, then
// mechanisms alone, then mechanisms added to the pedal and lever sets they may join. A pair that
// a split excludes is never offered on its own. Throws TooManyCombinationsError rather than build
// more than kMaxControlCombinations.
std::vector<ControlCombination> generateAllCombinations(const Copedent& copedent);

} // namespace quendel
