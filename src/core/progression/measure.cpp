/*
 * Builds and queries the measure grid. It makes position keys and reads them back, and it builds
 * empty grids for a meter. It also translates between grid positions and progression indexes,
 * where a chord's index is the number of filled slots before it in grid order.
 * `getProgressionIndexForSlot` and `positionForProgressionIndex` are inverses over filled slots.
 * Every function reads the measures by const reference and keeps no state.
 */
#include "core/progression/measure.h"

#include <charconv>

namespace quendel {

std::string positionKey(Position position) {
    return std::to_string(position.measureIndex) + ":" + std::to_string(position.slotIndex);
}

// Needs a colon that is neither first nor last, and each side must parse completely as a
// non-negative int. For example, '2:3' gives {2, 3}, while '2:', ':3', '-1:0', '1:2:3' (the slot
// part '2:3' is not fully read) and an int overflow all give nothing.
std::optional<Position> parsePositionKey(std::string_view key) {
    const auto colon = key.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 >= key.size())
        return std::nullopt;
    const auto readIndex = [](std::string_view text) -> std::optional<int> {
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc{} || end != text.data() + text.size() || value < 0)
            return std::nullopt;
        return value;
    };
    const auto measure = readIndex(key.substr(0, colon));
    const auto slot = readIndex(key.substr(colon + 1));
    if (!measure || !slot) return std::nullopt;
    return Position{*measure, *slot};
}

// Only the exact text '3/4' gives 3, so '6/8' or an empty string gives 4.
int beatsPerMeasure(std::string_view timeSignature) {
    return timeSignature == "3/4" ? 3 : 4;
}

// Ids count up from 0 and beats from 1. For example, (2, 3) gives measures 0 and 1, each with
// empty slots for beats 1, 2 and 3.
std::vector<Measure> emptyMeasures(int count, int beats) {
    std::vector<Measure> measures;
    measures.reserve(static_cast<std::size_t>(count));
    for (int id = 0; id < count; ++id) {
        Measure m;
        m.id = id;
        for (int beat = 1; beat <= beats; ++beat)
            m.slots.push_back({beat, std::nullopt});
        measures.push_back(std::move(m));
    }
    return measures;
}

std::vector<Measure> defaultMeasures() {
    return emptyMeasures(4, 4);
}

// Negative indexes are rejected before the size_t casts. The returned pointer points into
// `measures` and is valid only while that vector is unchanged.
const ChordInSlot* chordAt(const std::vector<Measure>& measures, Position position) {
    if (position.measureIndex < 0 || position.slotIndex < 0) return nullptr;
    const auto m = static_cast<std::size_t>(position.measureIndex);
    const auto s = static_cast<std::size_t>(position.slotIndex);
    if (m >= measures.size() || s >= measures[m].slots.size()) return nullptr;
    const auto& chord = measures[m].slots[s].chord;
    return chord ? &*chord : nullptr;
}

// Grid order matches `Position::operator<`, so the result is sorted by position.
std::vector<ChordPosition> getChordPositions(const std::vector<Measure>& measures) {
    std::vector<ChordPosition> positions;
    for (std::size_t m = 0; m < measures.size(); ++m)
        for (std::size_t s = 0; s < measures[m].slots.size(); ++s)
            if (const auto& chord = measures[m].slots[s].chord)
                positions.push_back({{static_cast<int>(m), static_cast<int>(s)}, *chord});
    return positions;
}

int getChordCount(const std::vector<Measure>& measures) {
    int count = 0;
    for (const auto& measure : measures)
        for (const auto& slot : measure.slots)
            if (slot.chord) ++count;
    return count;
}

std::vector<ChordInSlot> buildProgressionFromMeasures(const std::vector<Measure>& measures) {
    std::vector<ChordInSlot> chords;
    for (const auto& measure : measures)
        for (const auto& slot : measure.slots)
            if (slot.chord) chords.push_back(*slot.chord);
    return chords;
}

// The chord check comes first, so an empty or out-of-range slot gives -1 without scanning.
// Otherwise it counts the filled slots before the target. For example, with measure 0 as [C, -, G,
// -] and measure 1 as [F, ...], slot (1, 0) gives 2.
int getProgressionIndexForSlot(const std::vector<Measure>& measures, int measureIndex,
                               int slotIndex) {
    if (!chordAt(measures, {measureIndex, slotIndex})) return -1;
    int index = 0;
    for (int m = 0; m < static_cast<int>(measures.size()); ++m) {
        const auto& slots = measures[static_cast<std::size_t>(m)].slots;
        for (int s = 0; s < static_cast<int>(slots.size()); ++s) {
            if (m == measureIndex && s == slotIndex) return index;
            if (slots[static_cast<std::size_t>(s)].chord) ++index;
        }
    }
    return -1;
}

std::optional<Position> positionForProgressionIndex(const std::vector<Measure>& measures,
                                                    int progressionIndex) {
    if (progressionIndex < 0) return std::nullopt;
    int index = 0;
    // `index++` compares before incrementing and runs only on filled slots. With the grid above,
    // index 2 gives (1, 0), and index 3 with no fourth chord gives nothing.
    for (std::size_t m = 0; m < measures.size(); ++m)
        for (std::size_t s = 0; s < measures[m].slots.size(); ++s)
            if (measures[m].slots[s].chord && index++ == progressionIndex)
                return Position{static_cast<int>(m), static_cast<int>(s)};
    return std::nullopt;
}

} // namespace quendel
