/*
 * Reads key texts and moves chord roots between keys. A key becomes a pitch index in four steps: a
 * minor key is replaced by its relative major, the 'm' is dropped, flat and enharmonic names are
 * rewritten to sharps, and the name is looked up in the sharp list. The indices of two keys give
 * the distance. transposeChord shifts a root by that distance and respells it with the target
 * key's chord roots, and transposeProgression applies it to every filled slot.
 */
#include "core/theory/keys.h"

#include "core/theory/notes.h"
#include "core/theory/numbering.h"

#include <optional>

namespace quendel {
namespace {

// Gives -1 for any name not spelled exactly as in the sharp list, flat names included.
int sharpIndex(std::string_view name) {
    for (std::size_t i = 0; i < CHROMATIC_SCALE_SHARPS.size(); ++i)
        if (CHROMATIC_SCALE_SHARPS[i] == name) return static_cast<int>(i);
    return -1;
}

// The pitch classes of the common root spellings; other spellings (Cb, Ebb, ...) are not read.
std::optional<int> listedPitchClass(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, int>, 17> names{{{"C", 0},
                                                                             {"C#", 1},
                                                                             {"Db", 1},
                                                                             {"D", 2},
                                                                             {"D#", 3},
                                                                             {"Eb", 3},
                                                                             {"E", 4},
                                                                             {"F", 5},
                                                                             {"F#", 6},
                                                                             {"Gb", 6},
                                                                             {"G", 7},
                                                                             {"G#", 8},
                                                                             {"Ab", 8},
                                                                             {"A", 9},
                                                                             {"A#", 10},
                                                                             {"Bb", 10},
                                                                             {"B", 11}}};
    for (const auto& [n, pc] : names)
        if (n == name) return pc;
    return std::nullopt;
}

// A minor key as its relative major; major keys unchanged.
std::string majorTwin(std::string_view key) {
    // A minor key missing from the pair list comes back unchanged and later only loses its 'm'.
    return isMinorKey(key) ? getRelativeKey(key) : std::string(key);
}

} // namespace

std::string getRelativeKey(std::string_view key) {
    // Matches either side of a pair, so the call works both ways: 'Bbm' gives 'Db' and 'Db' gives
    // 'Bbm'.
    for (const auto& [major, minor] : MAJOR_MINOR_RELATIONSHIPS) {
        if (key == major) return std::string(minor);
        if (key == minor) return std::string(major);
    }
    return std::string(key);
}

bool isMinorKey(std::string_view key) {
    return key.find('m') != std::string_view::npos;
}

bool isMajorKey(std::string_view key) {
    return !isMinorKey(key);
}

std::string getBaseKey(std::string_view key) {
    std::string base(key);
    if (const auto pos = base.find('m'); pos != std::string::npos) base.erase(pos, 1);
    return base;
}

std::string normalizeKeyNote(std::string_view note) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> map{
        {{"Db", "C#"},
         {"Eb", "D#"},
         {"Gb", "F#"},
         {"Ab", "G#"},
         {"Bb", "A#"},
         {"E#", "F"},
         {"B#", "C"},
         {"Fb", "E"},
         {"Cb", "B"}}};
    for (const auto& [from, to] : map)
        if (from == note) return std::string(to);
    return std::string(note);
}

int getSemitoneDistance(std::string_view fromKey, std::string_view toKey) {
    // Example: from 'Am' to 'Eb', 'Am' becomes 'C' and 'Eb' becomes 'D#' before their sharp-list
    // positions are taken.
    const int from = sharpIndex(normalizeKeyNote(getBaseKey(majorTwin(fromKey))));
    const int to = sharpIndex(normalizeKeyNote(getBaseKey(majorTwin(toKey))));
    if (from < 0 || to < 0) return 0;
    // Adding 12 keeps the result in 0..11 when the target comes earlier in the list: positions 9
    // to 2 give 5.
    return (to - from + 12) % 12;
}

ChordInSlot transposeChord(const ChordInSlot& chord, std::string_view fromKey,
                           std::string_view toKey) {
    if (chord.root.empty()) return chord;
    const int distance = getSemitoneDistance(fromKey, toKey);
    // A zero distance (same key, or an unreadable one) returns the chord with its root spelled as
    // it was.
    if (distance == 0) return chord;
    const int index = sharpIndex(normalizeKeyNote(chord.root));
    if (index < 0) return chord;
    // index and distance are each below 12, so one modulo wraps their sum.
    const int pitchClass = (index + distance) % 12;

    ChordInSlot moved = chord;
    moved.root = std::string(CHROMATIC_SCALE_SHARPS[static_cast<std::size_t>(pitchClass)]);
    // The sharp spelling stays only when no root of the target key has this pitch class; roots
    // outside the 17 listed spellings never match, because the lookup gives no value for them.
    for (auto root : getChordRootsForKey(toKey)) {
        if (listedPitchClass(root) == pitchClass) {
            moved.root = std::string(root);
            break;
        }
    }
    return moved;
}

std::vector<Measure> transposeProgression(const std::vector<Measure>& measures,
                                          std::string_view fromKey, std::string_view toKey) {
    // An empty grid or a zero distance returns a plain copy without visiting any slot.
    if (measures.empty() || getSemitoneDistance(fromKey, toKey) == 0) return measures;
    std::vector<Measure> out = measures;
    for (auto& measure : out)
        for (auto& slot : measure.slots)
            if (slot.chord) slot.chord = transposeChord(*slot.chord, fromKey, toKey);
    return out;
}

} // namespace quendel
