#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace quendel {

// One semitone offset above a root: its usual spelling and, where the interval can be read two
// ways, the spelling chosen by the interval names that ask for the other degree ('#9' over C is
// D#, not Eb). `alternative` is empty where the offset has a single spelling.
struct EnharmonicEntry {
    std::string name;
    std::string alternative;
};

// The spellings of the twelve offsets above one root spelling.
struct EnharmonicTable {
    std::string_view root;
    std::array<EnharmonicEntry, 12> entries;
};

// The 34 root spellings with a table: three per pitch class, two for G#/Ab and A#/Bb.
std::span<const EnharmonicTable> ENHARMONIC_TABLES();

// The table of a root spelling, or null when the root has none.
const EnharmonicTable* findEnharmonicTable(std::string_view root);

// The interval names (at an offset 0..11) that choose the alternative spelling.
bool selectsAlternativeSpelling(int semitoneOffset, std::string_view intervalName);

// The note `semitoneOffset` semitones above `rootNote`, spelled for its context: `context` is
// "chord" (the chord name decides at the tritone, the minor sixth and the major sixth) or
// "scale" (the scale's own degree names decide). ASCII, without octave. Roots without a table
// fall back to the plain chromatic names (flats when the root is written with flats).
std::string getEnharmonicSpelling(std::string_view rootNote, int semitoneOffset,
                                  std::string_view context = "chord",
                                  std::string_view chordName = "", std::string_view scaleName = "");

// A note with octave spelled for a scale on `root` ('D#4' in C Lydian #2 stays 'D#4', in C
// Dorian it is 'Eb4'); the octave digits are kept as written. Never throws: on a failure it logs
// and answers the note in sharp spelling.
std::string getScaleNoteEnharmonic(std::string_view note, std::string_view root,
                                   std::string_view scaleName);

} // namespace quendel
