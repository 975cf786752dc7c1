#pragma once

#include "core/progression/measure.h"
#include "core/voiceleader/vl_update.h"
#include "core/voiceleader/voice_leader.h"
#include "core/voiceleader/voice_leader_state.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendel {

// The measure grid's operations. Each changes the state and answers what the view must do:
// messages, stopping playback, and the incremental calculation after its pause.

// Above this many chords a measure change does not recalculate by itself.
inline constexpr int kMaxAutoRecalculateChords = 50;
inline constexpr int kChordRecalculateDelayMs = 100;
inline constexpr int kPasteRecalculateDelayMs = 10;

// A chord name from the chord wheel ('F♯m', 'Bbdim') read as root and type.
ChordInSlot parseChordName(std::string_view text);

// Measures copied for pasting; lives until the user leaves the Voice Leader.
struct MeasureClipboard {
    std::vector<Measure> measures;
    int numMeasures = 0;
    std::int64_t timestamp = 0;
};

// A chord's interval filter, lock and chosen customization belong to the chord in that slot:
// once the slot is empty they go.
void dropChordRecordsOfEmptySlots(VoiceLeaderState& state);

// Writes the chord into the slot (replacing any chord there).
VLUpdate handleChordSelect(VoiceLeaderState& state, Position slot, const ChordInSlot& chord);
VLUpdate handleChordSelect(VoiceLeaderState& state, Position slot, std::string_view chordName);
// Empties the slot and drops its arrangement entry from the service and the state.
VLUpdate handleEraseChord(VoiceLeaderState& state, VoiceLeader& voiceLeader, Position slot);

struct CopyOutcome {
    std::optional<MeasureClipboard> clipboard;
    VLUpdate update;
};
CopyOutcome handleCopyMeasures(const std::vector<Measure>& measures, int numMeasures,
                               int startMeasureIndex);
VLUpdate handlePasteMeasures(VoiceLeaderState& state,
                             const std::optional<MeasureClipboard>& clipboard, int numMeasures,
                             int startMeasureIndex);

// The grid panel's buttons: "+", "−" and a measure's "×".
bool canAddMeasure(const VoiceLeaderState& state);
bool canRemoveMeasure(const VoiceLeaderState& state);
VLUpdate addMeasure(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                    const std::string& copedentId);
VLUpdate removeLastMeasure(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                           const std::string& copedentId);
VLUpdate clearMeasure(VoiceLeaderState& state, VoiceLeader& voiceLeader, int measureIndex,
                      const std::string& copedentId);

// A new measure list from the grid panel. 'deletion' and 'clear' drop the entries of the slots
// that lost their chord without recalculating; any other change recalculates (up to 50 chords).
VLUpdate handleMeasureChange(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                             std::vector<Measure> newMeasures, std::string_view operation,
                             const std::vector<Measure>& oldMeasures,
                             const std::string& copedentId);

// The time signature button: '3/4' after '4/4', else '4/4'. With chords in the grid the change
// must be confirmed first; it then clears the grid, the arrangement and the clipboard.
std::string nextTimeSignature(std::string_view current);
bool timeSignatureChangeNeedsConfirmation(const VoiceLeaderState& state);
VLUpdate changeTimeSignature(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                             std::optional<MeasureClipboard>& clipboard);

// A grid of more than 32 measures (from a file) keeps its first 32 and the entries in them.
VLUpdate enforceMeasureLimit(VoiceLeaderState& state, VoiceLeader& voiceLeader);

} // namespace quendel
