#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quendel {

// The measure grid of a progression: measures of beat slots, each slot empty or holding one
// chord. A chord is found by its position in the grid; its progression index is its rank among
// the filled slots, measure by measure and slot by slot.

// A chord written into a slot: a note name ('F#', 'Bb') and a chord type of the catalogue.
struct ChordInSlot {
    std::string root;
    std::string type;
    bool operator==(const ChordInSlot&) const = default;
};

struct Slot {
    int beat = 1; // 1-based: the slot's place in its measure plus one
    std::optional<ChordInSlot> chord;
    bool operator==(const Slot&) const = default;
};

// A measure's id is for display only: the grid numbers the measures it makes, some built-in
// progressions name them ('measure-0').
using MeasureId = std::variant<int, std::string>;

struct Measure {
    MeasureId id = 0;
    std::vector<Slot> slots;
    bool operator==(const Measure&) const = default;
};

// A place in the grid, both indexes 0-based.
struct Position {
    int measureIndex = 0;
    int slotIndex = 0;
    bool operator==(const Position&) const = default;
    // Grid order: measure by measure, slot by slot.
    bool operator<(const Position& other) const {
        return measureIndex != other.measureIndex ? measureIndex < other.measureIndex
                                                  : slotIndex < other.slotIndex;
    }
};

// The position key '{measureIndex}:{slotIndex}' and its reading (nothing for another text).
std::string positionKey(Position position);
std::optional<Position> parsePositionKey(std::string_view key);

inline constexpr int kMinGridMeasures = 4;
inline constexpr int kMaxGridMeasures = 32;

// Beats per measure: 3 for '3/4', 4 for anything else.
int beatsPerMeasure(std::string_view timeSignature);

// `count` empty measures with ids 0.. and `beats` slots each.
std::vector<Measure> emptyMeasures(int count, int beats);

// The default grid: four measures of four empty beats.
std::vector<Measure> defaultMeasures();

// The chord at a position; null for an empty or missing slot.
const ChordInSlot* chordAt(const std::vector<Measure>& measures, Position position);

struct ChordPosition {
    Position position;
    ChordInSlot chord;
};

// Every filled slot in progression order.
std::vector<ChordPosition> getChordPositions(const std::vector<Measure>& measures);
int getChordCount(const std::vector<Measure>& measures);

// The chords in progression order.
std::vector<ChordInSlot> buildProgressionFromMeasures(const std::vector<Measure>& measures);

// The progression index of a slot; -1 when it is empty, absent, or an index is negative.
int getProgressionIndexForSlot(const std::vector<Measure>& measures, int measureIndex,
                               int slotIndex);

// The position of the chord with that progression index; nothing beyond the last chord.
std::optional<Position> positionForProgressionIndex(const std::vector<Measure>& measures,
                                                    int progressionIndex);

} // namespace quendel
