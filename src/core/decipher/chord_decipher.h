#pragma once

#include "core/decipher/engaged_controls.h"
#include "core/engine/voicing.h"
#include "core/frame/app_frame.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quendel {

// The Chord Decipher: the player sets a fret, engages controls and picks strings; the mode
// names the chords those notes can be. These operations work on the frame's Chord Decipher
// record; the view only draws the record and forwards the player's actions here.

inline constexpr std::string_view TOO_FEW_STRINGS_MESSAGE =
    "Please select at least three strings to decipher a chord.";
inline constexpr std::string_view NO_CHORD_READING_MESSAGE =
    "Could not identify a common chord with the selected notes.";

inline constexpr int DECIPHER_MIN_STRINGS = 3;
inline constexpr int DECIPHER_MAX_FRET = 24;
// The pause before identifying, so that the screen shows "Deciphering..." first.
inline constexpr int DECIPHER_REPAINT_DELAY_MS = 10;

// The controls engaged in the record.
EngagedControls decipherControls(const DecipherState& state);

// Engages or releases a control of the selected copedent. An impossible combination is refused
// with an error toast and the record keeps its lists. Answers true when the record changed.
bool toggleDecipherControl(AppFrame& frame, ControlKind kind, const std::string& id);

// Picks or unpicks a string.
void toggleDecipherString(AppFrame& frame, int stringId);

// Stores the bar position, kept within 0 to 24.
void setDecipherFret(AppFrame& frame, int fret);

void flipDecipherStringOrder(AppFrame& frame);
void setDecipherDisplayMode(AppFrame& frame, const std::string& mode);

// The string ids of the chips, in copedent order or reversed.
std::vector<int> decipherStringOrder(const Copedent& copedent, bool reversed);

// The first half of "Decipher Chord": with fewer than three strings picked it shows the error
// toast and answers false (the results stay); otherwise it empties the results and answers true,
// and the caller runs `runDecipher` once the screen has repainted.
bool beginDecipher(AppFrame& frame);

// Names the picked notes on the selected copedent and stores the readings, best first, each
// with its `decipherEntryId`. Tells the player when nothing was found. Answers the number of
// readings.
std::size_t runDecipher(AppFrame& frame);

// The id a reading carries into the chord PDF list: its fret and the controls as they were
// engaged ("decipher-0--LKL-"). The card's export form keeps it whatever strings the player
// mutes, though the controls it names then change.
std::string decipherEntryId(const Voicing& reading);

// Whether the chord PDF list holds the reading (or its export form): the same copedent, id and
// chord name.
bool isDecipherResultSelected(const AppFrame& frame, const Voicing& reading);

// Notices, while the view is shown, that another copedent was selected since it last looked,
// and then puts the whole record back to its initial values. The reference is taken when the
// view is shown: a change made while another mode was shown is not noticed.
class DecipherChangeWatch {
public:
    explicit DecipherChangeWatch(const AppFrame& frame);

    // Answers true when it reset the record.
    bool check(AppFrame& frame);

private:
    std::string copedentId_;
};

// "Possible Chord Interpretations ({count} found)".
std::string decipherResultsHeading(std::size_t count);

} // namespace quendel
