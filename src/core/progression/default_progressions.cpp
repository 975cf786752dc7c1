// The built-in progressions. Each grid is written as a chart: measures between bar lines, one
// token per beat, '.' for an empty beat, and chords as short symbols ('Dm7', 'F#m7b5', 'Bb6').
#include "core/progression/default_progressions.h"

#include "core/progression/measure_json.h"
#include "core/theory/numbering.h"

#include <algorithm>
#include <array>
#include <limits>
#include <span>
#include <stdexcept>
#include <utility>

namespace quendel {
namespace {

// Chord symbol suffixes and the catalogue chord types they stand for.
constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kSuffixes{{
    {"", "Major Triad"},
    {"m", "Minor Triad"},
    {"6", "Major 6"},
    {"m6", "Minor 6"},
    {"7", "7"},
    {"maj7", "Major 7"},
    {"m7", "Minor 7"},
    {"mMaj7", "Minor Major 7"},
    {"m7b5", "Minor 7b5"},
    {"dim7", "Diminished 7"},
    {"7b5", "7b5"},
    {"7#5", "7#5"},
    {"7b9", "7b9"},
    {"7sus4", "7 sus4"},
    {"add9", "add 9"},
    {"madd9", "Minor add 9"},
}};

// Chooses how parseChart writes measure ids: Numbered stores the measure's index as an integer,
// Named stores the text "measure-" followed by the index.
enum class MeasureIds { Numbered, Named };

// One built-in song as compile-time data. Its chart text is parsed into measures only when the
// categories are first built, so a malformed chart fails at that moment, not at compile time.
struct Song {
    std::string_view name;
    std::string_view author;
    // buildCategories turns 0 into an absent year, so a song cannot carry year 0 as a real value.
    int year; // 0 for none
    std::string_view key;
    int tempo;
    // Fixes how many tokens every measure of the chart must have: parseChart asks beatsPerMeasure
    // for this text and rejects any measure with a different count.
    std::string_view timeSignature;
    MeasureIds ids;
    std::string_view description;
    // Adjacent string literals are joined, so each line's closing bar line meets the next line's
    // opening one; the empty piece between the two is skipped by parseChart, and line breaks in
    // the source carry no meaning.
    std::string_view chart;
};

// Short names so the song tables stay readable; both only pick the MeasureIds value stored in each
// song.
constexpr auto kNumbered = MeasureIds::Numbered;
constexpr auto kNamed = MeasureIds::Named; // 'measure-0', 'measure-1', ...

// The order of songs in each table is the order they appear in their category. The waltz entry's
// measures hold three tokens each, matching its "3/4", while the others hold four.
constexpr Song kJazz[] = {
    {"All of Me", "Gerald Marks, Seymour Simons", 1931, "C", 120, "4/4", kNumbered,
     "A chain of secondary dominants, each falling a fifth to the next",
     "| C6 . . . | C6 . . . | E7 . . . | E7 . . . |"
     "| A7 . . . | A7 . . . | Dm7 . . . | Dm7 . . . |"
     "| E7 . . . | E7 . . . | Am7 . . . | Am7 . . . |"
     "| D7 . . . | D7 . . . | Dm7 . . . | G7 . . . |"
     "| C6 . . . | C6 . . . | E7 . . . | E7 . . . |"
     "| A7 . . . | A7 . . . | Dm7 . . . | Dm7 . . . |"
     "| F6 . . . | Fm6 . Bb7 . | Em7 . . . | A7 . . . |"
     "| Dm7 . . . | G7 . . . | C6 . Ebdim7 . | Dm7 . G7 . |"},
    {"Confirmation", "Charlie Parker", 1946, "F", 154, "4/4", kNumbered,
     "A bebop theme over descending ii-V chains and a bridge of two ii-V-I cadences",
     "| Fmaj7 . . . | Em7b5 . A7 . | Dm7 . G7 . | Cm7 . F7 . |"
     "| Bbmaj7 . . . | Bbm7 . Eb7 . | Am7 . D7 . | Gm7 . C7 . |"
     "| Fmaj7 . . . | Em7b5 . A7 . | Dm7 . G7 . | Cm7 . F7 . |"
     "| Bbmaj7 . . . | Bbm7 . Eb7 . | Gm7 . C7 . | Fmaj7 . . . |"
     "| Cm7 . . . | F7 . . . | Bbmaj7 . . . | Bbmaj7 . . . |"
     "| Ebm7 . . . | Ab7 . . . | Dbmaj7 . . . | Gm7 . C7 . |"
     "| Fmaj7 . . . | Em7b5 . A7 . | Dm7 . G7 . | Cm7 . F7 . |"
     "| Bbmaj7 . . . | Bbm7 . Eb7 . | Gm7 . C7 . | Fmaj7 . . . |"},
    {"Doxy", "Sonny Rollins", 1954, "Eb", 120, "4/4", kNumbered,
     "A sixteen-bar tune of dominant chords with a bluesy IV to #IV diminished move",
     "| Eb7 . . . | Ab7 . Adim7 . | Eb7 . C7 . | F7 . Bb7 . |"
     "| Eb7 . . . | Ab7 . Adim7 . | Eb7 . Bb7 . | Bbm7 . Eb7 . |"
     "| Ab7 . . . | Adim7 . . . | Eb7 . . . | C7 . . . |"
     "| F7 . . . | Bb7 . . . | Eb7 . C7 . | F7 . Bb7 . |"},
    {"Green Dolphin Street", "Bronislau Kaper", 1947, "C", 120, "4/4", kNumbered,
     "Pedal-point sections that turn from major to minor and slide down by half steps, "
     "answered by swinging ii-V cadences",
     "| Cmaj7 . . . | Cmaj7 . . . | Cm7 . . . | Cm7 . . . |"
     "| D7 . . . | D7 . . . | Dbmaj7 . . . | Dbmaj7 . . . |"
     "| Dm7 . . . | G7 . . . | Cmaj7 . . . | Em7b5 . A7 . |"
     "| Dm7 . . . | G7 . Db7 . | Cmaj7 . . . | Am7 . D7 . |"
     "| Gm7 . . . | C7 . . . | Fmaj7 . . . | Fmaj7 . . . |"
     "| F#m7 . . . | B7 . . . | Emaj7 . . . | Dm7 . G7 . |"
     "| Cmaj7 . . . | Cm7 . . . | D7 . . . | Dbmaj7 . . . |"
     "| Em7 . A7 . | Dm7 . G7 . | C6 . A7 . | Dm7 . G7 . |"},
    {"How High the Moon", "Morgan Lewis", 1940, "G", 120, "4/4", kNumbered,
     "Key changes down by whole steps through ii-V pairs, the ground of many bebop lines",
     "| Gmaj7 . . . | Gmaj7 . . . | Gm7 . . . | C7 . . . |"
     "| Fmaj7 . . . | Fmaj7 . . . | Fm7 . . . | Bb7 . . . |"
     "| Ebmaj7 . . . | Am7b5 . D7 . | Gmaj7 . Em7 . | Am7 . D7 . |"
     "| Bm7 . . . | Em7 . A7 . | Am7 . . . | D7 . . . |"
     "| Gmaj7 . . . | Gmaj7 . . . | Gm7 . . . | C7 . . . |"
     "| Fmaj7 . . . | Fmaj7 . . . | Fm7 . . . | Bb7 . . . |"
     "| Ebmaj7 . . . | Am7b5 . D7 . | Gmaj7 . . . | C#m7b5 . F#7 . |"
     "| Bm7 . E7 . | Am7 . D7 . | G6 . Em7 . | Am7 . D7 . |"},
    {"Someday My Prince Will Come", "Frank Churchill", 1937, "Bb", 145, "3/4", kNumbered,
     "A jazz waltz with an augmented dominant and a diminished chord passing from iii to ii",
     "| Bbmaj7 . . | D7#5 . . | Ebmaj7 . . | G7 . . |"
     "| Cm7 . . | G7 . . | Cm7 . . | F7 . . |"
     "| Dm7 . . | Dbdim7 . . | Cm7 . . | F7 . . |"
     "| Dm7 . . | Dbdim7 . . | Cm7 . . | F7 . . |"
     "| Bbmaj7 . . | D7#5 . . | Ebmaj7 . . | G7 . . |"
     "| Cm7 . . | G7 . . | Cm7 . . | F7 . . |"
     "| Fm7 . . | Bb7 . . | Ebmaj7 . . | Edim7 . . |"
     "| Bbmaj7 . . | G7 . . | Cm7 . F7 | Bbmaj7 . . |"},
    {"Stella by Starlight", "Victor Young", 1944, "Bb", 120, "4/4", kNumbered,
     "A ballad of half-diminished ii-V pairs that seldom rests on its tonic",
     "| Em7b5 . . . | A7 . . . | Cm7 . . . | F7 . . . |"
     "| Fm7 . . . | Bb7 . . . | Ebmaj7 . . . | Ab7 . . . |"
     "| Bbmaj7 . . . | Em7b5 . A7 . | Dm7 . . . | Bbm7 . Eb7 . |"
     "| Fmaj7 . . . | Em7b5 . A7 . | Am7b5 . . . | D7 . . . |"
     "| G7#5 . . . | G7 . . . | Cm7 . . . | Cm7 . . . |"
     "| Ab7 . . . | Ab7 . . . | Bbmaj7 . . . | Bbmaj7 . . . |"
     "| Em7b5 . . . | A7 . . . | Dm7b5 . . . | G7 . . . |"
     "| Cm7b5 . . . | F7 . . . | Bbmaj7 . . . | Bbmaj7 . . . |"},
    {"There Is No Greater Love", "Isham Jones", 1936, "Bb", 120, "4/4", kNumbered,
     "A ballad that turns through a minor iv and a bridge of chained dominants",
     "| Bbmaj7 . . . | Eb7 . . . | Bbmaj7 . . . | Fm7 . Bb7 . |"
     "| Ebmaj7 . . . | Ebm6 . . . | Bbmaj7 . . . | Am7b5 . D7 . |"
     "| Gm7 . . . | C7 . . . | Cm7 . . . | F7 . . . |"
     "| Dm7 . . . | G7 . . . | Cm7 . . . | F7 . . . |"
     "| D7 . . . | D7 . . . | Gm7 . . . | Gm7 . . . |"
     "| C7 . . . | C7 . . . | Cm7 . . . | F7 . . . |"
     "| Bbmaj7 . . . | Eb7 . . . | Bbmaj7 . . . | Fm7 . Bb7 . |"
     "| Ebmaj7 . . . | Ebm6 . . . | Dm7 . G7 . | Cm7 . F7 . |"},
    {"There Will Never Be Another You", "Harry Warren", 1942, "Eb", 120, "4/4", kNumbered,
     "A standard of ii-V motion through the relative minor and the subdominant",
     "| Ebmaj7 . . . | Ebmaj7 . . . | Dm7b5 . . . | G7 . . . |"
     "| Cm7 . . . | Cm7 . . . | Bbm7 . . . | Eb7 . . . |"
     "| Abmaj7 . . . | Db7 . . . | Ebmaj7 . . . | Gm7 . C7 . |"
     "| F7 . . . | Cm7 . F7 . | Fm7 . . . | Bb7 . . . |"
     "| Ebmaj7 . . . | Ebmaj7 . . . | Dm7b5 . . . | G7 . . . |"
     "| Cm7 . . . | Cm7 . . . | Bbm7 . . . | Eb7 . . . |"
     "| Abmaj7 . . . | Db7 . . . | Gm7 . Gbdim7 . | Fm7 . Bb7 . |"
     "| Gm7 . C7 . | Fm7 . Bb7 . | Eb6 . Cm7 . | Fm7 . Bb7 . |"},
};

// Every suffix used here, such as 'mMaj7', 'add9', 'madd9', '7sus4' or '7b9', must appear in
// kSuffixes, or the first build of the categories throws.
constexpr Song kLatin[] = {
    {"Blue Bossa", "Kenny Dorham", 1963, "Cm", 146, "4/4", kNumbered,
     "A sixteen-bar minor bossa nova with a ii-V-I detour a half step above the relative major",
     "| Cm7 . . . | Cm7 . . . | Fm7 . . . | Fm7 . . . |"
     "| Dm7b5 . . . | G7 . . . | Cm7 . . . | Cm7 . . . |"
     "| Ebm7 . . . | Ab7 . . . | Dbmaj7 . . . | Dbmaj7 . . . |"
     "| Dm7b5 . . . | G7 . . . | Cm7 . . . | Dm7b5 . G7 . |"},
    {"Chan Chan Variations", "Compay Segundo", 1987, "Dm", 120, "4/4", kNumbered,
     "The son's four-chord minor cycle, played five times with new chord colours each pass",
     "| Dm . . . | F . . . | Gm . . . | A . . . |"
     "| Dm7 . . . | Fmaj7 . . . | Gm7 . . . | A7 . . . |"
     "| Dm6 . . . | F6 . . . | Gm6 . . . | A7b9 . . . |"
     "| DmMaj7 . . . | Fadd9 . . . | Gmadd9 . . . | A7sus4 . . . |"
     "| Dm . . . | F . . . | Gm . . . | A7 . . . |"},
    {"One Note Samba", "Ant\u00f4nio Carlos Jobim", 1960, "Dm", 175, "4/4", kNumbered,
     "A melody held on one note over chords that descend by half steps",
     "| Dm7 . . . | Db7 . . . | Cm7 . . . | B7b5 . . . |"
     "| Dm7 . . . | Db7 . . . | Cm7 . . . | B7b5 . . . |"
     "| Fm7 . . . | Bb7 . . . | Ebmaj7 . . . | Ab7 . . . |"
     "| Dm7 . . . | Db7 . . . | Cm7 . . . | B7b5 . . . |"
     "| Ebm7 . . . | Ab7 . . . | Dbmaj7 . . . | Dbmaj7 . . . |"
     "| Dbm7 . . . | Gb7 . . . | Bmaj7 . . . | Cm7 . B7 . |"
     "| Dm7 . . . | Db7 . . . | Cm7 . . . | B7b5 . . . |"
     "| Bbmaj7 . . . | Em7b5 . A7 . | Dm7 . . . | Cm7 . B7 . |"},
    {"St. Thomas", "Sonny Rollins", 1956, "C", 172, "4/4", kNumbered,
     "A calypso built on I-VI-ii-V turnarounds",
     "| C6 . . . | C6 . A7 . | Dm7 . G7 . | C6 . . . |"
     "| C6 . Gm7 . | C7 . F6 F#dim7 | C6 . G7 . | C6 . . . |"
     "| Em7b5 . . . | A7 . . . | Dm7 . . . | G7 . Db7 . |"
     "| C6 . A7 . | Dm7 . G7 . | C6 . A7 . | Dm7 . G7 . |"},
};

// The first three blues use Named ids, so their measures carry text ids; the other three carry
// integer ids like the rest of the tables.
constexpr Song kBlues[] = {
    {"12-Bar Blues (Basic)", "Traditional", 0, "C", 120, "4/4", kNamed,
     "The twelve-bar blues on the dominant seventh chords of I, IV and V",
     "| C7 . . . | C7 . . . | C7 . . . | C7 . . . |"
     "| F7 . . . | F7 . . . | C7 . . . | C7 . . . |"
     "| G7 . . . | F7 . . . | C7 . . . | G7 . . . |"},
    {"Quick Change Blues", "Traditional", 0, "C", 120, "4/4", kNamed,
     "The twelve-bar blues with a quick move to the IV chord in the second bar",
     "| C7 . . . | F7 . . . | C7 . . . | C7 . . . |"
     "| F7 . . . | F7 . . . | C7 . . . | C7 . . . |"
     "| G7 . . . | F7 . . . | C7 . . . | G7 . . . |"},
    {"8-Bar Blues", "Traditional", 0, "C", 120, "4/4", kNamed,
     "Shorter blues form popular in early blues and folk music",
     "| C7 . . . | G7 . . . | F7 . . . | F7 . . . |"
     "| C7 . . . | G7 . . . | C7 . . . | G7 . . . |"},
    {"Basic Jazz Blues", "Quendel", 0, "C", 120, "4/4", kNumbered,
     "The twelve-bar blues with a ii-V into IV, a passing diminished chord and a turnaround",
     "| C7 . . . | F7 . . . | C7 . . . | Gm7 . C7 . |"
     "| F7 . . . | F#dim7 . . . | C7 . . . | A7 . . . |"
     "| Dm7 . . . | G7 . . . | C7 . A7 . | Dm7 . G7 . |"},
    {"Medium Jazz Blues", "Quendel", 0, "C", 120, "4/4", kNumbered,
     "A jazz blues with ii-V approaches to IV and ii and a iii-VI-ii-V turnaround",
     "| C7 . . . | F7 . . . | C7 . . . | Gm7 . C7 . |"
     "| F7 . . . | F#dim7 . . . | C7 . . . | Em7b5 . A7 . |"
     "| Dm7 . . . | G7 . . . | Em7 . A7 . | Dm7 . G7 . |"},
    {"Minor Blues", "Quendel", 0, "Cm", 120, "4/4", kNumbered,
     "The twelve-bar blues in minor, falling from bVI7 to V7 in the ninth and tenth bars",
     "| Cm7 . . . | Fm7 . . . | Cm7 . . . | Cm7 . . . |"
     "| Fm7 . . . | Fm7 . . . | Cm7 . . . | Cm7 . . . |"
     "| Ab7 . . . | G7 . . . | Cm7 . . . | Dm7b5 . G7 . |"},
};

// Bare roots such as 'C' take the empty suffix and so the Major Triad type; 'Am' takes the 'm'
// suffix.
constexpr Song kPop[] = {
    {"Pop Progression 1", "Quendel", 0, "C", 110, "4/4", kNumbered,
     "The I-V-vi-IV loop of countless pop songs, two chords to the bar",
     "| C . G . | Am . F . | C . G . | Am . F . |"
     "| C . G . | Am . F . | C . G . | Am . F . |"},
    {"Pop Progression 2", "Quendel", 0, "C", 120, "4/4", kNumbered,
     "The I-vi-IV-V progression of fifties ballads, closing on the tonic",
     "| C . . . | Am . . . | F . . . | G . . . |"
     "| C . . . | Am . . . | F . G . | C . . . |"},
};

// The last song puts three measures on each source line, and its final chord type spans two lines;
// only the bar lines split measures, so this makes no difference to the parsed grid.
constexpr Song kPractice[] = {
    {"Major ii-V-I Cycle of 4ths", "Quendel", 0, "C", 120, "4/4", kNumbered,
     "Essential jazz practice progression cycling through all keys via circle of fifths",
     "| Dm7 . G7 . | Cmaj7 . C6 . | Gm7 . C7 . | Fmaj7 . F6 . |"
     "| Cm7 . F7 . | Bbmaj7 . Bb6 . | Fm7 . Bb7 . | Ebmaj7 . Eb6 . |"
     "| Bbm7 . Eb7 . | Abmaj7 . Ab6 . | Ebm7 . Ab7 . | Dbmaj7 . Db6 . |"
     "| G#m7 . C#7 . | F#maj7 . F#6 . | C#m7 . F#7 . | Bmaj7 . B6 . |"
     "| F#m7 . B7 . | Emaj7 . E6 . | Bm7 . E7 . | Amaj7 . A6 . |"
     "| Em7 . A7 . | Dmaj7 . D6 . | Am7 . D7 . | Gmaj7 . G6 . |"},
    {"Minor ii-V-i Cycle of 4ths", "Quendel", 0, "Cm", 120, "4/4", kNumbered,
     "Minor-key ii-V-i cadences cycling through all twelve keys by fourths",
     "| Dm7b5 . G7b9 . | Cm7 . Cm6 . | Gm7b5 . C7b9 . | Fm7 . Fm6 . |"
     "| Cm7b5 . F7b9 . | Bbm7 . Bbm6 . | Fm7b5 . Bb7b9 . | Ebm7 . Ebm6 . |"
     "| Bbm7b5 . Eb7b9 . | Abm7 . Abm6 . | Ebm7b5 . Ab7b9 . | Dbm7 . Dbm6 . |"
     "| G#m7b5 . C#7b9 . | F#m7 . F#m6 . | C#m7b5 . F#7b9 . | Bm7 . Bm6 . |"
     "| F#m7b5 . B7b9 . | Em7 . Em6 . | Bm7b5 . E7b9 . | Am7 . Am6 . |"
     "| Em7b5 . A7b9 . | Dm7 . Dm6 . | Am7b5 . D7b9 . | Gm7 . Gm6 . |"},
    {"Cycle of 4ths in 4ths All Keys", "Quendel", 0, "C", 40, "4/4", kNumbered,
     "Eight chord types, each taken through all twelve keys by fourths, one chord per beat",
     "| Cmaj7 Fmaj7 Bbmaj7 Ebmaj7 | Abmaj7 Dbmaj7 F#maj7 Bmaj7 | Emaj7 Amaj7 Dmaj7 Gmaj7 |"
     "| C7 F7 Bb7 Eb7 | Ab7 Db7 F#7 B7 | E7 A7 D7 G7 |"
     "| Cm7 Fm7 Bbm7 Ebm7 | Abm7 Dbm7 F#m7 Bm7 | Em7 Am7 Dm7 Gm7 |"
     "| Cm7b5 Fm7b5 Bbm7b5 Ebm7b5 | Abm7b5 Dbm7b5 F#m7b5 Bm7b5 | Em7b5 Am7b5 Dm7b5 Gm7b5 |"
     "| C6 F6 Bb6 Eb6 | Ab6 Db6 F#6 B6 | E6 A6 D6 G6 |"
     "| Cm6 Fm6 Bbm6 Ebm6 | Abm6 Dbm6 F#m6 Bm6 | Em6 Am6 Dm6 Gm6 |"
     "| Cdim7 Fdim7 Bbdim7 Ebdim7 | Abdim7 Dbdim7 F#dim7 Bdim7 | Edim7 Adim7 Ddim7 Gdim7 |"
     "| C7sus4 F7sus4 Bb7sus4 Eb7sus4 | Ab7sus4 Db7sus4 F#7sus4 B7sus4 |"
     "| E7sus4 A7sus4 D7sus4 G7sus4 |"},
};

// A category pairs its name with a span over one song table; the span takes its length from the
// array, so adding a song needs no count to be changed.
struct Category {
    std::string_view name;
    std::span<const Song> songs;
};

// The order of this table is the order of the categories PROGRESSION_CATEGORIES returns.
constexpr Category kCategories[] = {
    {"Jazz", kJazz}, {"Bossa Nova & Latin", kLatin}, {"Blues", kBlues},
    {"Pop", kPop},   {"Chord Practice", kPractice},
};

// 'F#m7b5' is the root 'F#' and the type of the suffix 'm7b5'.
ChordInSlot parseChordSymbol(std::string_view symbol) {
    // The root is the first character plus a '#' or 'b' in second place. Example: 'Bbmaj7' gives
    // root 'Bb' and suffix 'maj7', which is 'Major 7'; 'Bb' alone gives suffix '' and 'Major
    // Triad'. splitWords never yields an empty token, so substr stays in range.
    std::size_t rootLength = 1;
    if (symbol.size() > 1 && (symbol[1] == '#' || symbol[1] == 'b')) rootLength = 2;
    const std::string_view suffix = symbol.substr(rootLength);
    // The suffix must match an entry exactly; the empty entry matches only a bare root.
    for (const auto& [text, type] : kSuffixes)
        if (text == suffix) return {std::string(symbol.substr(0, rootLength)), std::string(type)};
    // The charts are compiled into the program, so an unknown symbol is a logic error; it leaves
    // buildCategories through the first call of PROGRESSION_CATEGORIES.
    throw std::logic_error("unknown chord symbol in a built-in progression: " +
                           std::string(symbol));
}

// Only the space character separates words; runs of spaces, and spaces at either end, produce no
// empty words.
std::vector<std::string_view> splitWords(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        // find answers npos after the last word; clamping it to the size makes the last word run
        // to the end of the text.
        const std::size_t end = std::min(text.find(' ', i), text.size());
        words.push_back(text.substr(i, end - i));
        i = end;
    }
    return words;
}

std::vector<Measure> parseChart(const Song& song) {
    // Computed once per song, since every measure of a song has the same time signature.
    const std::size_t beats = static_cast<std::size_t>(beatsPerMeasure(song.timeSignature));
    std::vector<Measure> measures;
    std::string_view rest = song.chart;
    while (!rest.empty()) {
        // A measure is the text up to the next '|', or the rest of the chart when no bar line is
        // left.
        const std::size_t bar = std::min(rest.find('|'), rest.size());
        const auto tokens = splitWords(rest.substr(0, bar));
        // When no bar line is left, bar equals the size and bar + 1 would pass it; the clamp
        // removes exactly the remaining text and ends the loop.
        rest.remove_prefix(std::min(bar + 1, rest.size()));
        // Example: "| C6 . . . || A7 . . . |" yields an empty piece before the first bar line and
        // between the two middle ones, both skipped.
        if (tokens.empty()) continue; // the space between two bar lines
        if (tokens.size() != beats)
            throw std::logic_error("a measure of '" + std::string(song.name) +
                                   "' does not have one token per beat");
        Measure measure;
        // The index is taken from the measures already kept, so skipped empty pieces use no
        // numbers and ids run 0, 1, 2 without gaps.
        const int index = static_cast<int>(measures.size());
        if (song.ids == MeasureIds::Named)
            measure.id = "measure-" + std::to_string(index);
        else
            measure.id = index;
        for (std::size_t i = 0; i < beats; ++i) {
            // Beats are numbered from 1; a slot starts with no chord.
            Slot slot{static_cast<int>(i) + 1, std::nullopt};
            // '.' leaves the beat empty; any other token must be a known chord symbol or parsing
            // throws.
            if (tokens[i] != ".") slot.chord = parseChordSymbol(tokens[i]);
            measure.slots.push_back(std::move(slot));
        }
        measures.push_back(std::move(measure));
    }
    return measures;
}

// Parses every chart of every category in one pass, so the first malformed chart stops the whole
// build.
std::vector<ProgressionCategory> buildCategories() {
    std::vector<ProgressionCategory> categories;
    for (const auto& category : kCategories) {
        ProgressionCategory out{std::string(category.name), {}};
        for (const auto& song : category.songs) {
            // Aggregate initialisation fills the progression's fields in their declared order, so
            // the order of these values must follow the struct's.
            out.progressions.push_back({
                std::string(song.name),
                std::string(song.author),
                song.year != 0 ? std::optional<int>(song.year) : std::nullopt,
                parseChart(song),
                std::string(song.description),
                song.tempo,
                std::string(song.key),
                std::string(song.timeSignature),
            });
        }
        categories.push_back(std::move(out));
    }
    return categories;
}

// A non-string entry gives nothing instead of throwing; the caller keeps i below the list's size.
std::optional<std::string> stringAt(const Json& list, std::size_t i) {
    if (!list[i].is_string()) return std::nullopt;
    return list[i].get<std::string>();
}

} // namespace

// Built on the first call and kept for the program's life. If the build throws, the static stays
// unset and the next call tries again.
const std::vector<ProgressionCategory>& PROGRESSION_CATEGORIES() {
    static const std::vector<ProgressionCategory> categories = buildCategories();
    return categories;
}

// Reads a stored progression in one of three shapes, tried in order: measures, a chord list, or
// parallel lists of roman numerals and chord types. Anything that is not an object gives no
// chords.
std::vector<ChordInSlot> convertProgressionToChords(const Json& progression, std::string_view key) {
    if (!progression.is_object()) return {};
    // The record is already in memory: no limit on its measures.
    if (const auto measures = progression.find("measures"); measures != progression.end())
        if (const auto read = measuresFromJson(*measures, std::numeric_limits<std::size_t>::max()))
            return buildProgressionFromMeasures(*read);

    // A "measures" field that measuresFromJson cannot read falls through to the chord list instead
    // of ending the conversion.
    if (const auto chords = progression.find("chords");
        chords != progression.end() && chords->is_array()) {
        std::vector<ChordInSlot> out;
        for (const auto& chord : *chords)
            if (auto read = chordInSlotFromJson(chord)) out.push_back(std::move(*read));
        return out;
    }

    const auto numerals = progression.find("romanNumerals");
    const auto types = progression.find("chordTypes");
    // Both lists are needed; either one missing or not an array gives no chords.
    if (numerals == progression.end() || types == progression.end() || !numerals->is_array() ||
        !types->is_array())
        return {};
    // Numerals are converted against getRelativeMajor(key), not against the key as passed.
    const std::string major = getRelativeMajor(key);
    std::vector<ChordInSlot> out;
    // Pairs stop at the shorter list. Example: four numerals and three types give at most three
    // chords.
    for (std::size_t i = 0; i < std::min(numerals->size(), types->size()); ++i) {
        const auto numeral = stringAt(*numerals, i);
        const auto type = stringAt(*types, i);
        // A pair where either entry is not a string is skipped, so later chords move up one place.
        if (numeral && type) out.push_back(convertRomanToChord(*numeral, *type, major));
    }
    return out;
}

} // namespace quendel
