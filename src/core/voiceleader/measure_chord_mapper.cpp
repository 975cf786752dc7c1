/*
 * Links grid slots to arrangement entries by a linear search on position, and checks that an
 * arrangement matches its grid. validateArrangementSync walks the entries in order and marks each
 * one as valid or orphaned: a bad measure index, a bad slot index, an empty slot or a different
 * chord each make it orphaned. It then walks the grid's chords and counts as missing every chord
 * with no valid entry. The report is valid only if no issue was recorded.
 */
#include "core/voiceleader/measure_chord_mapper.h"

#include <set>

namespace quendel {

// The first entry at the position wins, so a later duplicate at the same position is never
// returned.
const ArrangementEntry* getArrangementEntryForSlot(const Arrangement& arrangement,
                                                   Position position) {
    for (const auto& entry : arrangement)
        if (entry.position() == position) return &entry;
    return nullptr;
}

const ArrangementEntry* getArrangementEntryByProgressionIndex(const Arrangement& arrangement,
                                                              const std::vector<Measure>& measures,
                                                              int progressionIndex) {
    // Null when the index has no position in the grid, as well as when no entry sits at that
    // position.
    const auto position = positionForProgressionIndex(measures, progressionIndex);
    return position ? getArrangementEntryForSlot(arrangement, *position) : nullptr;
}

ArrangementSyncReport validateArrangementSync(const std::vector<Measure>& measures,
                                              const Arrangement& arrangement) {
    ArrangementSyncReport report;
    report.totalEntries = static_cast<int>(arrangement.size());
    // Holds only the positions of valid entries. A slot whose entry has the wrong chord therefore
    // counts both as an orphan and as missing: slot C Major Triad with entry D Minor 7 gives
    // orphanEntries 1, missingEntries 1 and two issues.
    std::set<Position> covered;
    for (std::size_t i = 0; i < arrangement.size(); ++i) {
        const auto& entry = arrangement[i];
        const std::string prefix = "Entry " + std::to_string(i) + ": ";
        // A negative index converts to a huge unsigned value, so it is reported as invalid too.
        const auto m = static_cast<std::size_t>(entry.measureIndex);
        if (m >= measures.size()) {
            report.issues.push_back(
                prefix + "Invalid measureIndex " + std::to_string(entry.measureIndex) +
                " (max: " + std::to_string(static_cast<long>(measures.size()) - 1) + ")");
            ++report.orphanEntries;
            continue;
        }
        const auto s = static_cast<std::size_t>(entry.slotIndex);
        if (s >= measures[m].slots.size()) {
            report.issues.push_back(prefix + "Invalid slotIndex " +
                                    std::to_string(entry.slotIndex) + " in measure " +
                                    std::to_string(entry.measureIndex));
            ++report.orphanEntries;
            continue;
        }
        const auto& chord = measures[m].slots[s].chord;
        const std::string key = positionKey(entry.position());
        if (!chord) {
            report.issues.push_back(prefix + "Arrangement entry exists but slot " + key +
                                    " has no chord");
            ++report.orphanEntries;
            continue;
        }
        if (*chord != entry.chord) {
            report.issues.push_back(prefix + "Chord mismatch at " + key +
                                    " - slot: " + chord->root + " " + chord->type +
                                    ", entry: " + entry.chord.root + " " + entry.chord.type);
            ++report.orphanEntries;
            continue;
        }
        // Two valid entries at one position both count as valid; the set keeps the position once.
        covered.insert(entry.position());
        ++report.validEntries;
    }
    for (const auto& [position, chord] : getChordPositions(measures)) {
        if (covered.count(position)) continue;
        report.issues.push_back("Missing arrangement entry for chord " + chord.root + " " +
                                chord.type + " at " + positionKey(position));
        ++report.missingEntries;
    }
    report.isValid = report.issues.empty();
    return report;
}

} // namespace quendel
