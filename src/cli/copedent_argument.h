#pragma once

#include "core/copedent/copedent.h"

#include <string>
#include <utility>
#include <vector>

namespace quendel::cli {

// The short names of the built-in copedents, in their order ("e9", "c6", "12u", "12u-3hs").
const std::vector<std::pair<std::string, std::string>>& copedentShortNames(); // name, id

// The copedent named by --copedent: a built-in id or short name, or a `.cop` file read as the
// import reads it.
// Refuses (UsageError) unknown ids, unreadable or invalid files and open notes that are no notes.
Copedent loadCopedentArgument(const std::string& value);

// Control ids given on the command line, checked against the copedent: pedals must be its
// pedals, levers its active knee levers, mechanisms its mechanisms, and together they must be
// playable. Throws UsageError naming the problem.
struct ControlArguments {
    std::vector<std::string> pedals;
    std::vector<std::string> levers;
    std::vector<std::string> mecs;
};
ControlArguments checkControlArguments(const Copedent& copedent, const std::string& pedals,
                                       const std::string& levers, const std::string& mechanisms);

} // namespace quendel::cli
