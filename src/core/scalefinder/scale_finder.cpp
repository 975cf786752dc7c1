/*
 * Runs the scale finder on an `AppFrame`. It finds where the selected scale lies on the neck for
 * the engaged pedals, levers and mechanisms, and keeps those controls valid for the selected
 * copedent. It also builds the info panel text, maintains the PDF export list, edits playback
 * settings and prepares play requests. All changes go through `frame.updateScaleFinder`. Most
 * setters first compare the new value with `frame.scaleFinderState` and return when it is
 * unchanged, so no update is issued for a no-op. `ScaleNeckWatch` caches the inputs and result of
 * its last neck computation.
 */
#include "core/scalefinder/scale_finder.h"

#include "core/engine/scale_search.h"
#include "core/harmony/scale_harmony.h"
#include "core/theory/catalogue.h"
#include "core/theory/notes.h"
#include "core/theory/spelling.h"
#include "core/theory/symbols.h"
#include "core/util/log.h"
#include "core/util/text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

namespace quendel {
namespace {

// Strips trailing digits and '-' characters, so 'Bb4' gives 'Bb' and 'C-1' gives 'C'.
std::string withoutOctave(std::string note) {
    while (!note.empty() &&
           (std::isdigit(static_cast<unsigned char>(note.back())) || note.back() == '-'))
        note.pop_back();
    return note;
}

// NaN is handled first because `std::clamp` would pass NaN through. For example, 1.3 gives 1.0 and
// -0.2 gives 0.0.
double clampVolume(double volume) {
    if (std::isnan(volume)) return 0.0;
    return std::clamp(volume, 0.0, 1.0);
}

// Matches only root and scale name, not copedent or controls. The pointer points into `list`.
const ScaleExportItem* findSameScale(const std::vector<ScaleExportItem>& list,
                                     std::string_view root, std::string_view scale) {
    for (const ScaleExportItem& item : list)
        if (item.rootNote == root && item.scaleName == scale) return &item;
    return nullptr;
}

// Returns nothing for an unknown scale or empty base notes. The base notes are arranged by the
// stored direction using `random`, and a voicing is added only when a chord name is given. The
// chord starts with no delay, and the plan is told whether a chord plays.
std::optional<ScalePlayRequest> prepare(const ScaleFinderState& state, std::string_view scale,
                                        const std::optional<std::string>& chordName,
                                        const RandomSource& random) {
    if (!findScale(scale)) return std::nullopt;
    ScalePlayRequest request;
    request.baseNotes = getScaleBaseNotes(state.selectedRoot, scale);
    if (request.baseNotes.empty()) return std::nullopt;
    request.arrangedNotes = arrangeScaleNotes(request.baseNotes, state.scaleDirection, random);
    if (chordName) request.chordNotes = createSimpleChordVoicing(*chordName);
    request.options.scaleVolume = state.scaleVolume;
    request.options.chordVolume = state.chordVolume;
    request.options.noteInterval = state.scaleSpeed;
    request.options.chordStartDelay = 0;
    request.plan = planScalePlay(request.baseNotes, request.arrangedNotes, state.scaleSpeed,
                                 chordName.has_value());
    return request;
}

} // namespace

// --- the neck ---

EngagedControls scaleFinderControls(const ScaleFinderState& state) {
    return {state.activePedals, state.activeLevers, state.activeMechanisms};
}

// Any exception from the search is logged and yields an empty neck, so a failed search shows no
// notes instead of propagating.
std::vector<ScalePosition> computeScaleNeck(const Copedent& copedent,
                                            const ScaleFinderState& state) {
    try {
        return findScaleOnFretboard(copedent, state.selectedRoot, state.selectedScale,
                                    state.activePedals, state.activeLevers, state.activeMechanisms);
    } catch (const std::exception& e) {
        logMessage(std::string("ScaleFinder: ") + e.what());
        return {};
    }
}

bool ScaleNeckWatch::check(AppFrame& frame) {
    const ScaleFinderState& state = frame.scaleFinderState;
    // Serialising the copedent makes the comparison cover the whole copedent by value.
    Inputs inputs{toJson(frame.selectedCopedent).dump(), state.selectedRoot, state.selectedScale,
                  scaleFinderControls(state)};
    // It recomputes when an input changed or when the stored notes no longer equal what it last
    // wrote. It returns true only when it wrote.
    if (last_ && *last_ == inputs && state.notesOnFretboard == stored_) return false;
    // Taken before the record changes, so the change notice this causes finds nothing new.
    last_ = std::move(inputs);
    stored_ = computeScaleNeck(frame.selectedCopedent, state);
    frame.updateScaleFinder([&](ScaleFinderState& record) { record.notesOnFretboard = stored_; });
    return true;
}

bool toggleScaleControl(AppFrame& frame, ControlKind kind, const std::string& id) {
    const ControlToggleOutcome outcome = toggleEngagedControl(
        scaleFinderControls(frame.scaleFinderState), kind, id, frame.selectedCopedent);
    // A rejected toggle shows an error toast and leaves the controls as they were.
    if (!outcome.accepted()) {
        frame.toast(outcome.message, "error");
        return false;
    }
    frame.updateScaleFinder([&](ScaleFinderState& state) {
        state.activePedals = outcome.controls.pedals;
        state.activeLevers = outcome.controls.levers;
        state.activeMechanisms = outcome.controls.mechanisms;
    });
    return true;
}

bool releaseControlsNotOnCopedent(AppFrame& frame) {
    const Copedent& copedent = frame.selectedCopedent;
    const EngagedControls before = scaleFinderControls(frame.scaleFinderState);
    // Keeps each engaged id that the copedent offers for that kind, in its original order. For
    // example, pedals {A, B} on a copedent offering only A leave {A}.
    auto offered = [&](ControlKind kind, const IdList& ids) {
        const std::vector<const Control*> controls = offeredControls(copedent, kind);
        IdList kept;
        for (const std::string& id : ids)
            if (std::any_of(controls.begin(), controls.end(),
                            [&](const Control* c) { return c->id == id; }))
                kept.push_back(id);
        return kept;
    };
    EngagedControls after{offered(ControlKind::Pedal, before.pedals),
                          offered(ControlKind::Lever, before.levers),
                          offered(ControlKind::Mechanism, before.mechanisms)};
    std::string message = releasedControlsMessage(copedent.name);
    // A mechanism may combine with other controls on this copedent than on the last one.
    if (!isFullCombinationValid(after.pedals, after.levers, after.mechanisms, copedent).valid) {
        after = {};
        message = releasedImpossibleControlsMessage(copedent.name);
    }
    // Nothing changed, so no update and no toast.
    if (after == before) return false;
    frame.updateScaleFinder([&](ScaleFinderState& state) {
        state.activePedals = after.pedals;
        state.activeLevers = after.levers;
        state.activeMechanisms = after.mechanisms;
    });
    frame.toast(message, "info");
    return true;
}

std::string releasedControlsMessage(std::string_view copedentName) {
    return "The pedals and levers not on " + std::string(copedentName) + " were released.";
}

std::string releasedImpossibleControlsMessage(std::string_view copedentName) {
    return "The pedals and levers were released: they cannot be engaged together on " +
           std::string(copedentName) + ".";
}

void storeScaleSelection(AppFrame& frame, const std::string& root, const std::string& scale) {
    frame.updateScaleFinder([&](ScaleFinderState& state) {
        state.selectedRoot = root;
        state.selectedScale = scale;
    });
}

// --- the info panel ---

std::string selectedScaleTitle(std::string_view root, std::string_view scale) {
    return "Selected Scale: " + std::string(root) + " " + std::string(scale);
}

std::string playScaleTooltip(std::string_view root, std::string_view scale) {
    return "Play the " + std::string(root) + " " + std::string(scale) + " scale";
}

ScaleLines scaleLines(std::string_view root, std::string_view scale, std::string_view displayMode) {
    ScaleLines lines;
    const Scale* s = findScale(scale);
    // An unknown scale or one with no intervals gives empty lines.
    if (!s || s->intervals.size() == 0) return lines;

    std::vector<int> intervals(s->intervals.begin(), s->intervals.end());
    // The octave is appended to the intervals, and the first degree name is repeated, so both
    // lines close on the root. A seven-interval scale therefore gives eight entries.
    intervals.push_back(12);
    std::vector<std::string> names(s->degreeNames.begin(), s->degreeNames.end());
    if (!names.empty()) names.push_back(names.front());

    for (const std::string& element : convertScaleIntervalsForDisplay(names, displayMode))
        lines.intervals.push_back(asciiToUnicode(element));

    try {
        // Notes are counted from the root in octave 4, spelled for this root and scale, then
        // stripped of the octave.
        const std::string base = normalizeNoteName(root) + "4";
        for (int interval : intervals) {
            const std::string note = getNoteAtOffset(base, interval);
            lines.notes.push_back(
                scaleNotesToUnicode(withoutOctave(getScaleNoteEnharmonic(note, root, scale))));
        }
    } catch (const NoteError& e) {
        logMessage(std::string("ScaleFinder: ") + e.what());
        // Any note error empties the note line but keeps the interval line.
        lines.notes.clear();
    }
    return lines;
}

// Joins with '-', so {'1', '2', '3'} gives '1-2-3' and an empty list gives ''.
std::string joinScaleLine(const std::vector<std::string>& elements) {
    std::string out;
    for (const std::string& element : elements) {
        if (!out.empty()) out += "-";
        out += element;
    }
    return out;
}

// --- the scale PDF list ---

std::string scaleExportId(const ScaleFinderState& state, const std::string& copedentId) {
    // The id joins root, scale, copedent id and each control list with '-'. `findSameScale` does
    // not use it.
    return state.selectedRoot + "-" + state.selectedScale + "-" + copedentId + "-" +
           concatenated(state.activePedals) + "-" + concatenated(state.activeLevers) + "-" +
           concatenated(state.activeMechanisms);
}

ScaleExportItem makeScaleExportItem(const ScaleFinderState& state, const Copedent& copedent) {
    ScaleExportItem item;
    item.id = scaleExportId(state, copedent.id);
    item.rootNote = state.selectedRoot;
    item.scaleName = state.selectedScale;
    item.notesOnFretboard = state.notesOnFretboard;
    // The item holds its own const copy of the copedent, so later changes to the selection do not
    // alter it.
    item.copedent = std::make_shared<const Copedent>(copedent);
    item.activePedals = state.activePedals;
    item.activeLevers = state.activeLevers;
    item.activeMechanisms = state.activeMechanisms;
    return item;
}

ScalePdfButton scalePdfButtonState(const std::vector<ScaleExportItem>& list, std::string_view root,
                                   std::string_view scale) {
    // A listed scale gets the remove label with both flags true. Otherwise it gets the add label,
    // the second flag false, and the third true only while the list holds fewer than kMaxPdfScales
    // items.
    if (findSameScale(list, root, scale)) return {"Remove from PDF", true, true};
    return {"Add to PDF Export", false, list.size() < kMaxPdfScales};
}

void toggleScalePdf(AppFrame& frame) {
    const ScaleFinderState& state = frame.scaleFinderState;
    if (const ScaleExportItem* listed =
            findSameScale(frame.scaleExportList, state.selectedRoot, state.selectedScale)) {
        // `listed` points into `frame.scaleExportList`, which the toggle edits, so the item is
        // copied first.
        const ScaleExportItem copy = *listed;
        frame.toggleScaleSelect(copy);
        return;
    }
    frame.toggleScaleSelect(makeScaleExportItem(state, frame.selectedCopedent));
}

// --- scales handed over from a chord ---

std::string scaleCountLine(std::size_t count) {
    // Handles singular and plural, so 1 gives '1 scale available' and 0 gives '0 scales
    // available'.
    return std::to_string(count) + (count == 1 ? " scale available" : " scales available");
}

std::string scaleOptionsHeading(std::string_view chord) {
    return "Scale Options for " + std::string(chord);
}

std::string chordContextLine(std::string_view chord) {
    return "Chord Context: " + std::string(chord);
}

void showOnlySelectedScale(AppFrame& frame) {
    frame.updateScaleFinder([](ScaleFinderState& state) {
        // Clears both the scale filter and the chord it came from.
        state.filteredScales.reset();
        state.contextChord.reset();
    });
}

void chooseScale(AppFrame& frame, const std::string& scale) {
    if (frame.scaleFinderState.selectedScale == scale) return;
    frame.updateScaleFinder([&](ScaleFinderState& state) { state.selectedScale = scale; });
}

// --- the harmony panel ---

void setHarmonyIncludeSevenths(AppFrame& frame, bool on) {
    if (on == frame.scaleFinderState.harmonyIncludeSevenths) return;
    frame.updateScaleFinder([&](ScaleFinderState& state) { state.harmonyIncludeSevenths = on; });
}

void setHarmonyShowRoman(AppFrame& frame, bool on) {
    if (on == frame.scaleFinderState.harmonyShowRoman) return;
    frame.updateScaleFinder([&](ScaleFinderState& state) { state.harmonyShowRoman = on; });
}

// --- playback settings ---

void setScaleSpeed(AppFrame& frame, int speedMs) {
    // The speed is clamped before the comparison, so an out-of-range value that clamps to the
    // current speed does nothing.
    const int speed = std::clamp(speedMs, SCALE_SPEED_MIN, SCALE_SPEED_MAX);
    if (speed == frame.scaleFinderState.scaleSpeed) return;
    frame.updateScaleFinder([&](ScaleFinderState& state) { state.scaleSpeed = speed; });
}

void setScaleDirection(AppFrame& frame, const std::string& direction) {
    const bool known =
        std::any_of(SCALE_DIRECTIONS.begin(), SCALE_DIRECTIONS.end(),
                    [&](const ScaleDirectionOption& o) { return o.id == direction; });
    // An id not in SCALE_DIRECTIONS is ignored without notice.
    if (!known || direction == frame.scaleFinderState.scaleDirection) return;
    frame.updateScaleFinder([&](ScaleFinderState& state) { state.scaleDirection = direction; });
}

void setScaleVolume(AppFrame& frame, double volume) {
    // The volume is compared after clamping, so NaN sets 0.
    const double v = clampVolume(volume);
    if (v == frame.scaleFinderState.scaleVolume) return;
    frame.updateScaleFinder([&](ScaleFinderState& state) { state.scaleVolume = v; });
}

void setChordVolume(AppFrame& frame, double volume) {
    const double v = clampVolume(volume);
    if (v == frame.scaleFinderState.chordVolume) return;
    frame.updateScaleFinder([&](ScaleFinderState& state) { state.chordVolume = v; });
}

void setChordContextEnabled(AppFrame& frame, bool enabled) {
    if (enabled == frame.scaleFinderState.chordContextEnabled) return;
    frame.updateScaleFinder([&](ScaleFinderState& state) { state.chordContextEnabled = enabled; });
}

void setScaleDisplayMode(AppFrame& frame, const std::string& mode) {
    // This setter issues an update even when the mode is unchanged.
    frame.updateScaleFinder([&](ScaleFinderState& state) { state.intervalDisplayMode = mode; });
}

std::string volumePercentText(double volume) {
    // Rounds the clamped value, so 0.456 gives '46%'.
    return std::to_string(std::lround(clampVolume(volume) * 100)) + "%";
}

std::string scaleSpeedText(int speedMs) {
    return std::to_string(speedMs) + "ms";
}

// --- playing ---

std::optional<ScalePlayRequest> prepareScalePlay(const ScaleFinderState& state,
                                                 std::string_view scale,
                                                 const RandomSource& random) {
    std::optional<std::string> chord;
    // A context chord is voiced only when one is present and chord context is enabled.
    if (state.contextChord && state.chordContextEnabled) chord = state.contextChord;
    return prepare(state, scale, chord, random);
}

std::optional<ScalePlayRequest> prepareChordClickPlay(const ScaleFinderState& state,
                                                      std::string_view chordName,
                                                      const RandomSource& random) {
    // This path always passes a chord, so the request includes its voicing, played with the
    // selected scale.
    return prepare(state, state.selectedScale, std::string(chordName), random);
}

} // namespace quendel
