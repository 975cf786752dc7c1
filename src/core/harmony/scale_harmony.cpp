/*
 * Works out the chords shown for a scale. getScaleHarmonicContext tries three cases in a fixed
 * order. A seven-note parent scale, or a mode of one, gets the chords of the parent's degrees from
 * kTriads (kSevenths when getScaleHarmony is asked for sevenths), with the mode's own degree
 * marked as tonic. An Orvane or bebop scale inherits a similar seven-note scale's harmony plus
 * placed poly-chords, and a non-modal scale gets a scale chord, poly-chords and optional cadence
 * chords. Modes are found through a relation table built once from the catalogue's categories, and
 * chord roots at semitone offsets take the scale's own spelling where they can, otherwise the
 * key's accidentals.
 */
#include "core/harmony/scale_harmony.h"

#include "core/theory/catalogue.h"
#include "core/theory/notes.h"
#include "core/theory/spelling.h"
#include "core/theory/symbols.h"
#include "core/util/log.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace quendel {
namespace {

// The twelve parents whose modes are derived and whose rows key kTriads and kSevenths.
// isParentScale matches these names exactly, and their order decides which parent claims a scale
// that is listed under two of them.
constexpr std::array<std::string_view, 12> kParentScales{
    "Ionian",          "Melodic Minor",    "Harmonic Minor",   "Harmonic Major", "Hungarian Major",
    "Hungarian Minor", "Neapolitan Major", "Neapolitan Minor", "Romanian Major", "Todi",
    "Persian",         "Ionian b2"};

// Chord quality on degrees 1 to 7 of each parent, in degree order. getScaleHarmony pairs chords[i]
// with the parent's i-th spelled note, so C Ionian gives C Major Triad, D Minor Triad and so on,
// up to B Diminished Triad. If the spelled notes number other than the row's chords, no harmony is
// given.
constexpr DegreeChordRow kTriads[] = {
    {"Ionian",
     {"Major Triad", "Minor Triad", "Minor Triad", "Major Triad", "Major Triad", "Minor Triad",
      "Diminished Triad"}},
    {"Melodic Minor",
     {"Minor Triad", "Minor Triad", "Augmented Triad", "Major Triad", "Major Triad",
      "Diminished Triad", "Diminished Triad"}},
    {"Harmonic Minor",
     {"Minor Triad", "Diminished Triad", "Augmented Triad", "Minor Triad", "Major Triad",
      "Major Triad", "Diminished Triad"}},
    {"Harmonic Major",
     {"Major Triad", "Diminished Triad", "Minor Triad", "Minor Triad", "Major Triad",
      "Augmented Triad", "Diminished Triad"}},
    {"Hungarian Major",
     {"Major Triad", "Diminished Triad", "Diminished Triad", "Diminished Triad", "Minor #5 Triad",
      "Minor Triad", "Augmented sus4 Triad"}},
    {"Hungarian Minor",
     {"Minor Triad", "Major b5 Triad", "Augmented Triad", "Diminished sus2 Triad", "Major Triad",
      "Major Triad", "Minor Triad"}},
    {"Neapolitan Major",
     {"Minor Triad", "Augmented Triad", "Augmented Triad", "Major Triad", "Major b5 Triad",
      "Diminished Triad", "Diminished sus2 Triad"}},
    {"Neapolitan Minor",
     {"Minor Triad", "Major Triad", "Augmented Triad", "Minor Triad", "Major b5 Triad",
      "Major Triad", "Diminished sus2 Triad"}},
    {"Romanian Major",
     {"Major Triad", "Augmented sus4 Triad", "Diminished Triad", "Diminished Triad",
      "Diminished Triad", "Minor Triad", "Minor #5 Triad"}},
    {"Todi",
     {"Diminished Triad", "Major Triad", "Minor #5 Triad", "Minor Triad", "sus4 Triad",
      "Major Triad", "Diminished sus2 Triad"}},
    {"Persian",
     {"Major b5 Triad", "Major Triad", "sus2 Triad", "Minor Triad", "sus4 Triad", "Augmented Triad",
      "Diminished sus2 Triad"}},
    {"Ionian b2",
     {"Major Triad", "Augmented Triad", "Minor Triad", "Major Triad", "Major b5 Triad",
      "Minor Triad", "Diminished sus2 Triad"}},
};

// Same shape as kTriads. Within this code it is read only by getScaleHarmony when includeSevenths
// is true, since getScaleHarmonicContext asks for triads.
constexpr DegreeChordRow kSevenths[] = {
    {"Ionian", {"Major 7", "Minor 7", "Minor 7", "Major 7", "7", "Minor 7", "Minor 7b5"}},
    {"Melodic Minor",
     {"Minor Major 7", "Minor 7", "Major 7#5", "7", "7", "Minor 7b5", "Minor 7b5"}},
    {"Harmonic Minor",
     {"Minor Major 7", "Minor 7b5", "Major 7#5", "Minor 7", "7", "Major 7", "Diminished 7"}},
    {"Harmonic Major",
     {"Major 7", "Minor 7b5", "Minor 7", "Minor Major 7", "7", "Major 7#5", "Diminished 7"}},
    {"Hungarian Major",
     {"7", "Diminished 7", "Minor Major 7b5", "Minor 7b5", "Minor Major 7#5", "Minor 7",
      "Major 7 sus4 #5"}},
    {"Hungarian Minor",
     {"Minor Major 7", "7b5", "Major 7#5", "Diminished 7 sus2", "Major 7", "Major 7", "Minor 6"}},
    {"Neapolitan Major",
     {"Minor Major 7", "Major 7#5", "7#5", "7", "7b5", "Minor 7b5", "7 sus2 b5"}},
    {"Neapolitan Minor",
     {"Minor Major 7", "Major 7", "7#5", "Minor 7", "7b5", "Major 7", "Diminished 7 sus2"}},
    {"Romanian Major",
     {"7", "Major 7 sus4 #5", "Diminished 7", "Minor 7b5", "Minor Major 7b5", "Minor 7",
      "Minor Major 7#5"}},
    {"Todi",
     {"Minor Major 7b5", "Major 7", "Minor 7#5", "Minor 7", "Major 7 sus4", "7",
      "Diminished 7 sus2"}},
    {"Persian",
     {"Major 7b5", "Major 7", "6 sus2", "Minor Major 7", "Major 7 sus4", "7#5",
      "Diminished 7 sus2"}},
    {"Ionian b2", {"Major 7", "Major 7#5", "Minor 6", "Major 7", "7b5", "Minor 7", "7 sus2 b5"}},
};

// Each entry holds the scale, the seven-note scale whose degree harmony it inherits, and
// poly-chords as a quality plus semitones above the root. On root C, Orvane Major 6 Diminished
// places C Major 6 and, at 11 semitones, B Diminished 7. The B comes from the scale's own note at
// that interval when there is one, or from spellOutsideScale, where C plus six letter steps lands
// on B with no accidental.
constexpr BebopScaleHarmony kBebop[] = {
    {"Orvane Major 6 Diminished", "Ionian", {{{"Major 6", 0}, {"Diminished 7", 11}}}},
    {"Orvane Minor 6 Diminished", "Melodic Minor", {{{"Minor 6", 0}, {"Diminished 7", 11}}}},
    {"Orvane Seventh Diminished", "Mixolydian b6", {{{"7", 0}, {"Diminished 7", 11}}}},
    {"Orvane Seventh b5 Diminished", "Major Locrian", {{{"7b5", 0}, {"Diminished 7", 11}}}},
    {"Bebop Minor", "Dorian", {{{"Minor 7", 0}, {"Minor 6", 2}}}},
    {"Bebop Dominant", "Mixolydian", {{{"7", 0}, {"Minor 6", 2}}}},
};

using Cadence = std::optional<std::vector<OffsetChord>>;

// Non-modal entries: the scale, a chord quality placed on the root as the scale chord,
// poly-chords, and cadence chords, all at semitone offsets from the root. std::nullopt means the
// scale has no cadence, and getScaleHarmonicContext then leaves cadenceChords unset.
const std::vector<NonModalScaleHarmony>& nonModalTable() {
    // Built on the first call (thread-safe under the C++ rules for function-local statics) and
    // kept until program end, so the span that NON_MODAL_SCALE_HARMONY returns over it stays
    // valid.
    static const std::vector<NonModalScaleHarmony> table = {
        {"Major Pentatonic",
         "6/9",
         {{{"Major Triad", 0}, {"sus4 Triad", 2}}},
         Cadence{{{"Major Triad", 5}, {"Major Triad", 7}}}},
        {"Suspended Pentatonic (Egyptian)",
         "9 sus4",
         {{{"sus2 Triad", 0}, {"sus4 Triad", 5}}},
         std::nullopt},
        {"Banshiki-Cho Scale",
         "Minor 7 #5 add 11",
         {{{"Minor #5 Triad", 0}, {"sus4 Triad", 5}}},
         Cadence{{{"Minor Triad", 5}, {"Major Triad", 8}, {"Minor 7 (no 5)", 0}}}},
        {"Ritsu Scale",
         "6 sus2",
         {{{"sus2 Triad", 0}, {"7 sus2", 7}}},
         Cadence{{{"sus4 Triad", 0}, {"Minor Triad", 2}, {"7 sus4", 7}}}},
        {"Minor Pentatonic",
         "Minor 7 add 11",
         {{{"Minor Triad", 0}, {"sus4 Triad", 5}}},
         Cadence{{{"Minor Triad", 5}, {"Minor Triad", 7}}}},
        {"Blues Major Scale",
         "6/9",
         {{{"Minor Triad", 0}, {"sus4 Triad", 9}}},
         Cadence{{{"7", 0}, {"7", 5}, {"7", 7}}}},
        {"Pyrimic",
         "7 sus4",
         {{{"sus2 Triad", 0}, {"Minor Triad", 10}}},
         Cadence{{{"Major Triad", 1}, {"Minor Triad", 7}}}},
        {"Raga Marwa",
         "Major 7b5",
         {{{"Minor Triad", 9}, {"sus4 Triad", 6}}},
         Cadence{{{"Major Triad", 9}, {"Major 7 (no 5)", 0}}}},
        {"Raga Malkauns",
         "Minor Major 7 (no 5)",
         {{{"sus2 Triad", 10}, {"Minor #5 Triad", 3}}},
         Cadence{{{"Minor Triad", 5}, {"7 (no 5)", 7}}}},
        {"Dadimic",
         "6 sus4",
         {{{"Minor Triad", 5}, {"sus2 Triad", 7}}},
         Cadence{{{"Minor Triad", 2}, {"7", 7}}}},
        {"Blues Minor Scale",
         "Minor 7",
         {{{"sus4 Triad", 0}, {"Minor Triad", 3}}},
         Cadence{{{"Minor Triad", 5}, {"Minor Triad", 7}}}},
        {"Hirajoshi Scale",
         "Minor add 9",
         {{{"Minor Triad", 0}, {"7 sus 4 (no 5)", 2}}},
         Cadence{{{"sus4 Triad", 7}, {"Major 7", 8}, {"Major 7 (no 5)", 3}}}},
        {"Iwato Scale",
         "7 sus4 b5",
         {{{"7 sus 4 (no 5)", 0}, {"Major 7", 6}}},
         Cadence{{{"Minor Triad", 10}, {"Major Triad", 6}}}},
        {"Raga Bhinna Shadja",
         "Major 7 (no 5)",
         {{{"Major Triad", 5}, {"7 sus4 b5", 11}}},
         Cadence{{{"Minor 7", 2}, {"7 (no 5)", 7}}}},
        {"Sakura",
         "sus4 add b9",
         {{{"sus4 Triad", 0}, {"Major Triad", 1}}},
         Cadence{{{"Minor Triad", 5}, {"7b5", 7}, {"Minor Triad", 0}}}},
        {"Lydian pentatonic",
         "Major 7 add #11",
         {{{"Major Triad", 0}, {"Major 7 (no 5)", 7}}},
         Cadence{{{"Diminished Triad", 6}, {"sus4 Triad", 11}, {"Major 7", 0}}}},
        {"Kumoi Scale",
         "Minor 6/9",
         {{{"Minor Triad", 0}, {"sus2 Triad", 7}}},
         Cadence{{{"Diminished Triad", 9}, {"7", 7}}}},
        {"Insen Scale",
         "7 sus4",
         {{{"sus4 Triad", 0}, {"Minor Triad", 10}}},
         Cadence{{{"sus4 Triad", 5}, {"Diminished Triad", 7}}}},
        {"Raga Sanjh Ka Hindol",
         "Major 7b5",
         {{{"Major b5 Triad", 0}, {"7 sus4", 11}}},
         Cadence{{{"Minor Triad", 9}, {"sus2 Triad", 4}}}},
        {"Han-Kumoi", "b6 sus4", {{{"sus4 Triad", 0}, {"Minor 7b5", 2}}}, Cadence{{{"7", 7}}}},
        {"Minor 7 b5 Pentatonic",
         "Minor 7b5",
         {{{"Diminished Triad", 0}, {"sus4 Triad", 5}}},
         std::nullopt},
        {"Major b6 Pentatonic",
         "Major b6",
         {{{"Major Triad", 0}, {"Diminished sus2 Triad", 2}}},
         Cadence{{{"Minor Triad", 5}, {"7", 7}}}},
        {"Ionaritonic",
         "7 sus4 b5",
         {{{"Diminished sus4 Triad", 0}, {"Major 7#5", 6}}},
         Cadence{{{"Minor 7 (no 5)", 2}, {"Major Triad", 10}}}},
        {"Dynitonic", "7 add #9 (no 5)", {{{"7 (no 5)", 0}, {"Major Triad", 8}}}, std::nullopt},
        {"Altered Pentatonic",
         "6 sus4",
         {{{"sus4 Triad", 0}, {"Augmented Triad", 1}}},
         Cadence{{{"Major Triad", 5}, {"7b5", 7}}}},
        {"Aeolanitonic",
         "Major 7b5",
         {{{"Major b5 Triad", 0}, {"Augmented Triad", 8}}},
         std::nullopt},
        {"Major b2 Pentatonic",
         "6/b9",
         {{{"Major Triad", 0}, {"Major Triad", 9}}},
         Cadence{{{"Minor Triad", 9}, {"7b5", 7}}}},
        {"Minor 6 Pentatonic", "Minor 6", {{{"Minor Triad", 0}, {"7", 5}}}, Cadence{{{"7", 7}}}},
        {"Whole Tone Pentatonic", "7b5", {{{"7#5", 0}, {"7b5", 6}}}, std::nullopt},
        {"Eight Tone Spanish Scale",
         "7b9",
         {{{"Major b6 b5", 0}, {"Minor 6", 10}}},
         Cadence{{{"7", 0}, {"Major 7", 1}, {"Diminished 7", 7}}}},
        {"Algerian Scale",
         "Minor Major 7",
         {{{"Diminished b6", 0}, {"7", 7}}},
         Cadence{{{"Minor Triad", 5}, {"Major 7", 8}, {"7", 8}, {"Minor 7b5", 2}}}},
        {"Raga Simantini Scale",
         "Minor add 11",
         {{{"Minor Triad", 0}, {"Major Triad", 1}}},
         Cadence{{{"Minor b6", 5}, {"Major 7", 8}}}},
        {"Ryu-Kyu Scale",
         "Major 7",
         {{{"Major 7 sus4", 0}, {"7 (no 5)", 7}}},
         Cadence{{{"sus2 Triad", 5}, {"Major Triad", 0}}}},
        {"Enigmatic Scale",
         "Major 7#5",
         {{{"Diminished b6", 0}, {"add #11", 6}}},
         Cadence{{{"7", 6}, {"7#5", 8}, {"Minor 7", 1}}}},
    };
    return table;
}

// Maps each mode to its parent and degree. For every parent, each category whose first scale is
// that parent contributes its later scales: index 1 becomes degree 2, index 2 becomes degree 3. If
// a category read Ionian, Dorian, Phrygian, and so on, Dorian would get (Ionian, 2). The parent
// itself is never added.
const std::vector<ModeRelation>& modeRelationTable() {
    // The lambda runs once, on the first call, and its result is kept; SCALE_CATEGORIES is read at
    // that moment.
    static const std::vector<ModeRelation> table = [] {
        std::vector<ModeRelation> out;
        // The outer loop runs over parents rather than categories, so rows come grouped in
        // kParentScales order. findModeRelation returns the first row for a name, so a scale
        // listed under two parents resolves to the earlier parent.
        for (std::string_view parent : kParentScales) {
            for (const ScaleCategory& category : SCALE_CATEGORIES()) {
                // Empty categories are skipped before front() is read, since front() on an empty
                // vector is undefined behaviour.
                if (category.scales.empty() || category.scales.front().name != parent) continue;
                // Starting at 1 leaves out the parent, which is degree 1.
                for (std::size_t i = 1; i < category.scales.size(); ++i)
                    out.push_back({category.scales[i].name, parent, static_cast<int>(i) + 1});
            }
        }
        return out;
    }();
    return table;
}

// Exact, case-sensitive match against the twelve parent names.
bool isParentScale(std::string_view scale) {
    return std::find(kParentScales.begin(), kParentScales.end(), scale) != kParentScales.end();
}

// Returns the first row whose parentScale equals parent, or nullptr, which callers treat as having
// no harmony.
const DegreeChordRow* findRow(std::span<const DegreeChordRow> rows, std::string_view parent) {
    for (const DegreeChordRow& row : rows)
        if (row.parentScale == parent) return &row;
    return nullptr;
}

// Drops trailing digits only: "C#4" becomes "C#" and "Bb" is unchanged.
std::string withoutOctave(std::string note) {
    while (!note.empty() && std::isdigit(static_cast<unsigned char>(note.back())))
        note.pop_back();
    return note;
}

// True when every byte is below 0x80. UTF-8 music symbols such as ♯ or ♭ use bytes at or above it,
// which sends the name through unicodeToAscii.
bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Counts only after the first character, so the letter itself is never counted: "Bb" gives 1,
// "Ebb" gives 2, and an empty name gives 0.
int countAccidentals(std::string_view note, char accidental) {
    return note.empty() ? 0
                        : static_cast<int>(std::count(note.begin() + 1, note.end(), accidental));
}

// With None, letter spelling allows both a single sharp and a single flat, and the chromatic
// fallback uses the sharp names.
enum class KeyAccidentals { None, Flats, Sharps };

// The accidentals of the key of a scale on `root`. A root written with a flat or a sharp says so
// itself (E♭ and D♭ keys use flats, F♯ sharps); for a natural root the scale's own spelling
// decides (F Minor Pentatonic writes A♭ and B♭), and where that holds no accidental either, the
// root's major key does: F has a flat, the other naturals none or sharps.
KeyAccidentals keyAccidentals(std::string_view spelledRoot,
                              const std::vector<std::string>& scaleNotes) {
    // The root's own accidental is decided before any counting, so E♭ stays a flat key even if its
    // scale notes carry more sharps.
    if (countAccidentals(spelledRoot, 'b') > 0) return KeyAccidentals::Flats;
    if (countAccidentals(spelledRoot, '#') > 0) return KeyAccidentals::Sharps;
    int flats = 0;
    int sharps = 0;
    for (const std::string& note : scaleNotes) {
        flats += countAccidentals(note, 'b');
        sharps += countAccidentals(note, '#');
    }
    // The majority of accidentals in the scale's notes decides; equal counts, zero included, fall
    // through to the F check.
    if (flats != sharps) return flats > sharps ? KeyAccidentals::Flats : KeyAccidentals::Sharps;
    // Octave digits are stripped first, so "F4" also counts as F.
    if (withoutOctave(std::string(spelledRoot)) == "F") return KeyAccidentals::Flats;
    return KeyAccidentals::None;
}

// The note `offset` semitones above the root, outside the scale, in the key's accidentals. It is
// written on the letter of its step in a major key (1 b2 2 b3 3 4 #4 5 b6 6 b7 7; b5 in a flat
// key), so that A♭ lies a fourth above E♭ and C♭ above G♭. When that needs a double accidental
// or one against the key's (D♭ in a sharp key), the plain chromatic name in the key's
// accidentals stands instead.
std::string spellOutsideScale(std::string_view root, const std::vector<std::string>& scaleNotes,
                              int offset) {
    // kLetterSteps gives the number of letter steps for each semitone count: 5 gives 3 (a fourth),
    // 6 gives 3 (the ♯4), 10 gives 6 (the ♭7).
    static constexpr std::string_view kLetters = "CDEFGAB";
    static constexpr std::array<int, 7> kLetterPitches{0, 2, 4, 5, 7, 9, 11};
    static constexpr std::array<int, 12> kLetterSteps{0, 1, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6};
    // The letter and the key come from the ASCII form of the root as written; an octave digit
    // there does not disturb either.
    const std::string spelled = isAscii(root) ? std::string(root) : unicodeToAscii(root);
    const KeyAccidentals key = keyAccidentals(spelled, scaleNotes);
    // Brings any offset, negative ones too, into 0 to 11: -1 becomes 11 and 14 becomes 2.
    const int semitones = ((offset % 12) + 12) % 12;
    const int pitchClass = (pitchClassOf(normalizeNoteName(root)) + semitones) % 12;
    // A root that does not start with an upper-case letter from A to G skips letter spelling and
    // goes straight to the chromatic name.
    const auto letter = spelled.empty() ? kLetters.npos : kLetters.find(spelled.front());
    if (letter != kLetters.npos) {
        // In a flat key the tritone moves one letter further: on C, 6 semitones is F# in a sharp
        // or neutral key but Gb in a flat key.
        const int steps = kLetterSteps[static_cast<std::size_t>(semitones)] +
                          (semitones == 6 && key == KeyAccidentals::Flats ? 1 : 0);
        const auto target = (letter + static_cast<std::size_t>(steps)) % 7;
        // diff is how far the wanted pitch class lies above the target letter, folded into -5 to
        // 6. Trace: root G♭ at offset 5 gives pitch class 11 and letter C, and 11 folds to -1; in
        // a flat key that yields "Cb".
        int diff = ((pitchClass - kLetterPitches[target]) % 12 + 12) % 12;
        if (diff > 6) diff -= 12;
        const std::string name(1, kLetters[target]);
        if (diff == 0) return name;
        // A sharp is refused only in a flat key and a flat only in a sharp key; any diff other
        // than 0, 1 or -1 falls through to the chromatic name.
        if (diff == 1 && key != KeyAccidentals::Flats) return name + "#";
        if (diff == -1 && key != KeyAccidentals::Sharps) return name + "b";
    }
    // Spelling by pitch class alone. Example: root D in a sharp key at offset 1 wants pitch class
    // 3 on letter E, a diff of -1. A sharp key refuses the flat, so the sharp-side chromatic name
    // for 3 is used.
    const auto& names =
        key == KeyAccidentals::Flats ? CHROMATIC_SCALE_FLATS : CHROMATIC_SCALE_SHARPS;
    return std::string(names[static_cast<std::size_t>(pitchClass)]);
}

// The root of a chord placed `offset` semitones above the scale root: the scale's own spelling
// when the offset is a degree of the scale, otherwise spelled in the key's accidentals.
std::string placeRoot(std::string_view root, const Scale& scale,
                      const std::vector<std::string>& scaleNotes, int offset) {
    // An offset equal to a scale interval takes the spelled note at the same index. The size check
    // keeps an empty or short note list, as getScaleNotes returns on failure, from being indexed.
    for (std::size_t i = 0; i < scale.intervals.size(); ++i)
        if (scale.intervals[i] == offset && i < scaleNotes.size()) return scaleNotes[i];
    try {
        return spellOutsideScale(root, scaleNotes, offset);
    } catch (const NoteError& e) {
        // A spelling error is logged and the chord falls back to the root as given, so one bad
        // chord does not drop the others.
        logMessage(std::string("ScaleHarmony: ") + e.what());
        return std::string(root);
    }
}

// One chord per entry, in table order: the root is placed by placeRoot and the quality is copied;
// the other HarmonyChord members keep their defaults.
std::vector<HarmonyChord> placeChords(std::string_view root, const Scale& scale,
                                      const std::vector<std::string>& scaleNotes,
                                      std::span<const OffsetChord> chords) {
    std::vector<HarmonyChord> out;
    for (const OffsetChord& chord : chords)
        out.push_back(
            {placeRoot(root, scale, scaleNotes, chord.offset), std::string(chord.quality)});
    return out;
}

// Gives the parent scale and its root for a mode on this root. Returns nothing when the scale is
// not a mode or its notes do not spell to seven.
std::optional<ModeRelationInfo> relationFor(std::string_view root, std::string_view scale) {
    const ModeRelation* relation = findModeRelation(scale);
    if (!relation) return std::nullopt;
    const std::vector<std::string> notes = getScaleNotes(root, scale);
    if (notes.size() != 7) return std::nullopt;
    // The parent starts d - 1 steps below the mode's root.
    const auto position = static_cast<std::size_t>((8 - relation->degree) % 7);
    // Example: Dorian is degree 2, so on D the index is (8 - 2) % 7 = 6, the seventh note C, which
    // gives C Ionian. Degree 1 would give index 0, the root itself.
    return ModeRelationInfo{std::string(relation->parentScale), notes[position], relation->degree};
}

} // namespace

// All twelve names in fixed order, as a span over the constant array.
std::span<const std::string_view> PARENT_SCALES() {
    return kParentScales;
}

// A view of the table built on first use; it stays valid for the program's life.
std::span<const ModeRelation> MODE_RELATIONS() {
    return modeRelationTable();
}

// Linear search, first exact match. It returns nullptr for unknown names and for a parent scale,
// unless that parent appears after another parent in some category.
const ModeRelation* findModeRelation(std::string_view scale) {
    for (const ModeRelation& relation : modeRelationTable())
        if (relation.scale == scale) return &relation;
    return nullptr;
}

std::span<const DegreeChordRow> SCALE_TRIADS() {
    return kTriads;
}

std::span<const DegreeChordRow> SCALE_SEVENTH_CHORDS() {
    return kSevenths;
}

std::span<const BebopScaleHarmony> BEBOP_SCALE_HARMONY() {
    return kBebop;
}

// Builds the non-modal table if no earlier call did.
std::span<const NonModalScaleHarmony> NON_MODAL_SCALE_HARMONY() {
    return nonModalTable();
}

// Converts symbols to ASCII first, then strips octave digits, then calls respellNoteName; "E♭4"
// reaches the respelling as "Eb".
std::string normalizeNoteName(std::string_view note) {
    std::string ascii = isAscii(note) ? std::string(note) : unicodeToAscii(note);
    return respellNoteName(withoutOctave(std::move(ascii)));
}

// An unknown scale gives an empty list.
std::vector<std::string> getScaleNotes(std::string_view root, std::string_view scale) {
    const Scale* s = findScale(scale);
    if (!s) return {};
    std::vector<std::string> notes;
    try {
        // Each interval is counted from the root in octave 4, respelled by getScaleNoteEnharmonic
        // against the scale and the root as passed, and then stripped of its octave. The result
        // has one note per interval, in interval order.
        const std::string base = normalizeNoteName(root) + "4";
        for (int interval : s->intervals) {
            const std::string note = getNoteAtOffset(base, interval);
            notes.push_back(withoutOctave(getScaleNoteEnharmonic(note, root, scale)));
        }
    } catch (const NoteError& e) {
        logMessage(std::string("ScaleHarmony: ") + e.what());
        return {};
    }
    return notes;
}

// Returns triads, or with includeSevenths seventh chords, on every degree of the scale's parent,
// spelled from the parent on its own root. For D Dorian this is Ionian's row on C, with degree 2,
// D Minor Triad, flagged as the tonic.
std::vector<HarmonyChord> getScaleHarmony(std::string_view root, std::string_view scale,
                                          bool includeSevenths) {
    std::string harmonyScale(scale);
    std::string parentRoot(root);
    int tonicDegree = 1;
    // A mode swaps in its parent scale and parent root; any other scale keeps its own name and
    // root, with tonic degree 1.
    if (findModeRelation(scale)) {
        const auto relation = relationFor(root, scale);
        if (!relation) return {};
        harmonyScale = relation->parentScale;
        parentRoot = relation->parentRoot;
        tonicDegree = relation->degree;
    }
    const DegreeChordRow* row =
        findRow(includeSevenths ? SCALE_SEVENTH_CHORDS() : SCALE_TRIADS(), harmonyScale);
    // A scale with no row, neither a parent nor a mode of one, gives no harmony.
    if (!row) return {};
    const std::vector<std::string> notes = getScaleNotes(parentRoot, harmonyScale);
    // A spelling failure, or a note count that differs from the row, gives no harmony rather than
    // a partial one.
    if (notes.size() != row->chords.size()) return {};
    std::vector<HarmonyChord> chords;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const int degree = static_cast<int>(i) + 1;
        // Degree numbers count from the parent's root, so a mode's tonic can be any degree from 2
        // to 7.
        chords.push_back({notes[i], std::string(row->chords[i]), degree, degree == tonicDegree});
    }
    return chords;
}

// The three checks run in this order and the first hit returns, so a scale found in more than one
// table gets the earliest context. A scale outside the catalogue, or in none of the three groups,
// gives nothing.
std::optional<HarmonicContext> getScaleHarmonicContext(std::string_view root,
                                                       std::string_view scale) {
    const Scale* s = findScale(scale);
    if (!s) return std::nullopt;

    // Seven intervals are required as well as a parent or mode name; such a scale with another
    // count falls through to the later tables. The modal context always uses triads, and
    // modeRelation stays empty when relationFor finds nothing, as for a parent not listed as
    // another parent's mode.
    if (s->intervals.size() == 7 && (isParentScale(scale) || findModeRelation(scale))) {
        HarmonicContext context;
        context.type = "7-note-modal";
        context.harmony = getScaleHarmony(root, scale, false);
        context.modeRelation = relationFor(root, scale);
        context.showToggles = true;
        return context;
    }

    for (const BebopScaleHarmony& entry : kBebop) {
        if (entry.scale != scale) continue;
        HarmonicContext context;
        context.type = "orvane-bebop";
        context.similarTwin = std::string(entry.similarTwin);
        // The twin's harmony is built on the same root, but the poly-chords are placed against the
        // bebop scale's own intervals and notes.
        context.inheritedHarmony = getScaleHarmony(root, entry.similarTwin, false);
        context.polyChords = placeChords(root, *s, getScaleNotes(root, scale), entry.polyChords);
        context.showToggles = true;
        return context;
    }

    for (const NonModalScaleHarmony& entry : nonModalTable()) {
        if (entry.scale != scale) continue;
        const std::vector<std::string> notes = getScaleNotes(root, scale);
        HarmonicContext context;
        context.type = "non-modal";
        // The scale chord takes the root exactly as passed, without normalising it, while
        // poly-chord and cadence roots come from placeRoot.
        context.scaleChord = HarmonyChord{std::string(root), std::string(entry.scaleChord)};
        context.polyChords = placeChords(root, *s, notes, entry.polyChords);
        if (entry.cadenceChords)
            context.cadenceChords = placeChords(root, *s, notes, *entry.cadenceChords);
        context.showToggles = false;
        return context;
    }
    return std::nullopt;
}

// Joins root, one space and quality: ("C", "Minor 7") gives "C Minor 7", the form that
// createSimpleChordVoicing splits again.
std::string formatHarmonyChordName(std::string_view root, std::string_view quality) {
    std::string name(root);
    name += ' ';
    name += quality;
    return name;
}

// Turns a chord name into the notes of its type from octave 3. When the name has spaces, the first
// word is the root and the rest, rejoined with single spaces, is the type: "Eb Minor 7" gives Eb
// and "Minor 7".
std::vector<std::string> createSimpleChordVoicing(std::string_view chordName) {
    std::istringstream words{std::string(chordName)};
    std::vector<std::string> parts;
    for (std::string word; words >> word;)
        parts.push_back(word);
    // A blank or whitespace-only name gives no notes.
    if (parts.empty()) return {};

    std::string root;
    std::string type;
    if (parts.size() > 1) {
        root = parts.front();
        for (std::size_t i = 1; i < parts.size(); ++i) {
            if (i > 1) type += ' ';
            type += parts[i];
        }
    } else {
        // A compact name: the letter, an accidental when one follows, then the type.
        const std::string& compact = parts.front();
        std::size_t rootLength = 1;
        const std::string_view rest = std::string_view(compact).substr(1);
        // An ASCII # or b after the letter makes a two-character root: "Bb" gives root "Bb" and an
        // empty type.
        if (rest.starts_with('#') || rest.starts_with('b'))
            rootLength = 2;
        else if (rest.starts_with(music_symbol::SHARP) || rest.starts_with(music_symbol::FLAT))
            rootLength = 1 + music_symbol::SHARP.size();
        root = compact.substr(0, rootLength);
        type = compact.substr(rootLength);
    }
    // An empty or unknown type becomes Major Triad, so "Bb" or a misspelled type still voices a
    // major triad instead of failing.
    if (type.empty() || !findChordType(type)) type = "Major Triad";

    const ChordType* chord = findChordType(type);
    std::vector<std::string> notes;
    try {
        // Unlike getScaleNotes, these notes keep their octave. A NoteError is logged with the
        // chord name and gives an empty voicing.
        const std::string base = normalizeNoteName(root) + "3";
        for (int interval : chord->intervals)
            notes.push_back(getNoteAtOffset(base, interval));
    } catch (const NoteError& e) {
        logMessage("ScaleHarmony: no notes for chord \"" + std::string(chordName) +
                   "\": " + e.what());
        return {};
    }
    return notes;
}

// position is zero-based: 0 gives "I" or "1"; anything outside 0 to 6 gives empty text.
std::string getDegreeLabel(int position, std::string_view quality, bool roman) {
    static constexpr std::array<std::string_view, 7> kNumerals{"I", "II", "III", "IV",
                                                               "V", "VI", "VII"};
    if (position < 0 || position >= 7) return {};
    std::string lower(quality);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // A quality counts as minor only when it lacks "major": "Minor Major 7" is not minor and,
    // lacking the other words, stays upper-case. "Minor 7b5" counts as minor, so it shows as "ii"
    // without the diminished sign.
    const bool minor =
        lower.find("minor") != std::string::npos && lower.find("major") == std::string::npos;
    const bool diminished = !minor && lower.find("diminished") != std::string::npos;
    const bool augmented = !minor && !diminished && lower.find("augmented") != std::string::npos;

    std::string label = roman ? std::string(kNumerals[static_cast<std::size_t>(position)])
                              : std::to_string(position + 1);
    // Roman numerals go lower-case for minor and diminished; arabic labels mark minor with "m"
    // instead. Position 1 with "Minor 7" gives "ii" or "2m".
    if (roman && (minor || diminished))
        std::transform(label.begin(), label.end(), label.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!roman && minor) label += "m";
    // The diminished and augmented signs are added in both styles: position 6 with "Diminished
    // Triad" gives "vii" or "7", followed by the diminished sign.
    if (diminished) label += music_symbol::DIMINISHED;
    if (augmented) label += music_symbol::AUGMENTED;
    return label;
}

// Only 1, 2 and 3 get st, nd and rd; every other number gets th.
std::string ordinalSuffix(int number) {
    switch (number) {
    case 1:
        return "st";
    case 2:
        return "nd";
    case 3:
        return "rd";
    default:
        return "th";
    }
}

// Example: parent Ionian, root C, degree 2 gives "Relative to: C Ionian (2nd mode)".
std::string modeRelationLine(const ModeRelationInfo& relation) {
    return "Relative to: " + relation.parentRoot + " " + relation.parentScale + " (" +
           std::to_string(relation.degree) + ordinalSuffix(relation.degree) + " mode)";
}

} // namespace quendel
