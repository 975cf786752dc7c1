/*
 * Changes which controls are engaged, checks that the combination is possible, and builds the text
 * a control's tooltip shows. A toggle works on a copy of the current set. The copy is passed to
 * `isFullCombinationValid`, so a refused toggle returns the untouched original with a reason. The
 * file also lists the controls each panel offers.
 */
#include "core/decipher/engaged_controls.h"

#include <algorithm>

namespace quendel {
namespace {

// The Mechanism case and any value outside the three kinds both resolve to the mechanisms list.
IdList& listOf(EngagedControls& controls, ControlKind kind) {
    switch (kind) {
    case ControlKind::Pedal:
        return controls.pedals;
    case ControlKind::Lever:
        return controls.levers;
    case ControlKind::Mechanism:
        break;
    }
    return controls.mechanisms;
}

} // namespace

ControlToggleOutcome toggleEngagedControl(const EngagedControls& current, ControlKind kind,
                                          const std::string& id, const Copedent& copedent) {
    // Editing a copy lets a refusal return `current` unchanged.
    EngagedControls next = current;
    IdList& list = listOf(next, kind);
    if (auto it = std::find(list.begin(), list.end(), id); it != list.end())
        list.erase(it);
    else
        list.push_back(id);
    const CombinationCheck check =
        isFullCombinationValid(next.pedals, next.levers, next.mechanisms, copedent);
    if (!check.valid) {
        // A refusal must always say why, or the caller would take it for a success.
        return {current,
                check.message.empty() ? "This combination is not possible." : check.message};
    }
    return {std::move(next), {}};
}

std::string controlTooltip(const Control& control) {
    std::string text;
    for (const auto& [stringId, change] : control.changes) {
        // A zero change is left out. Changes {5: +2, 9: 0, 3: -1} give "S5: +2st, S3: -1st";
        // negative values already carry their sign from `to_string`.
        if (change == 0) continue;
        if (!text.empty()) text += ", ";
        text += "S" + std::to_string(stringId) + ": " + (change > 0 ? "+" : "") +
                std::to_string(change) + "st";
    }
    return text.empty() ? "No changes defined" : text;
}

std::vector<const Control*> offeredControls(const Copedent& copedent, ControlKind kind) {
    std::vector<const Control*> out;
    switch (kind) {
    case ControlKind::Pedal:
        for (const Control& c : copedent.pedals)
            out.push_back(&c);
        break;
    case ControlKind::Lever:
        // Inactive knee levers are not offered. The pointers refer into `copedent` and stay valid
        // only while it lives unchanged.
        for (const Control& c : copedent.kneeLevers)
            if (c.active) out.push_back(&c);
        break;
    case ControlKind::Mechanism:
        for (const Control& c : copedent.mechanisms)
            out.push_back(&c);
        break;
    }
    return out;
}

} // namespace quendel
