// The chord-type and scale catalogues: constant tables, nothing is computed at run time.
#include "core/theory/catalogue.h"

#include <initializer_list>

namespace quendel {
namespace {

// Builds an IntervalList at compile time, storing each value as a signed 8-bit semitone offset in
// the order given and counting the values. The lists in these tables hold at most 8 values, each
// from 0 to 11.
constexpr IntervalList iv(std::initializer_list<int> values) {
    IntervalList l;
    for (int v : values)
        l.values[l.count++] = static_cast<std::int8_t>(v);
    return l;
}

// Each chord type is a name and its semitone offsets from the root, in listing order rather than
// sorted: chord tones first, then added tones folded below the octave. For example, "add 9" is {0,
// 4, 7, 2}. "Quartal Triad" and "7 sus 4 (no 5)" carry the same offsets {0, 5, 10}, so only their
// names tell them apart. kChordCategories points into this array by index, so inserting or
// removing an entry shifts every later category.
constexpr ChordType kChordTypes[] = {
    // Triads (3-note)
    {"Major Triad", iv({0, 4, 7})},
    {"Minor Triad", iv({0, 3, 7})},
    {"Diminished Triad", iv({0, 3, 6})},
    {"Augmented Triad", iv({0, 4, 8})},
    {"Major b5 Triad", iv({0, 4, 6})},
    {"Minor #5 Triad", iv({0, 3, 8})},
    {"Major 7 (no 5)", iv({0, 4, 11})},
    {"Minor 7 (no 5)", iv({0, 3, 10})},
    {"7 (no 5)", iv({0, 4, 10})},
    {"Minor Major 7 (no 5)", iv({0, 3, 11})},
    {"Major 6 (no 5)", iv({0, 4, 9})},
    {"Minor 6 (no 5)", iv({0, 3, 9})},
    // Suspended Triads (3-note)
    {"sus4 Triad", iv({0, 5, 7})},
    {"sus2 Triad", iv({0, 2, 7})},
    {"susb2 Triad", iv({0, 1, 7})},
    {"sus#4 Triad", iv({0, 6, 7})},
    {"Diminished sus4 Triad", iv({0, 5, 6})},
    {"Diminished sus2 Triad", iv({0, 2, 6})},
    {"Diminished susb2 Triad", iv({0, 1, 6})},
    {"Augmented sus4 Triad", iv({0, 5, 8})},
    {"Augmented sus2 Triad", iv({0, 2, 8})},
    {"Augmented susb2 Triad", iv({0, 1, 8})},
    {"Augmented sus#4 Triad", iv({0, 6, 8})},
    {"sus2 sus4 Triad", iv({0, 2, 5})},
    {"susb2 sus4 Triad", iv({0, 1, 5})},
    {"Major 7 sus 4 (no 5)", iv({0, 5, 11})},
    {"7 sus 4 (no 5)", iv({0, 5, 10})},
    {"6 sus4 (no 5)", iv({0, 5, 9})},
    {"6 sus2 (no 5)", iv({0, 2, 9})},
    {"6 sus#4 (no 5)", iv({0, 6, 9})},
    {"6 susb2 (no 5)", iv({0, 1, 9})},
    {"Quartal Triad", iv({0, 5, 10})},
    // Seventh Chords (4-note)
    {"Major 7", iv({0, 4, 7, 11})},
    {"Minor 7", iv({0, 3, 7, 10})},
    {"7", iv({0, 4, 7, 10})},
    {"Diminished 7", iv({0, 3, 6, 9})},
    {"Minor 7b5", iv({0, 3, 6, 10})},
    {"Minor Major 7", iv({0, 3, 7, 11})},
    // Suspended Sevenths (4-note)
    {"Major 7 sus4", iv({0, 5, 7, 11})},
    {"Major 7 sus2", iv({0, 2, 7, 11})},
    {"Major 7 susb2", iv({0, 1, 7, 11})},
    {"Major 7 sus#4", iv({0, 6, 7, 11})},
    {"7 sus4", iv({0, 5, 7, 10})},
    {"7 sus2", iv({0, 2, 7, 10})},
    {"7 susb2", iv({0, 1, 7, 10})},
    {"7 sus#4", iv({0, 6, 7, 10})},
    {"Diminished 7 sus2", iv({0, 2, 6, 9})},
    {"Diminished 7 sus4", iv({0, 5, 6, 9})},
    {"Diminished 7 susb2", iv({0, 1, 6, 9})},
    // Altered Sevenths (4-note)
    {"Major 7b5", iv({0, 4, 6, 11})},
    {"Major 7#5", iv({0, 4, 8, 11})},
    {"7b5", iv({0, 4, 6, 10})},
    {"7#5", iv({0, 4, 8, 10})},
    {"Minor 7#5", iv({0, 3, 8, 10})},
    {"Minor Major 7b5", iv({0, 3, 6, 11})},
    {"Minor Major 7#5", iv({0, 3, 8, 11})},
    // Sus Altered Sevenths (4-note)
    {"Major 7 sus4 b5", iv({0, 5, 6, 11})},
    {"Major 7 sus4 #5", iv({0, 5, 8, 11})},
    {"Major 7 sus2 b5", iv({0, 2, 6, 11})},
    {"Major 7 sus2 #5", iv({0, 2, 8, 11})},
    {"Major 7 susb2 b5", iv({0, 1, 6, 11})},
    {"Major 7 susb2 #5", iv({0, 1, 8, 11})},
    {"Major 7 sus#4 #5", iv({0, 6, 8, 11})},
    {"7 sus4 b5", iv({0, 5, 6, 10})},
    {"7 sus4 #5", iv({0, 5, 8, 10})},
    {"7 sus2 b5", iv({0, 2, 6, 10})},
    {"7 sus2 #5", iv({0, 2, 8, 10})},
    {"7 susb2 b5", iv({0, 1, 6, 10})},
    {"7 susb2 #5", iv({0, 1, 8, 10})},
    {"7 sus#4 #5", iv({0, 6, 8, 10})},
    // Sixth Chords (4-note)
    {"Major 6", iv({0, 4, 7, 9})},
    {"Minor 6", iv({0, 3, 7, 9})},
    {"Major 6 b5", iv({0, 4, 6, 9})},
    {"Major 6 #5", iv({0, 4, 8, 9})},
    {"Minor 6 #5", iv({0, 3, 8, 9})},
    {"6 sus4", iv({0, 5, 7, 9})},
    {"6 sus2", iv({0, 2, 7, 9})},
    {"6 susb2", iv({0, 1, 7, 9})},
    {"6 sus#4", iv({0, 6, 7, 9})},
    {"6 sus4 #5", iv({0, 5, 8, 9})},
    {"6 susb2 #5", iv({0, 1, 8, 9})},
    {"6 sus#4 #5", iv({0, 6, 8, 9})},
    {"Major b6", iv({0, 4, 7, 8})},
    {"Minor b6", iv({0, 3, 7, 8})},
    {"Major b6 b5", iv({0, 4, 6, 8})},
    {"Diminished b6", iv({0, 3, 6, 8})},
    {"b6 sus4", iv({0, 5, 7, 8})},
    {"b6 sus2", iv({0, 2, 7, 8})},
    {"b6 susb2", iv({0, 1, 7, 8})},
    {"b6 sus#4", iv({0, 6, 7, 8})},
    // add 9 Chords (4-note)
    {"add 9", iv({0, 4, 7, 2})},
    {"Minor add 9", iv({0, 3, 7, 2})},
    {"Diminished add 9", iv({0, 3, 6, 2})},
    {"Augmented add 9", iv({0, 4, 8, 2})},
    {"b5 add 9", iv({0, 4, 6, 2})},
    {"Minor #5 add 9", iv({0, 3, 8, 2})},
    {"add b9", iv({0, 4, 7, 1})},
    {"Minor add b9", iv({0, 3, 7, 1})},
    {"Diminished add b9", iv({0, 3, 6, 1})},
    {"Augmented add b9", iv({0, 4, 8, 1})},
    {"b5 add b9", iv({0, 4, 6, 1})},
    {"Minor #5 add b9", iv({0, 3, 8, 1})},
    {"sus4 add 9", iv({0, 5, 7, 2})},
    {"sus4 add b9", iv({0, 5, 7, 1})},
    {"sus#4 add 9", iv({0, 6, 7, 2})},
    {"sus#4 add b9", iv({0, 6, 7, 1})},
    {"7 add #9 (no 5)", iv({0, 4, 10, 3})},
    // add 11 Chords (4-note)
    {"add 11", iv({0, 4, 7, 5})},
    {"Minor add 11", iv({0, 3, 7, 5})},
    {"Diminished add 11", iv({0, 3, 6, 5})},
    {"Augmented add 11", iv({0, 4, 8, 5})},
    {"b5 add 11", iv({0, 4, 6, 5})},
    {"Minor #5 add 11", iv({0, 3, 8, 5})},
    {"sus2 add 11", iv({0, 2, 7, 5})},
    {"sus2b5 add 11", iv({0, 2, 6, 5})},
    {"sus2#5 add 11", iv({0, 2, 8, 5})},
    {"susb2 add 11", iv({0, 1, 7, 5})},
    {"susb2b5 add 11", iv({0, 1, 6, 5})},
    {"susb2#5 add 11", iv({0, 1, 8, 5})},
    {"add #11", iv({0, 4, 7, 6})},
    {"Minor add #11", iv({0, 3, 7, 6})},
    {"Augmented add #11", iv({0, 4, 8, 6})},
    {"Minor #5 add #11", iv({0, 3, 8, 6})},
    {"sus2 add #11", iv({0, 2, 7, 6})},
    {"sus2#5 add #11", iv({0, 2, 8, 6})},
    {"susb2 add #11", iv({0, 1, 7, 6})},
    {"susb2#5 add #11", iv({0, 1, 8, 6})},
    // Seventh add 11 (5-note)
    {"Major 7 add 11", iv({0, 4, 7, 11, 5})},
    {"Minor 7 add 11", iv({0, 3, 7, 10, 5})},
    {"7 add 11", iv({0, 4, 7, 10, 5})},
    {"Diminished 7 add 11", iv({0, 3, 6, 9, 5})},
    {"Minor 7b5 add 11", iv({0, 3, 6, 10, 5})},
    {"Minor Major 7 add 11", iv({0, 3, 7, 11, 5})},
    // Seventh Altered add 11 (5-note)
    {"Major 7 b5 add 11", iv({0, 4, 6, 11, 5})},
    {"Major 7 #5 add 11", iv({0, 4, 8, 11, 5})},
    {"7 b5 add 11", iv({0, 4, 6, 10, 5})},
    {"7 #5 add 11", iv({0, 4, 8, 10, 5})},
    {"Minor 7 #5 add 11", iv({0, 3, 8, 10, 5})},
    // Seventh Sus add 11 (5-note)
    {"Major 7 sus2 add 11", iv({0, 2, 7, 11, 5})},
    {"7 sus2 add 11", iv({0, 2, 7, 10, 5})},
    {"Diminished 7 sus2 add 11", iv({0, 2, 6, 9, 5})},
    {"Major 7 sus2b5 add 11", iv({0, 2, 6, 11, 5})},
    {"Major 7 sus2#5 add 11", iv({0, 2, 8, 11, 5})},
    {"7 sus2b5 add 11", iv({0, 2, 6, 10, 5})},
    {"7 sus2#5 add 11", iv({0, 2, 8, 10, 5})},
    {"Major 7 susb2 add 11", iv({0, 1, 7, 11, 5})},
    {"7 susb2 add 11", iv({0, 1, 7, 10, 5})},
    {"Diminished 7 susb2 add 11", iv({0, 1, 6, 9, 5})},
    {"Major 7 susb2b5 add 11", iv({0, 1, 6, 11, 5})},
    {"Major 7 susb2#5 add 11", iv({0, 1, 8, 11, 5})},
    {"7 susb2b5 add 11", iv({0, 1, 6, 10, 5})},
    {"7 susb2#5 add 11", iv({0, 1, 8, 10, 5})},
    // Seventh add #11 (5-note)
    {"Major 7 add #11", iv({0, 4, 7, 11, 6})},
    {"Minor 7 add #11", iv({0, 3, 7, 10, 6})},
    {"7 add #11", iv({0, 4, 7, 10, 6})},
    {"Minor Major 7 add #11", iv({0, 3, 7, 11, 6})},
    {"Major 7#5 add #11", iv({0, 4, 8, 11, 6})},
    {"Minor 7#5 add #11", iv({0, 3, 8, 10, 6})},
    {"7#5 add #11", iv({0, 4, 8, 10, 6})},
    {"Minor Major 7#5 add #11", iv({0, 3, 8, 11, 6})},
    // Seventh Sus add #11 (5-note)
    {"Major 7 sus2 add #11", iv({0, 2, 7, 11, 6})},
    {"7 sus2 add #11", iv({0, 2, 7, 10, 6})},
    {"Major 7 sus2#5 add #11", iv({0, 2, 8, 11, 6})},
    {"7 sus2#5 add #11", iv({0, 2, 8, 10, 6})},
    {"Major 7 susb2 add #11", iv({0, 1, 7, 11, 6})},
    {"7 susb2 add #11", iv({0, 1, 7, 10, 6})},
    {"Major 7 susb2#5 add #11", iv({0, 1, 8, 11, 6})},
    {"7 susb2#5 add #11", iv({0, 1, 8, 10, 6})},
    // Ninth Chords (5-note)
    {"Major 9", iv({0, 4, 7, 11, 2})},
    {"Minor 9", iv({0, 3, 7, 10, 2})},
    {"9", iv({0, 4, 7, 10, 2})},
    {"Diminished 9", iv({0, 3, 6, 9, 2})},
    {"Minor Major 9", iv({0, 3, 7, 11, 2})},
    {"Major 9 sus4", iv({0, 5, 7, 11, 2})},
    {"9 sus4", iv({0, 5, 7, 10, 2})},
    {"Diminished 9 sus4", iv({0, 5, 6, 9, 2})},
    {"Major 9 sus#4", iv({0, 6, 7, 11, 2})},
    {"9 sus#4", iv({0, 6, 7, 10, 2})},
    // Altered Ninths (5-note)
    {"Major 9b5", iv({0, 4, 6, 11, 2})},
    {"Major 9#5", iv({0, 4, 8, 11, 2})},
    {"Minor 9b5", iv({0, 3, 6, 10, 2})},
    {"Minor 9#5", iv({0, 3, 8, 10, 2})},
    {"9b5", iv({0, 4, 6, 10, 2})},
    {"9#5", iv({0, 4, 8, 10, 2})},
    {"Minor Major 9b5", iv({0, 3, 6, 11, 2})},
    {"Minor Major 9#5", iv({0, 3, 8, 11, 2})},
    {"Major 9 sus4 b5", iv({0, 5, 6, 11, 2})},
    {"Major 9 sus4 #5", iv({0, 5, 8, 11, 2})},
    {"9 sus4 b5", iv({0, 5, 6, 10, 2})},
    {"9 sus4 #5", iv({0, 5, 8, 10, 2})},
    {"Major 9 sus#4 #5", iv({0, 6, 8, 11, 2})},
    {"9 sus#4 #5", iv({0, 6, 8, 10, 2})},
    // Flat Ninth Chords (5-note)
    {"Major b9", iv({0, 4, 7, 11, 1})},
    {"Minor b9", iv({0, 3, 7, 10, 1})},
    {"7b9", iv({0, 4, 7, 10, 1})},
    {"Diminished b9", iv({0, 3, 6, 9, 1})},
    {"Minor Major b9", iv({0, 3, 7, 11, 1})},
    {"Major b9 sus4", iv({0, 5, 7, 11, 1})},
    {"7b9 sus4", iv({0, 5, 7, 10, 1})},
    {"Diminished b9 sus4", iv({0, 5, 6, 9, 1})},
    {"Major b9 sus#4", iv({0, 6, 7, 11, 1})},
    {"7b9 sus#4", iv({0, 6, 7, 10, 1})},
    // Flat Ninth Altered (5-note)
    {"Major b9b5", iv({0, 4, 6, 11, 1})},
    {"Major b9#5", iv({0, 4, 8, 11, 1})},
    {"Minor b9b5", iv({0, 3, 6, 10, 1})},
    {"Minor b9#5", iv({0, 3, 8, 10, 1})},
    {"7b9b5", iv({0, 4, 6, 10, 1})},
    {"7b9#5", iv({0, 4, 8, 10, 1})},
    {"Minor Major b9b5", iv({0, 3, 6, 11, 1})},
    {"Minor Major b9#5", iv({0, 3, 8, 11, 1})},
    {"Major b9 sus4 b5", iv({0, 5, 6, 11, 1})},
    {"Major b9 sus4 #5", iv({0, 5, 8, 11, 1})},
    {"7b9 sus4 b5", iv({0, 5, 6, 10, 1})},
    {"7b9 sus4 #5", iv({0, 5, 8, 10, 1})},
    // Sharp Ninth Chords (5-note)
    {"Major #9", iv({0, 4, 7, 11, 3})},
    {"7#9", iv({0, 4, 7, 10, 3})},
    {"Major #9 sus4", iv({0, 5, 7, 11, 3})},
    {"7#9 sus4", iv({0, 5, 7, 10, 3})},
    {"Diminished #9 sus4", iv({0, 5, 6, 9, 3})},
    {"Major #9 sus#4", iv({0, 6, 7, 11, 3})},
    {"7#9 sus#4", iv({0, 6, 7, 10, 3})},
    // Sharp Ninth Altered (5-note)
    {"Major #9b5", iv({0, 4, 6, 11, 3})},
    {"Major #9#5", iv({0, 4, 8, 11, 3})},
    {"7#9b5", iv({0, 4, 6, 10, 3})},
    {"7#9#5", iv({0, 4, 8, 10, 3})},
    {"Major #9 sus4 b5", iv({0, 5, 6, 11, 3})},
    {"Major #9 sus4 #5", iv({0, 5, 8, 11, 3})},
    {"7#9 sus4 b5", iv({0, 5, 6, 10, 3})},
    {"7#9 sus4 #5", iv({0, 5, 8, 10, 3})},
    {"Major #9 sus#4 #5", iv({0, 6, 8, 11, 3})},
    {"7#9 sus#4 #5", iv({0, 6, 8, 10, 3})},
    // Sixth/Ninth Chords (5-note)
    {"6/9", iv({0, 4, 7, 9, 2})},
    {"Minor 6/9", iv({0, 3, 7, 9, 2})},
    {"6/9 sus4", iv({0, 5, 7, 9, 2})},
    {"6/9 sus#4", iv({0, 6, 7, 9, 2})},
    {"6/b9", iv({0, 4, 7, 9, 1})},
    {"Minor 6/b9", iv({0, 3, 7, 9, 1})},
    {"6/b9 sus4", iv({0, 5, 7, 9, 1})},
    {"6/b9 sus#4", iv({0, 6, 7, 9, 1})},
    {"6/#9", iv({0, 4, 7, 9, 3})},
    {"6/#9 sus4", iv({0, 5, 7, 9, 3})},
    {"6/#9 sus#4", iv({0, 6, 7, 9, 3})},
    {"6/9 b5", iv({0, 4, 6, 9, 2})},
    {"6/9 #5", iv({0, 4, 8, 9, 2})},
    {"Minor 6/9 b5", iv({0, 3, 6, 9, 2})},
    {"Minor 6/9 #5", iv({0, 3, 8, 9, 2})},
    {"6/9 sus4 b5", iv({0, 5, 6, 9, 2})},
    {"6/9 sus4 #5", iv({0, 5, 8, 9, 2})},
    {"6/9 sus#4 #5", iv({0, 6, 8, 9, 2})},
    {"6/b9 b5", iv({0, 4, 6, 9, 1})},
    {"6/b9 #5", iv({0, 4, 8, 9, 1})},
    {"Minor 6/b9 b5", iv({0, 3, 6, 9, 1})},
    {"Minor 6/b9 #5", iv({0, 3, 8, 9, 1})},
    {"6/b9 sus4 b5", iv({0, 5, 6, 9, 1})},
    {"6/b9 sus4 #5", iv({0, 5, 8, 9, 1})},
    {"6/b9 sus#4 #5", iv({0, 6, 8, 9, 1})},
    {"6/#9 b5", iv({0, 4, 6, 9, 3})},
    {"6/#9 #5", iv({0, 4, 8, 9, 3})},
    // Eleventh Chords (6-note)
    {"Major 11", iv({0, 4, 7, 11, 2, 5})},
    {"Minor 11", iv({0, 3, 7, 10, 2, 5})},
    {"11", iv({0, 4, 7, 10, 2, 5})},
    {"Diminished 11", iv({0, 3, 6, 9, 2, 5})},
    {"Minor Major 11", iv({0, 3, 7, 11, 2, 5})},
    {"Major 11b9", iv({0, 4, 7, 11, 1, 5})},
    {"Major 11#9", iv({0, 4, 7, 11, 3, 5})},
    {"Minor 11b9", iv({0, 3, 7, 10, 1, 5})},
    {"11b9", iv({0, 4, 7, 10, 1, 5})},
    {"11#9", iv({0, 4, 7, 10, 3, 5})},
    // Altered Elevenths (6-note)
    {"Major 11b5", iv({0, 4, 6, 11, 2, 5})},
    {"Major 11#5", iv({0, 4, 8, 11, 2, 5})},
    {"Major 11b9b5", iv({0, 4, 6, 11, 1, 5})},
    {"Major 11b9#5", iv({0, 4, 8, 11, 1, 5})},
    {"Major 11#9b5", iv({0, 4, 6, 11, 3, 5})},
    {"Major 11#9#5", iv({0, 4, 8, 11, 3, 5})},
    {"11b5", iv({0, 4, 6, 10, 2, 5})},
    {"11#5", iv({0, 4, 8, 10, 2, 5})},
    {"11b9b5", iv({0, 4, 6, 10, 1, 5})},
    {"11b9#5", iv({0, 4, 8, 10, 1, 5})},
    {"11#9b5", iv({0, 4, 6, 10, 3, 5})},
    {"11#9#5", iv({0, 4, 8, 10, 3, 5})},
    {"Minor 11b5", iv({0, 3, 6, 10, 2, 5})},
    {"Minor 11#5", iv({0, 3, 8, 10, 2, 5})},
    {"Minor 11b9b5", iv({0, 3, 6, 10, 1, 5})},
    {"Minor 11b9#5", iv({0, 3, 8, 10, 1, 5})},
    // Sharp 11th Chords (6-note)
    {"Major #11", iv({0, 4, 7, 11, 2, 6})},
    {"Minor #11", iv({0, 3, 7, 10, 2, 6})},
    {"7#11", iv({0, 4, 7, 10, 2, 6})},
    {"Major #11b9", iv({0, 4, 7, 11, 1, 6})},
    {"Major #11#9", iv({0, 4, 7, 11, 3, 6})},
    {"Minor #11b9", iv({0, 3, 7, 10, 1, 6})},
    {"7#11b9", iv({0, 4, 7, 10, 1, 6})},
    {"7#11#9", iv({0, 4, 7, 10, 3, 6})},
    // Sharp 11th Altered (6-note)
    {"Major #11#5", iv({0, 4, 8, 11, 2, 6})},
    {"Major #11b9#5", iv({0, 4, 8, 11, 1, 6})},
    {"Major #11#9#5", iv({0, 4, 8, 11, 3, 6})},
    {"Minor #11#5", iv({0, 3, 8, 10, 2, 6})},
    {"Minor #11b9#5", iv({0, 3, 8, 10, 1, 6})},
    {"7#11#5", iv({0, 4, 8, 10, 2, 6})},
    {"7#11b9#5", iv({0, 4, 8, 10, 1, 6})},
    {"7#11#9#5", iv({0, 4, 8, 10, 3, 6})},
    // Thirteenth Chords (7-note)
    {"Major 13", iv({0, 4, 7, 11, 2, 5, 9})},
    {"Minor 13", iv({0, 3, 7, 10, 2, 5, 9})},
    {"13", iv({0, 4, 7, 10, 2, 5, 9})},
    {"Major 13b9", iv({0, 4, 7, 11, 1, 5, 9})},
    {"Major 13#9", iv({0, 4, 7, 11, 3, 5, 9})},
    {"Minor 13b9", iv({0, 3, 7, 10, 1, 5, 9})},
    {"13b9", iv({0, 4, 7, 10, 1, 5, 9})},
    {"13#9", iv({0, 4, 7, 10, 3, 5, 9})},
    {"Major b13", iv({0, 4, 7, 11, 2, 5, 8})},
    {"Minor b13", iv({0, 3, 7, 10, 2, 5, 8})},
    {"b13", iv({0, 4, 7, 10, 2, 5, 8})},
    {"Major b13b9", iv({0, 4, 7, 11, 1, 5, 8})},
    {"Major b13#9", iv({0, 4, 7, 11, 3, 5, 8})},
    {"Minor b13b9", iv({0, 3, 7, 10, 1, 5, 8})},
    {"b13b9", iv({0, 4, 7, 10, 1, 5, 8})},
    {"b13#9", iv({0, 4, 7, 10, 3, 5, 8})},
    // Altered Thirteenths (7-note)
    {"Major 13b5", iv({0, 4, 6, 11, 2, 5, 9})},
    {"Major 13#5", iv({0, 4, 8, 11, 2, 5, 9})},
    {"Minor 13b5", iv({0, 3, 6, 10, 2, 5, 9})},
    {"Minor 13#5", iv({0, 3, 8, 10, 2, 5, 9})},
    {"13b5", iv({0, 4, 6, 10, 2, 5, 9})},
    {"13#5", iv({0, 4, 8, 10, 2, 5, 9})},
    {"Major 13b9b5", iv({0, 4, 6, 11, 1, 5, 9})},
    {"Major 13b9#5", iv({0, 4, 8, 11, 1, 5, 9})},
    {"Major 13#9b5", iv({0, 4, 6, 11, 3, 5, 9})},
    {"Major 13#9#5", iv({0, 4, 8, 11, 3, 5, 9})},
    {"Minor 13b9b5", iv({0, 3, 6, 10, 1, 5, 9})},
    {"Minor 13b9#5", iv({0, 3, 8, 10, 1, 5, 9})},
    {"13b9b5", iv({0, 4, 6, 10, 1, 5, 9})},
    {"13b9#5", iv({0, 4, 8, 10, 1, 5, 9})},
    {"13#9b5", iv({0, 4, 6, 10, 3, 5, 9})},
    {"13#9#5", iv({0, 4, 8, 10, 3, 5, 9})},
    {"Major b13b5", iv({0, 4, 6, 11, 2, 5, 8})},
    {"Minor b13b5", iv({0, 3, 6, 10, 2, 5, 8})},
    {"b13b5", iv({0, 4, 6, 10, 2, 5, 8})},
    {"Major b13b9b5", iv({0, 4, 6, 11, 1, 5, 8})},
    {"Major b13#9b5", iv({0, 4, 6, 11, 3, 5, 8})},
    {"Minor b13b9b5", iv({0, 3, 6, 10, 1, 5, 8})},
    {"b13b9b5", iv({0, 4, 6, 10, 1, 5, 8})},
    {"b13#9b5", iv({0, 4, 6, 10, 3, 5, 8})},
    // 13th #11 Chords (7-note)
    {"Major 13#11", iv({0, 4, 7, 11, 2, 6, 9})},
    {"Minor 13#11", iv({0, 3, 7, 10, 2, 6, 9})},
    {"13#11", iv({0, 4, 7, 10, 2, 6, 9})},
    {"Major 13#11b9", iv({0, 4, 7, 11, 1, 6, 9})},
    {"Major 13#11#9", iv({0, 4, 7, 11, 3, 6, 9})},
    {"Minor 13#11b9", iv({0, 3, 7, 10, 1, 6, 9})},
    {"13#11b9", iv({0, 4, 7, 10, 1, 6, 9})},
    {"13#11#9", iv({0, 4, 7, 10, 3, 6, 9})},
    {"Major b13#11", iv({0, 4, 7, 11, 2, 6, 8})},
    {"Minor b13#11", iv({0, 3, 7, 10, 2, 6, 8})},
    {"b13#11", iv({0, 4, 7, 10, 2, 6, 8})},
    {"Major b13#11b9", iv({0, 4, 7, 11, 1, 6, 8})},
    {"Major b13#11#9", iv({0, 4, 7, 11, 3, 6, 8})},
    {"Minor b13#11b9", iv({0, 3, 7, 10, 1, 6, 8})},
    {"b13#11b9", iv({0, 4, 7, 10, 1, 6, 8})},
    {"b13#11#9", iv({0, 4, 7, 10, 3, 6, 8})},
};

// Each category is a window over kChordTypes given by a start index and a count. Together the
// windows cover all 356 entries in table order with no gap or overlap: the triads take 0 to 11,
// the suspended triads 12 to 31, and "13th #11 Chords" ends at 355. The offsets are written by
// hand, so adding a chord type means widening its own window and moving the start of every later
// one.
constexpr ChordCategory kChordCategories[] = {
    {"Triads (3-note)", std::span<const ChordType>(kChordTypes).subspan(0, 12)},
    {"Suspended Triads (3-note)", std::span<const ChordType>(kChordTypes).subspan(12, 20)},
    {"Seventh Chords (4-note)", std::span<const ChordType>(kChordTypes).subspan(32, 6)},
    {"Suspended Sevenths (4-note)", std::span<const ChordType>(kChordTypes).subspan(38, 11)},
    {"Altered Sevenths (4-note)", std::span<const ChordType>(kChordTypes).subspan(49, 7)},
    {"Sus Altered Sevenths (4-note)", std::span<const ChordType>(kChordTypes).subspan(56, 14)},
    {"Sixth Chords (4-note)", std::span<const ChordType>(kChordTypes).subspan(70, 20)},
    {"add 9 Chords (4-note)", std::span<const ChordType>(kChordTypes).subspan(90, 17)},
    {"add 11 Chords (4-note)", std::span<const ChordType>(kChordTypes).subspan(107, 20)},
    {"Seventh add 11 (5-note)", std::span<const ChordType>(kChordTypes).subspan(127, 6)},
    {"Seventh Altered add 11 (5-note)", std::span<const ChordType>(kChordTypes).subspan(133, 5)},
    {"Seventh Sus add 11 (5-note)", std::span<const ChordType>(kChordTypes).subspan(138, 14)},
    {"Seventh add #11 (5-note)", std::span<const ChordType>(kChordTypes).subspan(152, 8)},
    {"Seventh Sus add #11 (5-note)", std::span<const ChordType>(kChordTypes).subspan(160, 8)},
    {"Ninth Chords (5-note)", std::span<const ChordType>(kChordTypes).subspan(168, 10)},
    {"Altered Ninths (5-note)", std::span<const ChordType>(kChordTypes).subspan(178, 14)},
    {"Flat Ninth Chords (5-note)", std::span<const ChordType>(kChordTypes).subspan(192, 10)},
    {"Flat Ninth Altered (5-note)", std::span<const ChordType>(kChordTypes).subspan(202, 12)},
    {"Sharp Ninth Chords (5-note)", std::span<const ChordType>(kChordTypes).subspan(214, 7)},
    {"Sharp Ninth Altered (5-note)", std::span<const ChordType>(kChordTypes).subspan(221, 10)},
    {"Sixth/Ninth Chords (5-note)", std::span<const ChordType>(kChordTypes).subspan(231, 27)},
    {"Eleventh Chords (6-note)", std::span<const ChordType>(kChordTypes).subspan(258, 10)},
    {"Altered Elevenths (6-note)", std::span<const ChordType>(kChordTypes).subspan(268, 16)},
    {"Sharp 11th Chords (6-note)", std::span<const ChordType>(kChordTypes).subspan(284, 8)},
    {"Sharp 11th Altered (6-note)", std::span<const ChordType>(kChordTypes).subspan(292, 8)},
    {"Thirteenth Chords (7-note)", std::span<const ChordType>(kChordTypes).subspan(300, 16)},
    {"Altered Thirteenths (7-note)", std::span<const ChordType>(kChordTypes).subspan(316, 24)},
    {"13th #11 Chords (7-note)", std::span<const ChordType>(kChordTypes).subspan(340, 16)},
};

// Each kDegreesN array holds the interval labels of the scale at position N of kScales, one label
// per semitone offset in the same position. Ionian's offsets {0, 2, 4, 5, 7, 9, 11} read R, M2,
// M3, P4, P5, M6, M7. A label names the degree that scale gives the offset, so the same offset can
// be spelled differently in different scales.
constexpr std::string_view kDegrees0[] = {"R", "M2", "M3", "P4", "P5", "M6", "M7"};
// Dorian differs from Ionian only at offsets 3 and 10, labelled "m3" and "m7".
constexpr std::string_view kDegrees1[] = {"R", "M2", "m3", "P4", "P5", "M6", "m7"};
// Phrygian lowers the second, third, sixth and seventh: offsets 1, 3, 8 and 10 read m2, m3, m6 and
// m7.
constexpr std::string_view kDegrees2[] = {"R", "m2", "m3", "P4", "P5", "m6", "m7"};
// Lydian labels offset 6 "#4", a raised fourth, while Locrian in kDegrees6 labels the same offset
// "b5", a lowered fifth.
constexpr std::string_view kDegrees3[] = {"R", "M2", "M3", "#4", "P5", "M6", "M7"};
constexpr std::string_view kDegrees4[] = {"R", "M2", "M3", "P4", "P5", "M6", "m7"};
constexpr std::string_view kDegrees5[] = {"R", "M2", "m3", "P4", "P5", "m6", "m7"};
constexpr std::string_view kDegrees6[] = {"R", "m2", "m3", "P4", "b5", "m6", "m7"};
// Melodic Minor is Ionian with only the third lowered: offset 3 reads "m3" and the rest match
// kDegrees0.
constexpr std::string_view kDegrees7[] = {"R", "M2", "m3", "P4", "P5", "M6", "M7"};
constexpr std::string_view kDegrees8[] = {"R", "m2", "m3", "P4", "P5", "M6", "m7"};
// Lydian Augmented labels offset 8 "#5", where Aeolian in kDegrees5 reads the same offset "m6".
constexpr std::string_view kDegrees9[] = {"R", "M2", "M3", "#4", "#5", "M6", "M7"};
constexpr std::string_view kDegrees10[] = {"R", "M2", "M3", "#4", "P5", "M6", "m7"};
constexpr std::string_view kDegrees11[] = {"R", "M2", "M3", "P4", "P5", "m6", "m7"};
constexpr std::string_view kDegrees12[] = {"R", "M2", "m3", "P4", "b5", "m6", "m7"};
// Super Locrian's offsets {0, 1, 3, 4, 6, 8, 10} keep seven letter degrees. Offset 4 is therefore
// "b4" rather than "M3", and offset 6 is "b5".
constexpr std::string_view kDegrees13[] = {"R", "m2", "m3", "b4", "b5", "m6", "m7"};
// Harmonic Minor pairs "m6" at offset 8 with "M7" at 11, a three-semitone step between
// neighbouring labels.
constexpr std::string_view kDegrees14[] = {"R", "M2", "m3", "P4", "P5", "m6", "M7"};
constexpr std::string_view kDegrees15[] = {"R", "m2", "m3", "P4", "b5", "M6", "m7"};
constexpr std::string_view kDegrees16[] = {"R", "M2", "M3", "P4", "#5", "M6", "M7"};
constexpr std::string_view kDegrees17[] = {"R", "M2", "m3", "#4", "P5", "M6", "m7"};
constexpr std::string_view kDegrees18[] = {"R", "m2", "M3", "P4", "P5", "m6", "m7"};
// Lydian #2 reaches offset 3 from the second degree, hence "#2" where Dorian reads the same offset
// "m3"; its "M3" follows at offset 4.
constexpr std::string_view kDegrees19[] = {"R", "#2", "M3", "#4", "P5", "M6", "M7"};
// Super Locrian bb7 ends on offset 9, spelled "bb7" (a doubly lowered seventh) so that the degree
// count stays at seven.
constexpr std::string_view kDegrees20[] = {"R", "m2", "m3", "b4", "b5", "m6", "bb7"};
// Harmonic Major keeps the major third "M3" but lowers the sixth to "m6" at offset 8.
constexpr std::string_view kDegrees21[] = {"R", "M2", "M3", "P4", "P5", "m6", "M7"};
constexpr std::string_view kDegrees22[] = {"R", "M2", "m3", "P4", "b5", "M6", "m7"};
constexpr std::string_view kDegrees23[] = {"R", "m2", "m3", "b4", "P5", "m6", "m7"};
constexpr std::string_view kDegrees24[] = {"R", "M2", "m3", "#4", "P5", "M6", "M7"};
constexpr std::string_view kDegrees25[] = {"R", "m2", "M3", "P4", "P5", "M6", "m7"};
constexpr std::string_view kDegrees26[] = {"R", "#2", "M3", "#4", "#5", "M6", "M7"};
constexpr std::string_view kDegrees27[] = {"R", "m2", "m3", "P4", "b5", "m6", "bb7"};
// The first eight-label array. The Orvane scales add a chromatic degree, so two labels share one
// degree number: here "m6" and "M6" for offsets 8 and 9.
constexpr std::string_view kDegrees28[] = {"R", "M2", "M3", "P4", "P5", "m6", "M6", "M7"};
constexpr std::string_view kDegrees29[] = {"R", "M2", "m3", "P4", "P5", "m6", "M6", "M7"};
// Orvane Seventh Diminished holds both sevenths, "m7" at offset 10 and "M7" at 11.
constexpr std::string_view kDegrees30[] = {"R", "M2", "M3", "P4", "P5", "m6", "m7", "M7"};
constexpr std::string_view kDegrees31[] = {"R", "M2", "M3", "P4", "b5", "m6", "m7", "M7"};
constexpr std::string_view kDegrees32[] = {"R", "M2", "m3", "P4", "P5", "M6", "m7", "M7"};
// Bebop Dominant is Mixolydian plus offset 11, so "m7" and "M7" both appear last.
constexpr std::string_view kDegrees33[] = {"R", "M2", "M3", "P4", "P5", "M6", "m7", "M7"};
// Whole Tone has six offsets {0, 2, 4, 6, 8, 10} and so six labels. No sixth is spelled, and
// offset 10 reads "m7".
constexpr std::string_view kDegrees34[] = {"R", "M2", "M3", "#4", "#5", "m7"};
// Whole-Half Diminished reads offsets 6, 8 and 9 as "b5", "m6" and "M6", so the sixth degree is
// named twice.
constexpr std::string_view kDegrees35[] = {"R", "M2", "m3", "P4", "b5", "m6", "M6", "M7"};
// Half-Whole Diminished labels offsets 3 and 4 as "m3" and "b4", and offsets 6 and 7 as "b5" and
// "P5".
constexpr std::string_view kDegrees36[] = {"R", "m2", "m3", "b4", "b5", "P5", "M6", "m7"};
constexpr std::string_view kDegrees37[] = {"R", "#2", "M3", "#4", "P5", "M6", "m7"};
// Altered Diminished bb6 spells offset 7 "bb6" and offset 9 "bb7", keeping one label for each
// letter degree from 1 to 7.
constexpr std::string_view kDegrees38[] = {"R", "m2", "m3", "b4", "b5", "bb6", "bb7"};
constexpr std::string_view kDegrees39[] = {"R", "M2", "m3", "P4", "b5", "m6", "M7"};
constexpr std::string_view kDegrees40[] = {"R", "m2", "m3", "b4", "b5", "M6", "m7"};
constexpr std::string_view kDegrees41[] = {"R", "M2", "m3", "P4", "#5", "M6", "M7"};
// Ukrainian Dorian b2 reads offset 6 as "#4", since its fifth degree is the "P5" at offset 7.
constexpr std::string_view kDegrees42[] = {"R", "m2", "m3", "#4", "P5", "M6", "m7"};
// Lydian Augmented #3 spells offset 5 "#3" because its fourth degree is already the "#4" at offset
// 6.
constexpr std::string_view kDegrees43[] = {"R", "M2", "#3", "#4", "#5", "M6", "M7"};
constexpr std::string_view kDegrees44[] = {"R", "M2", "m3", "#4", "P5", "m6", "M7"};
constexpr std::string_view kDegrees45[] = {"R", "m2", "M3", "P4", "b5", "M6", "m7"};
constexpr std::string_view kDegrees46[] = {"R", "#2", "M3", "P4", "#5", "M6", "M7"};
// Locrian bb3 bb7 spells offset 2 "bb3" because the "m2" at offset 1 already takes the second
// degree.
constexpr std::string_view kDegrees47[] = {"R", "m2", "bb3", "P4", "b5", "m6", "bb7"};
constexpr std::string_view kDegrees48[] = {"R", "m2", "M3", "P4", "P5", "m6", "M7"};
// Lydian #2 #6 reads offset 10 as "#6" because "M7" at offset 11 already holds the seventh degree.
constexpr std::string_view kDegrees49[] = {"R", "#2", "M3", "#4", "P5", "#6", "M7"};
constexpr std::string_view kDegrees50[] = {"R", "m2", "m3", "b4", "P5", "m6", "bb7"};
constexpr std::string_view kDegrees51[] = {"R", "m2", "m3", "P4", "P5", "M6", "M7"};
// Leading Whole-Tone follows the same rule: offsets 6, 8 and 10 become "#4", "#5" and "#6" ahead
// of "M7".
constexpr std::string_view kDegrees52[] = {"R", "M2", "M3", "#4", "#5", "#6", "M7"};
constexpr std::string_view kDegrees53[] = {"R", "M2", "M3", "#4", "#5", "M6", "m7"};
constexpr std::string_view kDegrees54[] = {"R", "M2", "M3", "#4", "P5", "m6", "m7"};
constexpr std::string_view kDegrees55[] = {"R", "M2", "M3", "P4", "b5", "m6", "m7"};
constexpr std::string_view kDegrees56[] = {"R", "M2", "m3", "b4", "b5", "m6", "m7"};
constexpr std::string_view kDegrees57[] = {"R", "m2", "bb3", "b4", "b5", "m6", "m7"};
constexpr std::string_view kDegrees58[] = {"R", "m2", "m3", "P4", "P5", "m6", "M7"};
constexpr std::string_view kDegrees59[] = {"R", "M2", "M3", "#4", "P5", "#6", "M7"};
constexpr std::string_view kDegrees60[] = {"R", "M2", "M3", "P4", "#5", "M6", "m7"};
constexpr std::string_view kDegrees61[] = {"R", "M2", "m3", "#4", "P5", "m6", "m7"};
constexpr std::string_view kDegrees62[] = {"R", "m2", "M3", "P4", "b5", "m6", "m7"};
constexpr std::string_view kDegrees63[] = {"R", "#2", "M3", "P4", "P5", "M6", "M7"};
// Porian lowers every degree but the root, spelling offsets 2, 4 and 9 as "bb3", "b4" and "bb7".
constexpr std::string_view kDegrees64[] = {"R", "m2", "bb3", "b4", "b5", "m6", "bb7"};
constexpr std::string_view kDegrees65[] = {"R", "m2", "M3", "#4", "P5", "M6", "m7"};
// Lydian Augmented #2 #3 raises four degrees in a row: offsets 3, 5, 6 and 8 read "#2", "#3", "#4"
// and "#5".
constexpr std::string_view kDegrees66[] = {"R", "#2", "#3", "#4", "#5", "M6", "M7"};
constexpr std::string_view kDegrees67[] = {"R", "M2", "m3", "P4", "b5", "m6", "bb7"};
constexpr std::string_view kDegrees68[] = {"R", "m2", "m3", "b4", "b5", "bb6", "m7"};
constexpr std::string_view kDegrees69[] = {"R", "M2", "m3", "P4", "b5", "M6", "M7"};
constexpr std::string_view kDegrees70[] = {"R", "m2", "m3", "b4", "P5", "M6", "m7"};
constexpr std::string_view kDegrees71[] = {"R", "M2", "m3", "#4", "#5", "M6", "M7"};
constexpr std::string_view kDegrees72[] = {"R", "m2", "m3", "P4", "b5", "m6", "M7"};
constexpr std::string_view kDegrees73[] = {"R", "M2", "M3", "P4", "P5", "#6", "M7"};
constexpr std::string_view kDegrees74[] = {"R", "M2", "m3", "P4", "#5", "M6", "m7"};
constexpr std::string_view kDegrees75[] = {"R", "m2", "m3", "#4", "P5", "m6", "m7"};
constexpr std::string_view kDegrees76[] = {"R", "M2", "#3", "#4", "P5", "M6", "M7"};
constexpr std::string_view kDegrees77[] = {"R", "#2", "M3", "P4", "P5", "M6", "m7"};
// Phradian lowers all six degrees after the root, with offsets 7 and 9 spelled "bb6" and "bb7".
constexpr std::string_view kDegrees78[] = {"R", "m2", "bb3", "b4", "b5", "bb6", "bb7"};
constexpr std::string_view kDegrees79[] = {"R", "m2", "M3", "P4", "b5", "m6", "M7"};
constexpr std::string_view kDegrees80[] = {"R", "#2", "M3", "P4", "P5", "#6", "M7"};
constexpr std::string_view kDegrees81[] = {"R", "m2", "bb3", "b4", "P5", "m6", "bb7"};
constexpr std::string_view kDegrees82[] = {"R", "m2", "m3", "#4", "P5", "m6", "M7"};
constexpr std::string_view kDegrees83[] = {"R", "M2", "#3", "#4", "P5", "#6", "M7"};
constexpr std::string_view kDegrees84[] = {"R", "#2", "M3", "P4", "#5", "M6", "m7"};
constexpr std::string_view kDegrees85[] = {"R", "m2", "bb3", "P4", "b5", "bb6", "bb7"};
constexpr std::string_view kDegrees86[] = {"R", "m2", "M3", "P4", "P5", "M6", "M7"};
// Lydian augmented #2 #6 raises the second, fourth, fifth and sixth, keeping "M3" at offset 4 and
// "M7" at offset 11.
constexpr std::string_view kDegrees87[] = {"R", "#2", "M3", "#4", "#5", "#6", "M7"};
constexpr std::string_view kDegrees88[] = {"R", "m2", "m3", "P4", "P5", "m6", "bb7"};
constexpr std::string_view kDegrees89[] = {"R", "M2", "M3", "#4", "P5", "m6", "M7"};
constexpr std::string_view kDegrees90[] = {"R", "M2", "M3", "P4", "b5", "M6", "m7"};
constexpr std::string_view kDegrees91[] = {"R", "M2", "m3", "b4", "P5", "m6", "m7"};
constexpr std::string_view kDegrees92[] = {"R", "m2", "bb3", "P4", "b5", "m6", "m7"};
// From here most scales have five or six labels, and their degree numbers skip. Major Pentatonic
// {0, 2, 4, 7, 9} reads R, M2, M3, P5, M6, with no fourth and no seventh.
constexpr std::string_view kDegrees93[] = {"R", "M2", "M3", "P5", "M6"};
// Suspended Pentatonic has no third: offsets {0, 2, 5, 7, 10} read R, M2, P4, P5, m7.
constexpr std::string_view kDegrees94[] = {"R", "M2", "P4", "P5", "m7"};
constexpr std::string_view kDegrees95[] = {"R", "m3", "P4", "m6", "m7"};
constexpr std::string_view kDegrees96[] = {"R", "M2", "P4", "P5", "M6"};
constexpr std::string_view kDegrees97[] = {"R", "m3", "P4", "P5", "m7"};
// Blues Major Scale holds both offsets 3 and 4, labelled "m3" and "M3" on the same degree number.
constexpr std::string_view kDegrees98[] = {"R", "M2", "m3", "M3", "P5", "M6"};
// Pyrimic likewise names the second degree twice: "m2" at offset 1 and "M2" at offset 2.
constexpr std::string_view kDegrees99[] = {"R", "m2", "M2", "P4", "P5", "m7"};
constexpr std::string_view kDegrees100[] = {"R", "m2", "M3", "b5", "M6", "M7"};
constexpr std::string_view kDegrees101[] = {"R", "m3", "P4", "m6", "m7", "M7"};
constexpr std::string_view kDegrees102[] = {"R", "M2", "P4", "P5", "m6", "M6"};
// Blues Minor Scale holds "b5" at offset 6 beside "P5" at offset 7.
constexpr std::string_view kDegrees103[] = {"R", "m3", "P4", "b5", "P5", "m7"};
constexpr std::string_view kDegrees104[] = {"R", "M2", "m3", "P5", "m6"};
constexpr std::string_view kDegrees105[] = {"R", "m2", "P4", "b5", "m7"};
constexpr std::string_view kDegrees106[] = {"R", "M3", "P4", "M6", "M7"};
// Sakura's offsets {0, 1, 5, 7, 8} read R, m2, P4, P5, m6, leaving out the third and seventh.
constexpr std::string_view kDegrees107[] = {"R", "m2", "P4", "P5", "m6"};
constexpr std::string_view kDegrees108[] = {"R", "M3", "#4", "P5", "M7"};
constexpr std::string_view kDegrees109[] = {"R", "M2", "m3", "P5", "M6"};
constexpr std::string_view kDegrees110[] = {"R", "m2", "P4", "P5", "m7"};
constexpr std::string_view kDegrees111[] = {"R", "M3", "b5", "M6", "M7"};
constexpr std::string_view kDegrees112[] = {"R", "M2", "P4", "P5", "m6"};
constexpr std::string_view kDegrees113[] = {"R", "m3", "P4", "b5", "m7"};
constexpr std::string_view kDegrees114[] = {"R", "M2", "M3", "P5", "m6"};
constexpr std::string_view kDegrees115[] = {"R", "M2", "P4", "b5", "m7"};
// Dynitonic reads offset 3 as "#2", since "M3" at offset 4 already takes the third degree.
constexpr std::string_view kDegrees116[] = {"R", "#2", "M3", "m6", "m7"};
constexpr std::string_view kDegrees117[] = {"R", "m2", "P4", "P5", "M6"};
constexpr std::string_view kDegrees118[] = {"R", "M3", "b5", "m6", "M7"};
// Major b2 Pentatonic is Major Pentatonic with the second lowered to "m2" at offset 1.
constexpr std::string_view kDegrees119[] = {"R", "m2", "M3", "P5", "M6"};
constexpr std::string_view kDegrees120[] = {"R", "m3", "P4", "P5", "M6"};
constexpr std::string_view kDegrees121[] = {"R", "M3", "#4", "#5", "m7"};
// Eight Tone Spanish has eight labels, with the fifth degree named twice: "b5" at offset 6 and
// "P5" at offset 7.
constexpr std::string_view kDegrees122[] = {"R", "m2", "M3", "P4", "b5", "P5", "m6", "m7"};
constexpr std::string_view kDegrees123[] = {"R", "M2", "m3", "P4", "b5", "P5", "m6", "M7"};
// Raga Simantini has six offsets ending at "m6" on offset 8, so no seventh is labelled.
constexpr std::string_view kDegrees124[] = {"R", "m2", "m3", "P4", "P5", "m6"};
// Ryu-Kyu Scale's offsets {0, 4, 5, 7, 11} read R, M3, P4, P5, M7.
constexpr std::string_view kDegrees125[] = {"R", "M3", "P4", "P5", "M7"};
// Enigmatic Scale raises the fourth, fifth and sixth to "#4", "#5" and "#6" on offsets 6, 8 and
// 10, before "M7".
constexpr std::string_view kDegrees126[] = {"R", "m2", "M3", "#4", "#5", "#6", "M7"};

// Iteration order: the menu order with the symmetrical scales sixth.
constexpr Scale kScales[] = {
    // Major Modes
    {"Ionian", iv({0, 2, 4, 5, 7, 9, 11}), kDegrees0},
    {"Dorian", iv({0, 2, 3, 5, 7, 9, 10}), kDegrees1},
    {"Phrygian", iv({0, 1, 3, 5, 7, 8, 10}), kDegrees2},
    {"Lydian", iv({0, 2, 4, 6, 7, 9, 11}), kDegrees3},
    {"Mixolydian", iv({0, 2, 4, 5, 7, 9, 10}), kDegrees4},
    {"Aeolian", iv({0, 2, 3, 5, 7, 8, 10}), kDegrees5},
    {"Locrian", iv({0, 1, 3, 5, 6, 8, 10}), kDegrees6},
    // Melodic Minor Modes
    {"Melodic Minor", iv({0, 2, 3, 5, 7, 9, 11}), kDegrees7},
    {"Dorian b2", iv({0, 1, 3, 5, 7, 9, 10}), kDegrees8},
    {"Lydian Augmented", iv({0, 2, 4, 6, 8, 9, 11}), kDegrees9},
    {"Lydian Dominant", iv({0, 2, 4, 6, 7, 9, 10}), kDegrees10},
    {"Mixolydian b6", iv({0, 2, 4, 5, 7, 8, 10}), kDegrees11},
    {"Locrian n2", iv({0, 2, 3, 5, 6, 8, 10}), kDegrees12},
    {"Super Locrian (Altered Scale)", iv({0, 1, 3, 4, 6, 8, 10}), kDegrees13},
    // Harmonic Minor Modes
    {"Harmonic Minor", iv({0, 2, 3, 5, 7, 8, 11}), kDegrees14},
    {"Locrian n6", iv({0, 1, 3, 5, 6, 9, 10}), kDegrees15},
    {"Ionian #5", iv({0, 2, 4, 5, 8, 9, 11}), kDegrees16},
    {"Dorian #4", iv({0, 2, 3, 6, 7, 9, 10}), kDegrees17},
    {"Phrygian Dominant", iv({0, 1, 4, 5, 7, 8, 10}), kDegrees18},
    {"Lydian #2", iv({0, 3, 4, 6, 7, 9, 11}), kDegrees19},
    {"Super Locrian bb7", iv({0, 1, 3, 4, 6, 8, 9}), kDegrees20},
    // Harmonic Major Modes
    {"Harmonic Major", iv({0, 2, 4, 5, 7, 8, 11}), kDegrees21},
    {"Dorian b5", iv({0, 2, 3, 5, 6, 9, 10}), kDegrees22},
    {"Phrygian b4", iv({0, 1, 3, 4, 7, 8, 10}), kDegrees23},
    {"Lydian b3", iv({0, 2, 3, 6, 7, 9, 11}), kDegrees24},
    {"Mixolydian b2", iv({0, 1, 4, 5, 7, 9, 10}), kDegrees25},
    {"Lydian Augmented #2", iv({0, 3, 4, 6, 8, 9, 11}), kDegrees26},
    {"Locrian bb7", iv({0, 1, 3, 5, 6, 8, 9}), kDegrees27},
    // Orvane and Bebop Scales
    {"Orvane Major 6 Diminished", iv({0, 2, 4, 5, 7, 8, 9, 11}), kDegrees28},
    {"Orvane Minor 6 Diminished", iv({0, 2, 3, 5, 7, 8, 9, 11}), kDegrees29},
    {"Orvane Seventh Diminished", iv({0, 2, 4, 5, 7, 8, 10, 11}), kDegrees30},
    {"Orvane Seventh b5 Diminished", iv({0, 2, 4, 5, 6, 8, 10, 11}), kDegrees31},
    {"Bebop Minor", iv({0, 2, 3, 5, 7, 9, 10, 11}), kDegrees32},
    {"Bebop Dominant", iv({0, 2, 4, 5, 7, 9, 10, 11}), kDegrees33},
    // Symmetrical Scales
    {"Whole Tone", iv({0, 2, 4, 6, 8, 10}), kDegrees34},
    {"Whole-Half Diminished", iv({0, 2, 3, 5, 6, 8, 9, 11}), kDegrees35},
    {"Half-Whole Diminished", iv({0, 1, 3, 4, 6, 7, 9, 10}), kDegrees36},
    // Hungarian Major Modes
    {"Hungarian Major", iv({0, 3, 4, 6, 7, 9, 10}), kDegrees37},
    {"Altered Diminished bb6", iv({0, 1, 3, 4, 6, 7, 9}), kDegrees38},
    {"Harmonic minor b5", iv({0, 2, 3, 5, 6, 8, 11}), kDegrees39},
    {"Altered Dominant n6", iv({0, 1, 3, 4, 6, 9, 10}), kDegrees40},
    {"Melodic Minor #5", iv({0, 2, 3, 5, 8, 9, 11}), kDegrees41},
    {"Ukrainian Dorian b2", iv({0, 1, 3, 6, 7, 9, 10}), kDegrees42},
    {"Lydian Augmented #3", iv({0, 2, 5, 6, 8, 9, 11}), kDegrees43},
    // Hungarian Minor Modes
    {"Hungarian Minor", iv({0, 2, 3, 6, 7, 8, 11}), kDegrees44},
    {"Oriental", iv({0, 1, 4, 5, 6, 9, 10}), kDegrees45},
    {"Ionian Augmented #2", iv({0, 3, 4, 5, 8, 9, 11}), kDegrees46},
    {"Locrian bb3 bb7", iv({0, 1, 2, 5, 6, 8, 9}), kDegrees47},
    {"Double Harmonic Major", iv({0, 1, 4, 5, 7, 8, 11}), kDegrees48},
    {"Lydian #2 #6", iv({0, 3, 4, 6, 7, 10, 11}), kDegrees49},
    {"Ultraphrygian", iv({0, 1, 3, 4, 7, 8, 9}), kDegrees50},
    // Neapolitan Major Modes
    {"Neapolitan Major", iv({0, 1, 3, 5, 7, 9, 11}), kDegrees51},
    {"Leading Whole-Tone", iv({0, 2, 4, 6, 8, 10, 11}), kDegrees52},
    {"Synthetic Mixture #5", iv({0, 2, 4, 6, 8, 9, 10}), kDegrees53},
    {"Lydian Minor", iv({0, 2, 4, 6, 7, 8, 10}), kDegrees54},
    {"Major Locrian", iv({0, 2, 4, 5, 6, 8, 10}), kDegrees55},
    {"Alt n2", iv({0, 2, 3, 4, 6, 8, 10}), kDegrees56},
    {"Leading Whole-Tone Inverse", iv({0, 1, 2, 4, 6, 8, 10}), kDegrees57},
    // Neapolitan Minor Modes
    {"Neapolitan Minor", iv({0, 1, 3, 5, 7, 8, 11}), kDegrees58},
    {"Mela Citrambari", iv({0, 2, 4, 6, 7, 10, 11}), kDegrees59},
    {"Mixolydian Augmented", iv({0, 2, 4, 5, 8, 9, 10}), kDegrees60},
    {"Mela Sanmukhapriya", iv({0, 2, 3, 6, 7, 8, 10}), kDegrees61},
    {"Locrian Dominant", iv({0, 1, 4, 5, 6, 8, 10}), kDegrees62},
    {"Raga Sailadesakshi", iv({0, 3, 4, 5, 7, 9, 11}), kDegrees63},
    {"Porian", iv({0, 1, 2, 4, 6, 8, 9}), kDegrees64},
    // Romanian Major Modes
    {"Romanian Major", iv({0, 1, 4, 6, 7, 9, 10}), kDegrees65},
    {"Lydian Augmented #2 #3", iv({0, 3, 5, 6, 8, 9, 11}), kDegrees66},
    {"Locrian n2 bb7", iv({0, 2, 3, 5, 6, 8, 9}), kDegrees67},
    {"Superlocrian bb6", iv({0, 1, 3, 4, 6, 7, 10}), kDegrees68},
    {"Varens' Mode", iv({0, 2, 3, 5, 6, 9, 11}), kDegrees69},
    {"Kathian", iv({0, 1, 3, 4, 7, 9, 10}), kDegrees70},
    {"Lydian Augmented b3", iv({0, 2, 3, 6, 8, 9, 11}), kDegrees71},
    // Todi Scale Modes
    {"Todi", iv({0, 1, 3, 5, 6, 8, 11}), kDegrees72},
    {"Mela Naganandini", iv({0, 2, 4, 5, 7, 10, 11}), kDegrees73},
    {"Dorian Augmented", iv({0, 2, 3, 5, 8, 9, 10}), kDegrees74},
    {"Mela Bhavapriya", iv({0, 1, 3, 6, 7, 8, 10}), kDegrees75},
    {"Lydian #3", iv({0, 2, 5, 6, 7, 9, 11}), kDegrees76},
    {"Raga Ganavaridhi", iv({0, 3, 4, 5, 7, 9, 10}), kDegrees77},
    {"Phradian", iv({0, 1, 2, 4, 6, 7, 9}), kDegrees78},
    // Persian Scale Modes
    {"Persian", iv({0, 1, 4, 5, 6, 8, 11}), kDegrees79},
    {"Raga Madhuranjani", iv({0, 3, 4, 5, 7, 10, 11}), kDegrees80},
    {"Chromatic Phrygian Inverse", iv({0, 1, 2, 4, 7, 8, 9}), kDegrees81},
    {"Chromatic Lydian Inverse", iv({0, 1, 3, 6, 7, 8, 11}), kDegrees82},
    {"Raga Loom Sarang", iv({0, 2, 5, 6, 7, 10, 11}), kDegrees83},
    {"Raga Dvigandharabushini", iv({0, 3, 4, 5, 8, 9, 10}), kDegrees84},
    {"Phrygian Hungarian Minor", iv({0, 1, 2, 5, 6, 7, 9}), kDegrees85},
    // Ionian b2 Modes
    {"Ionian b2", iv({0, 1, 4, 5, 7, 9, 11}), kDegrees86},
    {"Lydian augmented #2 #6", iv({0, 3, 4, 6, 8, 10, 11}), kDegrees87},
    {"Raga Malini", iv({0, 1, 3, 5, 7, 8, 9}), kDegrees88},
    {"Lydian Harmonic Major", iv({0, 2, 4, 6, 7, 8, 11}), kDegrees89},
    {"Mixolydian b5", iv({0, 2, 4, 5, 6, 9, 10}), kDegrees90},
    {"Sabach", iv({0, 2, 3, 4, 7, 8, 10}), kDegrees91},
    {"Locrian bb3", iv({0, 1, 2, 5, 6, 8, 10}), kDegrees92},
    // Pentatonic Modes
    {"Major Pentatonic", iv({0, 2, 4, 7, 9}), kDegrees93},
    {"Suspended Pentatonic (Egyptian)", iv({0, 2, 5, 7, 10}), kDegrees94},
    {"Banshiki-Cho Scale", iv({0, 3, 5, 8, 10}), kDegrees95},
    {"Ritsu Scale", iv({0, 2, 5, 7, 9}), kDegrees96},
    {"Minor Pentatonic", iv({0, 3, 5, 7, 10}), kDegrees97},
    // Blues Modes
    {"Blues Major Scale", iv({0, 2, 3, 4, 7, 9}), kDegrees98},
    {"Pyrimic", iv({0, 1, 2, 5, 7, 10}), kDegrees99},
    {"Raga Marwa", iv({0, 1, 4, 6, 9, 11}), kDegrees100},
    {"Raga Malkauns", iv({0, 3, 5, 8, 10, 11}), kDegrees101},
    {"Dadimic", iv({0, 2, 5, 7, 8, 9}), kDegrees102},
    {"Blues Minor Scale", iv({0, 3, 5, 6, 7, 10}), kDegrees103},
    // Hirajoshi Modes
    {"Hirajoshi Scale", iv({0, 2, 3, 7, 8}), kDegrees104},
    {"Iwato Scale", iv({0, 1, 5, 6, 10}), kDegrees105},
    {"Raga Bhinna Shadja", iv({0, 4, 5, 9, 11}), kDegrees106},
    {"Sakura", iv({0, 1, 5, 7, 8}), kDegrees107},
    {"Lydian pentatonic", iv({0, 4, 6, 7, 11}), kDegrees108},
    // Kumoi Modes
    {"Kumoi Scale", iv({0, 2, 3, 7, 9}), kDegrees109},
    {"Insen Scale", iv({0, 1, 5, 7, 10}), kDegrees110},
    {"Raga Sanjh Ka Hindol", iv({0, 4, 6, 9, 11}), kDegrees111},
    {"Han-Kumoi", iv({0, 2, 5, 7, 8}), kDegrees112},
    {"Minor 7 b5 Pentatonic", iv({0, 3, 5, 6, 10}), kDegrees113},
    // Major b6 Pentatonic Modes
    {"Major b6 Pentatonic", iv({0, 2, 4, 7, 8}), kDegrees114},
    {"Ionaritonic", iv({0, 2, 5, 6, 10}), kDegrees115},
    {"Dynitonic", iv({0, 3, 4, 8, 10}), kDegrees116},
    {"Altered Pentatonic", iv({0, 1, 5, 7, 9}), kDegrees117},
    {"Aeolanitonic", iv({0, 4, 6, 8, 11}), kDegrees118},
    // Exotic Scales
    {"Major b2 Pentatonic", iv({0, 1, 4, 7, 9}), kDegrees119},
    {"Minor 6 Pentatonic", iv({0, 3, 5, 7, 9}), kDegrees120},
    {"Whole Tone Pentatonic", iv({0, 4, 6, 8, 10}), kDegrees121},
    {"Eight Tone Spanish Scale", iv({0, 1, 4, 5, 6, 7, 8, 10}), kDegrees122},
    {"Algerian Scale", iv({0, 2, 3, 5, 6, 7, 8, 11}), kDegrees123},
    {"Raga Simantini Scale", iv({0, 1, 3, 5, 7, 8}), kDegrees124},
    {"Ryu-Kyu Scale", iv({0, 4, 5, 7, 11}), kDegrees125},
    {"Enigmatic Scale", iv({0, 1, 4, 6, 8, 10, 11}), kDegrees126},
};

// Menu order. The categories are windows over kScales by start and count, and "Symmetrical Scales"
// (entries 34 to 36) is listed fourteenth even though its entries sit sixth in kScales, right
// after the Orvane and Bebop scales at 28 to 33. Walking SCALES() therefore gives a different
// order from walking the categories. The windows still cover all 127 scales once each, and
// inserting a scale means moving the start of every later window by hand.
constexpr ScaleCategory kScaleCategories[] = {
    {"Major Modes", std::span<const Scale>(kScales).subspan(0, 7)},
    {"Melodic Minor Modes", std::span<const Scale>(kScales).subspan(7, 7)},
    {"Harmonic Minor Modes", std::span<const Scale>(kScales).subspan(14, 7)},
    {"Harmonic Major Modes", std::span<const Scale>(kScales).subspan(21, 7)},
    {"Orvane and Bebop Scales", std::span<const Scale>(kScales).subspan(28, 6)},
    {"Hungarian Major Modes", std::span<const Scale>(kScales).subspan(37, 7)},
    {"Hungarian Minor Modes", std::span<const Scale>(kScales).subspan(44, 7)},
    {"Neapolitan Major Modes", std::span<const Scale>(kScales).subspan(51, 7)},
    {"Neapolitan Minor Modes", std::span<const Scale>(kScales).subspan(58, 7)},
    {"Romanian Major Modes", std::span<const Scale>(kScales).subspan(65, 7)},
    {"Todi Scale Modes", std::span<const Scale>(kScales).subspan(72, 7)},
    {"Persian Scale Modes", std::span<const Scale>(kScales).subspan(79, 7)},
    {"Ionian b2 Modes", std::span<const Scale>(kScales).subspan(86, 7)},
    {"Symmetrical Scales", std::span<const Scale>(kScales).subspan(34, 3)},
    {"Pentatonic Modes", std::span<const Scale>(kScales).subspan(93, 5)},
    {"Blues Modes", std::span<const Scale>(kScales).subspan(98, 6)},
    {"Hirajoshi Modes", std::span<const Scale>(kScales).subspan(104, 5)},
    {"Kumoi Modes", std::span<const Scale>(kScales).subspan(109, 5)},
    {"Major b6 Pentatonic Modes", std::span<const Scale>(kScales).subspan(114, 5)},
    {"Exotic Scales", std::span<const Scale>(kScales).subspan(119, 8)},
};

// A fixed order of 24 of the catalogue's scale names, from Ionian to Locrian, that differs from
// the kScales order; Mixolydian is third here but fifth in kScales. Each name is spelled exactly
// as in kScales, because findScale matches whole names only and a misspelt entry would find
// nothing.
constexpr std::string_view kScalePriority[] = {
    "Ionian",
    "Dorian",
    "Mixolydian",
    "Aeolian",
    "Lydian",
    "Phrygian",
    "Melodic Minor",
    "Harmonic Minor",
    "Lydian Dominant",
    "Phrygian Dominant",
    "Super Locrian (Altered Scale)",
    "Dorian b2",
    "Lydian Augmented",
    "Mixolydian b6",
    "Locrian n2",
    "Locrian n6",
    "Ionian #5",
    "Dorian #4",
    "Lydian #2",
    "Super Locrian bb7",
    "Whole Tone",
    "Half-Whole Diminished",
    "Whole-Half Diminished",
    "Locrian",
};

} // namespace

// These accessors expose the constant tables as read-only spans over static storage, so a span
// stays valid for the whole run.
std::span<const ChordType> CHORD_TYPES() {
    return kChordTypes;
}
std::span<const ChordCategory> CHORD_CATEGORIES() {
    return kChordCategories;
}
// SCALES() answers kScales order, with the symmetrical scales sixth, not the category order of
// SCALE_CATEGORIES().
std::span<const Scale> SCALES() {
    return kScales;
}
std::span<const ScaleCategory> SCALE_CATEGORIES() {
    return kScaleCategories;
}
// The priority list holds names only; findScale turns a name into its catalogue entry.
std::span<const std::string_view> SCALE_PRIORITY() {
    return kScalePriority;
}

// A linear scan of the 356 chord types by exact, case-sensitive name. The first match wins, and an
// unknown name gives nullptr. A returned pointer points into the static table and stays valid for
// the whole program.
const ChordType* findChordType(std::string_view name) {
    for (const auto& c : kChordTypes)
        if (c.name == name) return &c;
    return nullptr;
}

// The same exact match over the 127 scales, so case and every symbol count: "Lydian augmented #2
// #6" and "Lydian Augmented #2" are different entries, and "ionian" finds nothing.
const Scale* findScale(std::string_view name) {
    for (const auto& s : kScales)
        if (s.name == name) return &s;
    return nullptr;
}

} // namespace quendel
