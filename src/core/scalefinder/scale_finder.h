#pragma once

#include "core/decipher/engaged_controls.h"
#include "core/engine/scale_position.h"
#include "core/frame/app_frame.h"
#include "core/harmony/scale_playback.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendel {

// The Scale Finder: a scale laid over the whole neck of the selected copedent, its notes and
// intervals, and the scales handed over from a chord. These operations work on the frame's
// Scale Finder record; the view only draws the record and forwards the player's actions here.

// --- the neck ---

// The controls engaged in the record.
EngagedControls scaleFinderControls(const ScaleFinderState& state);

// The scale's notes on the neck of the copedent with the record's controls; none when the root
// or the copedent cannot be read (logged).
std::vector<ScalePosition> computeScaleNeck(const Copedent& copedent,
                                            const ScaleFinderState& state);

// Recomputes the neck whenever the copedent, the root, the scale or an engaged control differs
// from what it was last computed for, or the record no longer holds the neck it stored (a
// reset); the first check always computes.
class ScaleNeckWatch {
public:
    // Answers true when it stored a new neck in the record.
    bool check(AppFrame& frame);

private:
    struct Inputs {
        std::string copedent; // the copedent's JSON text: an edit under the same id counts
        std::string root;
        std::string scale;
        EngagedControls controls;
        bool operator==(const Inputs&) const = default;
    };
    std::optional<Inputs> last_;
    std::vector<ScalePosition> stored_;
};

// Engages or releases a control. An impossible combination is refused with an error toast and
// the lists stay as they are. Answers true when the record changed (the view's watch then
// recomputes the neck).
bool toggleScaleControl(AppFrame& frame, ControlKind kind, const std::string& id);

// A copedent change: releases the engaged controls the selected copedent does not offer (a
// pedal or mechanism it lacks, a knee lever it lacks or has not activated). When what is left
// cannot be engaged together on it, everything is released. Any release is told with an info
// toast. Answers true when the record changed.
bool releaseControlsNotOnCopedent(AppFrame& frame);

// The toasts of that release, ASCII.
std::string releasedControlsMessage(std::string_view copedentName);
std::string releasedImpossibleControlsMessage(std::string_view copedentName);

// The selection dialog's answer: the root and the scale only; a list handed over from a chord
// stays.
void storeScaleSelection(AppFrame& frame, const std::string& root, const std::string& scale);

// --- the info panel ---

// "Selected Scale: {root} {scale}", ASCII.
std::string selectedScaleTitle(std::string_view root, std::string_view scale);

// "Play the {root} {scale} scale", ASCII.
std::string playScaleTooltip(std::string_view root, std::string_view scale);

// The two lines under the title, one element per scale degree and the octave: the notes spelled
// for the scale ("C", "D", ... "C") and the intervals by the display mode ("R", "M2", ... "R";
// ordinal labels in "symbols"; nothing in "none"). Elements are in display symbols. A scale
// outside the catalogue has empty lines.
struct ScaleLines {
    std::vector<std::string> notes;
    std::vector<std::string> intervals;
};
ScaleLines scaleLines(std::string_view root, std::string_view scale, std::string_view displayMode);

// A line's elements joined by "-".
std::string joinScaleLine(const std::vector<std::string>& elements);

// --- the scale PDF list ---

// "{root}-{scale}-{copedent id}-{pedal ids}-{lever ids}-{mechanism ids}", the ids of each kind
// run together.
std::string scaleExportId(const ScaleFinderState& state, const std::string& copedentId);

// The current scale as an item of the scale PDF list.
ScaleExportItem makeScaleExportItem(const ScaleFinderState& state, const Copedent& copedent);

// The PDF button: it removes when the list holds the same root and scale (whatever the
// controls), adds otherwise, and cannot add to a full list.
struct ScalePdfButton {
    std::string text; // "Remove from PDF" or "Add to PDF Export"
    bool removes = false;
    bool enabled = true;
    bool operator==(const ScalePdfButton&) const = default;
};
ScalePdfButton scalePdfButtonState(const std::vector<ScaleExportItem>& list, std::string_view root,
                                   std::string_view scale);

// The PDF button's press. When it reads "Remove from PDF" the listed item of the same root and
// scale goes, even when it was added with other controls engaged; otherwise the current scale
// is added (the frame refuses a 21st).
void toggleScalePdf(AppFrame& frame);

// --- scales handed over from a chord ---

// "{count} scale available" / "{count} scales available".
std::string scaleCountLine(std::size_t count);
// "Scale Options for {chord}", "Chord Context: {chord}", ASCII.
std::string scaleOptionsHeading(std::string_view chord);
std::string chordContextLine(std::string_view chord);

// "Show Only Selected Scale": forgets the list and its chord; the selected scale stays.
void showOnlySelectedScale(AppFrame& frame);
// A radio button of the list.
void chooseScale(AppFrame& frame, const std::string& scale);

// --- the harmony panel ---

void setHarmonyIncludeSevenths(AppFrame& frame, bool on);
void setHarmonyShowRoman(AppFrame& frame, bool on);

// --- playback settings ---

void setScaleSpeed(AppFrame& frame, int speedMs); // kept within 100 to 800
void setScaleDirection(AppFrame& frame, const std::string& direction);
void setScaleVolume(AppFrame& frame, double volume); // kept within 0 to 1
void setChordVolume(AppFrame& frame, double volume); // kept within 0 to 1
void setChordContextEnabled(AppFrame& frame, bool enabled);
void setScaleDisplayMode(AppFrame& frame, const std::string& mode);

// A volume as a whole percentage: "40%".
std::string volumePercentText(double volume);
// The speed as shown beside its slider: "400ms".
std::string scaleSpeedText(int speedMs);

// --- playing ---

// Everything a scale play needs, decided from the record when it starts.
struct ScalePlayRequest {
    std::vector<std::string> baseNotes;                 // for the highlight positions
    std::vector<std::string> arrangedNotes;             // in playing order
    std::optional<std::vector<std::string>> chordNotes; // set: the scale sounds over a chord
    ScaleWithChordOptions options;
    ScalePlayPlan plan;
};

// The scale on the record's root with its speed, direction and volumes, over the context chord
// when there is one and the option is on. Nothing for a scale outside the catalogue.
std::optional<ScalePlayRequest> prepareScalePlay(const ScaleFinderState& state,
                                                 std::string_view scale,
                                                 const RandomSource& random = {});

// The selected scale over a chord clicked in the harmony panel, whatever the chord option.
std::optional<ScalePlayRequest> prepareChordClickPlay(const ScaleFinderState& state,
                                                      std::string_view chordName,
                                                      const RandomSource& random = {});

} // namespace quendel
