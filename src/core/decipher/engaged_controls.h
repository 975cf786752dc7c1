#pragma once

#include "core/copedent/copedent.h"
#include "core/copedent/copedent_editor.h" // ControlKind
#include "core/copedent/copedent_utils.h"

#include <string>
#include <vector>

namespace quendel {

// The pedals, knee levers and mechanisms a player engages by hand (Chord Decipher and Scale
// Finder), and the check that keeps the set physically possible.

struct EngagedControls {
    IdList pedals;
    IdList levers;
    IdList mechanisms;
    bool operator==(const EngagedControls&) const = default;
};

// The set with one control switched: removed when engaged, otherwise appended to its list.
// `message` is empty when the new set is possible; otherwise it says why not and `controls`
// is the set as it was.
struct ControlToggleOutcome {
    EngagedControls controls;
    std::string message;
    bool accepted() const { return message.empty(); }
};
ControlToggleOutcome toggleEngagedControl(const EngagedControls& current, ControlKind kind,
                                          const std::string& id, const Copedent& copedent);

// What a control does, for its tooltip: "S5: +2st, S10: +2st" in the order the changes were
// written, or "No changes defined".
std::string controlTooltip(const Control& control);

// The controls a panel offers for each kind: every pedal, the active knee levers, every
// mechanism.
std::vector<const Control*> offeredControls(const Copedent& copedent, ControlKind kind);

} // namespace quendel
