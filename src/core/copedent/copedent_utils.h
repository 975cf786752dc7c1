#pragma once

#include "core/copedent/copedent.h"

#include <string>
#include <vector>

namespace quendel {

using IdList = std::vector<std::string>;

// Control ids sorted by kind: pedals ('P…'), mechanisms ('M…') and knee levers (the rest), each
// in the order given.
struct ControlGroups {
    IdList pedals;
    IdList levers;
    IdList mechanisms;
};
ControlGroups groupControlIds(const IdList& ids);

// Display text of engaged controls: '(P1+P2) + (LKL+VL) + (RKR) + (M1)', or "Open".
// With a copedent, ids are shown by the controls' names; without one, all ids share one group.
std::string formatControlCombination(const IdList& pedals = {}, const IdList& levers = {},
                                     const IdList& mechanisms = {},
                                     const Copedent* copedent = nullptr);

// A knee can be pushed only one way at a time; vertical levers have no direction.
bool isLeverCombinationValid(const IdList& levers);

// Every pair of controls that can be engaged together and moves the same string, in the
// undecided state. Pedals pair only with their numeric neighbours; a mechanism pairs only with
// what its combination list allows.
std::vector<Split> detectSplits(const std::vector<StringRecord>& strings,
                                const std::vector<Control>& pedals,
                                const std::vector<Control>& kneeLevers,
                                const std::vector<Control>& mechanisms = {},
                                const MechanismCombinations& mechanismCombinations = {});

struct CombinationCheck {
    bool valid = true;
    std::string message;
};

// Checks controls engaged by hand: at most two adjacent pedals, a possible knee-lever set, and
// mechanisms only with what they may be combined with.
CombinationCheck isFullCombinationValid(const IdList& pedals, const IdList& levers,
                                        const IdList& mechanisms, const Copedent& copedent);

} // namespace quendel
