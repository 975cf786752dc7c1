#pragma once

#include "core/copedent/copedent.h"
#include "core/engine/voicing.h"
#include "core/voiceleader/vl_update.h"
#include "core/voiceleader/voice_leader.h"
#include "core/voiceleader/voice_leader_state.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendel {

// What the Voice Leader's controls and tablature do to its record. Every change to an
// arrangement entry is written to the arrangement service and to the state together.

// Empties the arrangement shown and its copy in the arrangement service, with the lists derived
// from it (a key or time signature change).
void dropArrangement(VoiceLeaderState& state, VoiceLeader& voiceLeader);

// --- key, tempo, playback start ---

// Choosing the current key does nothing; with an arrangement the change must be confirmed.
bool keyChangeNeedsConfirmation(const VoiceLeaderState& state, std::string_view newKey);
// Transposes the grid into the new key; an arrangement is cleared with it.
VLUpdate changeKey(VoiceLeaderState& state, VoiceLeader& voiceLeader, const std::string& newKey);

inline constexpr int kMinTempo = 40;
inline constexpr int kMaxTempo = 500;
// The tempo box: held to 40-500, a text that is not a number gives 40.
int tempoFromInput(std::string_view text);
// The "Play from" box: held to 1 … number of measures, a text that is not a number gives 1.
int playFromMeasureFromInput(std::string_view text, int measureCount);

// Tap tempo: the last four taps; from two taps on, the mean interval gives the tempo (set only
// within 40-500). Taps are forgotten after 3 s without one.
class TapTempo {
public:
    std::optional<int> tap(std::int64_t nowMs);
    const std::vector<std::int64_t>& taps() const { return taps_; }

private:
    std::vector<std::int64_t> taps_;
};

// Playing from a chord's measure, and putting the start measure back afterwards.
void startPlayFromChord(VoiceLeaderState& state, Position chord);
void finishPlayFromChord(VoiceLeaderState& state);

// The voicing every entry plays, in arrangement order, with the player's string states (a muted
// chord tone stays silent, every other chord tone sounds) and the entry's chord type; nothing
// for a chord the copedent cannot play.
std::vector<std::optional<Voicing>> voicingsForPlayback(const VoiceLeaderState& state,
                                                        VoiceLeader& voiceLeader,
                                                        const Copedent& copedent);

// --- resets ---

// Clears the tablature: the search cache, every stored pool, the arrangement and the filters;
// the grid stays.
VLUpdate resetTablatureOnly(VoiceLeaderState& state, VoiceLeader& voiceLeader);
// "Reset Voice Leader?": the same clearing, then the initial record.
VLUpdate resetMeasureGrid(VoiceLeaderState& state, VoiceLeader& voiceLeader);

// --- chord actions of the tablature ---

// The chord's entry; null when the slot has no chord or no entry.
const ArrangementEntry* entryAt(const VoiceLeaderState& state, Position position);
// The voicing the chord plays now (with its string states); nothing for an impossible chord.
std::optional<Voicing> currentVoicing(const VoiceLeaderState& state, VoiceLeader& voiceLeader,
                                      const Copedent& copedent, Position position);

// Locks or unlocks the chord.
void toggleLock(VoiceLeaderState& state, Position position);

// ◀ ▶: moves the chord one step through its alternatives and answers the new voicing.
std::optional<Voicing> cycleChord(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                                  const Copedent& copedent, Position position, int direction);

// One row of "Choose from Chord Pool".
struct AlternativeRow {
    std::string pool;
    int fret = 0;
    Voicing voicing;
    int controlCount = 0;
    bool isCurrent = false;
    bool isFavorite = false;
};
// Every item of the chord's cycling map, sorted by 'fret' (default) or 'pedals' (control count);
// equal keys keep the map's order. `isFavorite` marks voicings the player starred.
std::vector<AlternativeRow> alternativeRows(const VoiceLeaderState& state, VoiceLeader& voiceLeader,
                                            const Copedent& copedent, Position position,
                                            std::string_view sortBy,
                                            const std::function<bool(const Voicing&)>& isFavorite);
// A row chosen: the entry takes its pool and fret.
VLUpdate chooseAlternative(VoiceLeaderState& state, VoiceLeader& voiceLeader, Position position,
                           const std::string& pool, int fret);

// --- results per fret ---

struct ResultsPerFretCheck {
    bool needsWarning = false;
    std::vector<Position> affected; // entries on a pool the new value removes
};
ResultsPerFretCheck checkResultsPerFretChange(const VoiceLeaderState& state, int newValue);
// Stores the value; entries on removed pools go back to pool A at their fret, without string
// states.
VLUpdate changeResultsPerFret(VoiceLeaderState& state, VoiceLeader& voiceLeader, int newValue);

// --- interval filters and placeholders ---

struct FilterDialogModel {
    std::string chordType;
    std::vector<int> intervals; // the type's distinct pitch classes, ascending
    bool filterable = false;    // four or more distinct intervals
};
// Opening the filter dialog on a chord: a chord without a filter starts with all its intervals.
FilterDialogModel openFilterDialog(VoiceLeaderState& state, Position position);
void toggleChordFilterInterval(VoiceLeaderState& state, Position position, int pitchClass);
// "Refresh Results" in the filter dialog.
VLUpdate refreshFilterDialog(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                             const Copedent& copedent, Position position);
// A placeholder's interval boxes changed.
VLUpdate changePlaceholderFilter(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                                 const Copedent& copedent, Position position,
                                 std::vector<int> intervals);
// "Refresh Results" on a placeholder.
VLUpdate refreshPlaceholder(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                            const Copedent& copedent, Position position);
// After filters, copedent or results per fret changed: filtered chords without voicings become
// placeholders, those whose voicing went move to their first alternative.
VLUpdate automaticFilterCheck(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                              const Copedent& copedent);

// --- strings ---

// Mutes a sounding chord tone of the chord or lets it sound again; non-chord tones do nothing.
VLUpdate toggleString(VoiceLeaderState& state, VoiceLeader& voiceLeader, const Copedent& copedent,
                      Position position, int stringId);
// "TG": the same toggle on every chord with a chord tone on that string.
VLUpdate toggleStringOnAllChords(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                                 const Copedent& copedent, int stringId);
void toggleStringMask(VoiceLeaderState& state, int stringId);

} // namespace quendel
