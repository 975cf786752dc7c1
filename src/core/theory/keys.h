#pragma once

#include "core/progression/measure.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quendel {

// Keys are texts such as "C", "Eb", "F#" (major) and "Am", "C#m", "Bbm" (minor). A minor key and
// its relative major are twins: transposition treats a minor key as its relative major.

// The 13 major keys with their relative minors, each pair listed once (major, minor).
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 13>
    MAJOR_MINOR_RELATIONSHIPS{{{"C", "Am"},
                               {"Db", "Bbm"},
                               {"D", "Bm"},
                               {"Eb", "Cm"},
                               {"E", "C#m"},
                               {"F", "Dm"},
                               {"F#", "D#m"},
                               {"Gb", "Ebm"},
                               {"G", "Em"},
                               {"Ab", "Fm"},
                               {"A", "F#m"},
                               {"Bb", "Gm"},
                               {"B", "G#m"}}};

// The other key of the pair, or the key itself when it has no twin.
std::string getRelativeKey(std::string_view key);

// A key is minor when its text contains 'm'.
bool isMinorKey(std::string_view key);
bool isMajorKey(std::string_view key);

// The key's note: a minor key without its 'm'.
std::string getBaseKey(std::string_view key);

// The sharp spelling of a key note for pitch lookups: the five flat names become sharps, and
// E#, B#, Fb, Cb their white-key names; other names are returned unchanged. (Named apart from
// normalizeNote of notes.h, which works on notes with octave.)
std::string normalizeKeyNote(std::string_view note);

// Semitones from one key up to another, 0..11, each minor key counted as its relative major
// (C to Em is 7); 0 when either key is not readable.
int getSemitoneDistance(std::string_view fromKey, std::string_view toKey);

// The chord with its root moved by the distance between the keys and spelled as the target key
// spells it (a D chord from C to Gb becomes Ab, not G#). Only the root changes.
ChordInSlot transposeChord(const ChordInSlot& chord, std::string_view fromKey,
                           std::string_view toKey);

// Every chord of the grid transposed; empty slots stay empty.
std::vector<Measure> transposeProgression(const std::vector<Measure>& measures,
                                          std::string_view fromKey, std::string_view toKey);

} // namespace quendel
