/*
 * Names one undo step by comparing two editor records. sameEditorRecord first decides whether
 * anything but the page differs. describeEditorChange then runs a fixed sequence of checks and
 * returns the first one that finds a difference: counts of strings, pedals and mechanisms; the
 * copedent name; the information texts; open notes; controls; splits; combinations. Each helper
 * answers an empty name when it finds nothing, which tells the caller to go on to the next check.
 * The typing flag is set for the copedent name, the information texts, open notes, change cells
 * and split change numbers.
 */
#include "core/copedent/copedent_editor_change.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace quendel {

namespace {

// Only the sizes are compared. For example, 10 strings before and 11 after gives "Add String";
// equal counts give an empty name.
std::string countChange(std::size_t before, std::size_t after, const std::string& what) {
    if (after > before) return "Add " + what;
    if (after < before) return "Remove " + what;
    return {};
}

// An unnamed control is labelled by its id.
std::string controlLabel(const Control& control) {
    return control.name.empty() ? control.id : control.name;
}

// The first control whose name, switch or changes differ, with the change named.
EditorChange controlChange(const std::vector<Control>& before, const std::vector<Control>& after) {
    // Only positions that both lists share are compared, so entries past the shorter list are not
    // looked at here.
    const std::size_t common = std::min(before.size(), after.size());
    for (std::size_t i = 0; i < common; ++i) {
        const Control& b = before[i];
        const Control& a = after[i];
        // A rename is named by the old label. Only the first difference of the first differing
        // control is reported.
        if (b.name != a.name) return {"Rename " + controlLabel(b), false};
        if (b.active != a.active)
            return {(a.active ? "Activate " : "Deactivate ") + controlLabel(a), false};
        if (b.changes != a.changes) {
            // The string whose change differs: the first one either side names.
            for (const auto& [stringId, semitones] : a.changes)
                if (b.changeFor(stringId) != semitones)
                    return {"Change " + controlLabel(a) + " on String " + std::to_string(stringId),
                            true};
            // This second pass catches strings that only the old map names. For example, String 3
            // had +2 and its entry was removed by typing 0, so the first loop over the new map
            // never sees String 3.
            for (const auto& [stringId, semitones] : b.changes)
                if (a.changeFor(stringId) != semitones)
                    return {"Change " + controlLabel(a) + " on String " + std::to_string(stringId),
                            true};
            // A fallback name when neither loop pins the difference to one string.
            return {"Change " + controlLabel(a), true};
        }
    }
    return {};
}

// The four-iterator std::equal answers false on a length difference. Decisions and manual changes
// are ignored, so only detection can make two sets differ.
bool sameSplitSet(const std::vector<Split>& a, const std::vector<Split>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Split& x, const Split& y) {
        return x.stringId == y.stringId && x.conflictingControls == y.conflictingControls;
    });
}

EditorChange splitChange(const std::vector<Split>& before, const std::vector<Split>& after) {
    // Past this line both lists have the same length and order, so before[i] below is in range.
    if (!sameSplitSet(before, after)) return {"Detect Splits", false};
    // decided counts the splits whose decision changed; changed points at the first of them.
    std::size_t decided = 0;
    const Split* changed = nullptr;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (before[i].isIncludedInCalculation != after[i].isIncludedInCalculation) {
            ++decided;
            if (!changed) changed = &after[i];
        }
    }
    // More than one decision changed in one step is taken as Include All or Exclude All. For
    // example, three splits going from undecided to exclude give "Exclude All Splits".
    if (decided > 1) {
        const bool allIncluded = std::all_of(after.begin(), after.end(), [](const Split& s) {
            return s.isIncludedInCalculation == "include";
        });
        return {allIncluded ? "Include All Splits" : "Exclude All Splits", false};
    }
    const std::string where = changed ? " on String " + std::to_string(changed->stringId) : "";
    if (changed) {
        const std::string& state = changed->isIncludedInCalculation;
        // Any state other than include or exclude, such as the undecided one, is named "Undecide".
        const std::string verb = state == "include"   ? "Include"
                                 : state == "exclude" ? "Exclude"
                                                      : "Undecide";
        return {verb + " Split" + where, false};
    }
    // Manual changes are looked at only when no decision changed.
    for (std::size_t i = 0; i < after.size(); ++i)
        if (before[i].manualSemitoneChange != after[i].manualSemitoneChange)
            return {"Change Split on String " + std::to_string(after[i].stringId), true};
    return {};
}

} // namespace

// currentPage is left out, so moving between pages gives equal records.
bool sameEditorRecord(const CopedentEditor& a, const CopedentEditor& b) {
    return a.copedentName == b.copedentName && a.description == b.description &&
           a.author == b.author && a.authorBio == b.authorBio && a.socialMedia == b.socialMedia &&
           a.strings == b.strings && a.pedals == b.pedals && a.kneeLevers == b.kneeLevers &&
           a.detectedSplits == b.detectedSplits && a.mechanisms == b.mechanisms &&
           a.mechanismCombinations == b.mechanismCombinations;
}

EditorChange describeEditorChange(const CopedentEditor& before, const CopedentEditor& after) {
    if (sameEditorRecord(before, after)) return {};
    for (const auto& name :
         {countChange(before.strings.size(), after.strings.size(), "String"),
          countChange(before.pedals.size(), after.pedals.size(), "Pedal"),
          countChange(before.mechanisms.size(), after.mechanisms.size(), "Mechanism")})
        if (!name.empty()) return {name, false};
    if (before.copedentName != after.copedentName) return {"Rename Copedent", true};
    if (before.description != after.description || before.author != after.author ||
        before.authorBio != after.authorBio || before.socialMedia != after.socialMedia)
        return {"Edit Copedent Information", true};
    // A string count difference has already returned, so both lists have the same size and are
    // compared by position.
    for (std::size_t i = 0; i < after.strings.size(); ++i)
        if (before.strings[i].openNote != after.strings[i].openNote)
            return {"Change Open Note of String " + std::to_string(after.strings[i].id), true};
    // Pointers to members walk the three control lists in the editor's order: pedals, knee levers,
    // mechanisms.
    for (const auto list :
         {&CopedentEditor::pedals, &CopedentEditor::kneeLevers, &CopedentEditor::mechanisms})
        if (EditorChange change = controlChange(before.*list, after.*list); !change.name.empty())
            return change;
    if (EditorChange change = splitChange(before.detectedSplits, after.detectedSplits);
        !change.name.empty())
        return change;
    if (before.mechanismCombinations != after.mechanismCombinations)
        return {"Change Mechanism Combinations", false};
    // A fallback for differences that none of the checks above names.
    return {"Edit Copedent", false};
}

} // namespace quendel
