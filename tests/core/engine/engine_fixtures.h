/*
 * Helpers shared by the engine tests: a googletest printer for control combinations, quick access
 * to the first built-in copedent, and a builder that turns plain note and control lists into a
 * full copedent. The builder numbers strings from 1 in list order, and every string number in the
 * control changes and splits refers to that order.
 */
#pragma once

#include "core/copedent/copedent.h"
#include "core/copedent/default_copedents.h"
#include "core/engine/control_combinations.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace quendel {

// Googletest finds this overload by argument-dependent lookup and uses it in failure messages,
// printing a combination's control set as "[ P1 LKL ]".
inline void PrintTo(const ControlCombination& c, std::ostream* out) {
    *out << "[";
    for (const auto& id : c.controlSet())
        *out << " " << id;
    *out << " ]";
}

} // namespace quendel

namespace quendel::testing {

// Returns the first entry of the built-in copedent list.
inline const Copedent& e9() {
    return DEFAULT_COPEDENTS()[0];
}

// Small copedents written for one rule each.
struct ControlDef {
    std::string id;
    // Each pair is a 1-based string number and the semitones this control moves that string.
    std::vector<std::pair<int, int>> changes;
};

// a and b name the two conflicting controls; change is the manual semitone change, and state is
// the split's inclusion setting ("include" or another value).
struct SplitDef {
    int stringId;
    std::string a, b;
    int change;
    std::string state;
};

inline Copedent makeCopedent(const std::vector<std::string>& openNotes,
                             const std::vector<ControlDef>& pedals,
                             const std::vector<ControlDef>& levers = {},
                             const std::vector<ControlDef>& mechanisms = {},
                             const MechanismCombinations& combinations = {},
                             const std::vector<SplitDef>& splits = {}) {
    Copedent c;
    c.id = "custom-test";
    c.name = "Test";
    int id = 1;
    for (const auto& note : openNotes)
        c.strings.push_back({id++, note, Json()});
    auto control = [](const ControlDef& def) {
        Control out;
        out.id = out.name = def.id;
        out.changes = def.changes;
        return out;
    };
    for (const auto& p : pedals)
        c.pedals.push_back(control(p));
    // Every slot from kneeLeverIds() gets a lever, inactive and without changes unless a
    // definition with the same id fills it in; definitions whose id matches no slot are dropped.
    for (const auto& slot : kneeLeverIds()) {
        Control lever;
        lever.id = lever.name = slot;
        for (const auto& l : levers) {
            if (l.id != slot) continue;
            lever = control(l);
            lever.active = true;
        }
        c.kneeLevers.push_back(std::move(lever));
    }
    for (const auto& m : mechanisms)
        c.mechanisms.push_back(control(m));
    c.mechanismCombinations = combinations;
    for (const auto& s : splits) {
        Split split;
        split.stringId = s.stringId;
        // stringId must lie within 1..openNotes.size(), because it indexes the open notes
        // directly.
        split.openNote = openNotes[static_cast<std::size_t>(s.stringId - 1)];
        split.conflictingControls = {{s.a, s.a, "", Json()}, {s.b, s.b, "", Json()}};
        split.manualSemitoneChange = s.change;
        split.isIncludedInCalculation = s.state;
        c.detectedSplits.push_back(std::move(split));
    }
    return c;
}

} // namespace quendel::testing
