/*
 * Operations behind the Chord Decipher view, each reading or rewriting the frame's Chord Decipher
 * record. Record changes go through `updateDecipher`; refusals and empty results are reported with
 * toasts. A decipher takes two calls: `beginDecipher` checks the picked strings and empties the
 * results, then `runDecipher` names the chords and stores them, each with an id from
 * `decipherEntryId`. `DecipherChangeWatch` keeps the copedent id it last saw and resets the whole
 * record when the selected copedent's id differs.
 */
#include "core/decipher/chord_decipher.h"

#include "core/engine/chord_identification.h"
#include "core/util/log.h"
#include "core/util/text.h"

#include <algorithm>
#include <memory>

namespace quendel {

// Field order matches the aggregate: pedals, levers, mechanisms.
EngagedControls decipherControls(const DecipherState& state) {
    return {state.selectedPedals, state.selectedLevers, state.selectedMechanisms};
}

bool toggleDecipherControl(AppFrame& frame, ControlKind kind, const std::string& id) {
    const ControlToggleOutcome outcome = toggleEngagedControl(decipherControls(frame.decipherState),
                                                              kind, id, frame.selectedCopedent);
    // A refused toggle carries a non-empty message and leaves the record's lists as they were.
    if (!outcome.accepted()) {
        frame.toast(outcome.message, "error");
        return false;
    }
    // The accepted lists replace all three lists at once, since the toggle was checked as a whole
    // combination.
    frame.updateDecipher([&](DecipherState& state) {
        state.selectedPedals = outcome.controls.pedals;
        state.selectedLevers = outcome.controls.levers;
        state.selectedMechanisms = outcome.controls.mechanisms;
    });
    return true;
}

void toggleDecipherString(AppFrame& frame, int stringId) {
    frame.updateDecipher([&](DecipherState& state) {
        auto& strings = state.selectedStrings;
        // Picking the same string twice unpicks it; new picks go to the end, so the list keeps
        // picking order.
        if (auto it = std::find(strings.begin(), strings.end(), stringId); it != strings.end())
            strings.erase(it);
        else
            strings.push_back(stringId);
    });
}

void setDecipherFret(AppFrame& frame, int fret) {
    // A fret of 30 becomes 24 and -3 becomes 0; if the clamped value is already stored, no update
    // is made.
    const int clamped = std::clamp(fret, 0, DECIPHER_MAX_FRET);
    if (clamped == frame.decipherState.fret) return;
    frame.updateDecipher([&](DecipherState& state) { state.fret = clamped; });
}

void flipDecipherStringOrder(AppFrame& frame) {
    frame.updateDecipher(
        [](DecipherState& state) { state.stringOrderReversed = !state.stringOrderReversed; });
}

void setDecipherDisplayMode(AppFrame& frame, const std::string& mode) {
    frame.updateDecipher([&](DecipherState& state) { state.intervalDisplayMode = mode; });
}

std::vector<int> decipherStringOrder(const Copedent& copedent, bool reversed) {
    std::vector<int> ids;
    for (const StringRecord& s : copedent.strings)
        ids.push_back(s.id);
    // Only the order of the ids changes; the record's picked strings are untouched.
    if (reversed) std::reverse(ids.begin(), ids.end());
    return ids;
}

bool beginDecipher(AppFrame& frame) {
    // With two strings picked, this shows the error and returns false; earlier results remain.
    if (frame.decipherState.selectedStrings.size() < std::size_t(DECIPHER_MIN_STRINGS)) {
        frame.toast(std::string(TOO_FEW_STRINGS_MESSAGE), "error");
        return false;
    }
    frame.updateDecipher([](DecipherState& state) { state.decipherResults.clear(); });
    return true;
}

std::size_t runDecipher(AppFrame& frame) {
    const DecipherState& state = frame.decipherState;
    std::vector<Voicing> results;
    try {
        // The selected copedent is copied into a shared object, so the readings keep the copedent
        // they were found on even if the selection later changes.
        results = decipherChord(std::make_shared<const Copedent>(frame.selectedCopedent),
                                state.fret, state.selectedStrings, state.selectedPedals,
                                state.selectedLevers, state.selectedMechanisms);
    } catch (const std::exception& e) {
        // A copedent with an unreadable note names nothing rather than ending the program.
        logMessage(std::string("ChordDecipher: ") + e.what());
        // A failed identification is stored as an empty result and reported with the "nothing
        // found" toast below.
        results.clear();
    }
    // Ids are set before storing, so each stored reading can be matched against the chord PDF
    // list.
    for (Voicing& reading : results)
        reading.id = decipherEntryId(reading);
    // The count is taken before the results are moved into the record.
    const std::size_t count = results.size();
    frame.updateDecipher(
        [&](DecipherState& record) { record.decipherResults = std::move(results); });
    // The toast follows the store, so the record already holds the empty list when the player is
    // told.
    if (count == 0) frame.toast(std::string(NO_CHORD_READING_MESSAGE), "info");
    return count;
}

std::string decipherEntryId(const Voicing& reading) {
    return "decipher-" + std::to_string(reading.fret) + "-" + concatenated(reading.pedalCombo) +
           "-" + concatenated(reading.leverCombo) + "-" + concatenated(reading.mecCombo);
}

bool isDecipherResultSelected(const AppFrame& frame, const Voicing& reading) {
    return frame.isInPdfList(reading);
}

DecipherChangeWatch::DecipherChangeWatch(const AppFrame& frame)
    : copedentId_(frame.selectedCopedent.id) {}

bool DecipherChangeWatch::check(AppFrame& frame) {
    // An unchanged id leaves everything, including the results, as it is.
    if (frame.selectedCopedent.id == copedentId_) return false;
    // Taken before the record changes, so the change notice this causes finds nothing new.
    copedentId_ = frame.selectedCopedent.id;
    // Every field goes back to its default: fret, picked strings, engaged controls, display
    // choices and results.
    frame.updateDecipher([](DecipherState& state) { state = DecipherState{}; });
    return true;
}

std::string decipherResultsHeading(std::size_t count) {
    return "Possible Chord Interpretations (" + std::to_string(count) + " found)";
}

} // namespace quendel
