/*
 * Checks a whole copedent against the editor's rules and holds its metadata texts to their limits.
 * firstBrokenCopedentRule runs its checks in a fixed order: name, strings, the counts of pedals,
 * levers and mechanisms, each control through checkControls, the lever slot order, then splits. It
 * returns the message of the first check that fails. One id set is passed through all three
 * checkControls calls, so an id used by two kinds of control is caught as well.
 * holdMetadataToLimits never rejects anything; it shortens the texts in place.
 */
#include "core/copedent/copedent_rules.h"

#include "core/copedent/copedent_editor.h"
#include "core/files/file_kinds.h"
#include "core/theory/notes.h"

#include <algorithm>
#include <set>

namespace quendel {
namespace {

// Gives the prefix for control error messages. The switch has no default, so the final return
// covers a value outside the three enumerators.
std::string controlKindName(ControlKind kind) {
    switch (kind) {
    case ControlKind::Pedal:
        return "Pedal";
    case ControlKind::Lever:
        return "Knee lever";
    case ControlKind::Mechanism:
        return "Mechanism";
    }
    return "Control";
}

// A pedal or mechanism id is its letter followed by a number from 1.
bool isNumberedId(const std::string& id, char letter) {
    // An empty id, a different first letter, or an id for which controlNumber gives less than 1
    // all fail.
    return !id.empty() && id[0] == letter && controlNumber(id) >= 1;
}

// Returns the first problem in one kind of control. The caller shares `ids` across kinds and this
// call adds to it. Only pedal and mechanism ids have their shape checked here; lever ids are
// compared to the slots by the caller afterwards.
std::optional<std::string> checkControls(const std::vector<Control>& controls, ControlKind kind,
                                         const Copedent& copedent, std::set<std::string>& ids) {
    const std::string what = controlKindName(kind);
    for (const auto& c : controls) {
        if (kind == ControlKind::Pedal && !isNumberedId(c.id, 'P'))
            return "Pedal ids are 'P' followed by a number; \"" + c.id + "\" is not one.";
        if (kind == ControlKind::Mechanism && !isNumberedId(c.id, 'M'))
            return "Mechanism ids are 'M' followed by a number; \"" + c.id + "\" is not one.";
        // insert reports false when the id is already present, whether it came from this list or
        // from an earlier kind checked with the same set.
        if (!ids.insert(c.id).second) return what + " " + c.id + " is defined twice.";
        // The trimmed name only decides emptiness. The length and line-break checks use the
        // untrimmed name, so surrounding spaces count toward the limit.
        const std::string name = trimText(c.name);
        if (name.empty()) return std::string(kEditorEmptyName);
        if (characterCount(c.name) > kMaxControlNameLength)
            return what + " names must be " + std::to_string(kMaxControlNameLength) +
                   " characters or less.";
        if (hasLineBreak(c.name)) return what + " names must be one line.";
        // Each change must name a string the copedent has and lie within plus or minus
        // kMaxCopedentChange. With the limit at 96, both -96 and 96 pass and 97 fails.
        for (const auto& [stringId, semitones] : c.changes) {
            if (!copedent.findString(stringId))
                return what + " " + c.id + " changes string " + std::to_string(stringId) +
                       ", which this copedent does not have.";
            if (semitones < -kMaxCopedentChange || semitones > kMaxCopedentChange)
                return "Changes are limited to " + std::to_string(kMaxCopedentChange) +
                       " semitones up or down.";
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> firstBrokenCopedentRule(const Copedent& c) {
    const std::string name = trimText(c.name);
    // A name made only of blanks counts as empty.
    if (name.empty()) return std::string(kEditorEmptyCopedentName);
    if (characterCount(c.name) > kMaxCopedentNameLength)
        return "Copedent name must be " + std::to_string(kMaxCopedentNameLength) +
               " characters or less.";
    if (hasLineBreak(c.name)) return std::string("Copedent name must be one line.");

    // The counts are checked before the numbering, so the numbering message always quotes a count
    // within the limits.
    if (c.strings.size() < kMinCopedentStrings) return std::string(kEditorMinStrings);
    if (c.strings.size() > kMaxCopedentStrings)
        return "A copedent has at most " + std::to_string(kMaxCopedentStrings) + " strings.";
    // The editor numbers the strings from 1 down the table.
    for (std::size_t i = 0; i < c.strings.size(); ++i)
        if (c.strings[i].id != static_cast<int>(i + 1))
            return "Strings must be numbered 1 to " + std::to_string(c.strings.size()) +
                   " in order.";
    // Open notes are checked after the numbering, so the id in the message is also the string's
    // position.
    for (const auto& s : c.strings)
        if (!isValidNote(s.openNote)) return invalidOpenNoteMessage(s.id);

    if (c.pedals.size() < kMinCopedentPedals) return std::string(kEditorNeedPedal);
    if (c.pedals.size() > kMaxCopedentPedals)
        return "A copedent has at most " + std::to_string(kMaxCopedentPedals) + " pedals.";
    // The count is checked against the slot list, not the active levers, so inactive slots count
    // too. This equal size lets the slot-order loop below index both lists.
    if (c.kneeLevers.size() != kneeLeverIds().size())
        return std::string("A copedent has exactly the twelve knee-lever slots.");
    if (c.mechanisms.size() > kMaxCopedentMechanisms)
        return "A copedent has at most " + std::to_string(kMaxCopedentMechanisms) + " mechanisms.";

    std::set<std::string> ids;
    // The kinds are checked in the order pedals, levers, mechanisms. An id repeated across kinds
    // is therefore reported under the later kind.
    for (const auto& [controls, kind] :
         {std::pair{&c.pedals, ControlKind::Pedal}, std::pair{&c.kneeLevers, ControlKind::Lever},
          std::pair{&c.mechanisms, ControlKind::Mechanism}})
        if (auto broken = checkControls(*controls, kind, c, ids)) return broken;
    for (std::size_t i = 0; i < c.kneeLevers.size(); ++i)
        if (c.kneeLevers[i].id != kneeLeverIds()[i])
            return std::string("The knee levers must be the twelve slots in their order.");

    // Each split must name an existing string and existing controls, and must be decided. The
    // "DEFINE" state that detectSplits writes fails the check at the end until it is set to
    // include or exclude.
    for (const auto& split : c.detectedSplits) {
        if (!c.findString(split.stringId))
            return "A split names string " + std::to_string(split.stringId) +
                   ", which this copedent does not have.";
        for (const auto& control : split.conflictingControls)
            if (!c.findControl(control.id))
                return "A split names the control \"" + control.id +
                       "\", which this copedent does not have.";
        if (split.isIncludedInCalculation != "include" &&
            split.isIncludedInCalculation != "exclude")
            return std::string(kEditorUndecidedSplits);
    }
    return std::nullopt;
}

// Texts are cut rather than refused. Author and social media are put on one line before cutting,
// so the limit counts the flattened text.
void holdMetadataToLimits(CopedentMetadata& m) {
    m.description = cutToCharacters(m.description, kMaxCopedentDescriptionLength);
    m.author = cutToCharacters(onOneLine(m.author), kMaxCopedentAuthorLength);
    m.authorBio = cutToCharacters(m.authorBio, kMaxCopedentAuthorBioLength);
    m.socialMedia = cutToCharacters(onOneLine(m.socialMedia), kMaxCopedentSocialMediaLength);
}

} // namespace quendel
