/*
 * Spells the note a given number of semitones above a root so that its letter fits the interval,
 * e.g. the minor third over C as Eb but the #9 as D#. ENHARMONIC_TABLES precomputes, for each
 * listed root spelling, a default and an alternative spelling per offset from degreeChoices;
 * getEnharmonicSpelling picks between them by the interval name a chord or scale name gives the
 * offset, and falls back to plain chromatic names for other roots. getScaleNoteEnharmonic wraps
 * this for notes with octaves.
 */
#include "core/theory/spelling.h"

#include "core/theory/catalogue.h"
#include "core/theory/notes.h"
#include "core/util/log.h"
#include "core/util/text.h"

#include <cctype>
#include <exception>

namespace quendel {
namespace {

constexpr std::string_view LETTERS = "CDEFGAB";
constexpr std::array<int, 7> LETTER_PITCHES{0, 2, 4, 5, 7, 9, 11};

int mod12(int v) {
    return ((v % 12) + 12) % 12;
}

int letterPosition(char letter) {
    const auto pos = LETTERS.find(letter);
    return pos == std::string_view::npos ? -1 : static_cast<int>(pos);
}

// Degree choices per offset: the default degree, the alternative (0 when none) and the interval
// names that select it.
struct DegreeChoice {
    int defaultDegree;
    int alternativeDegree;
    std::array<std::string_view, 3> alternativeNames; // unused places stay empty
};

// Indexed by semitone offset; degrees are 1-based letter steps from the root: offset 3 defaults to
// degree 3 (Eb over C) and switches to degree 2 (D#) for '#2' or '#9'.
const std::array<DegreeChoice, 12>& degreeChoices() {
    static const std::array<DegreeChoice, 12> choices{{
        {1, 0, {}},
        {2, 0, {}},
        {2, 3, {"bb3"}},
        {3, 2, {"#2", "#9"}},
        {3, 4, {"b4"}},
        {4, 3, {"#3"}},
        {5, 4, {"#4", "#11"}},
        {5, 6, {"bb6", "bb13"}},
        {5, 6, {"b6", "m6", "b13"}},
        {7, 6, {"M6", "6", "13"}},
        {7, 6, {"#6"}},
        {7, 0, {}},
    }};
    return choices;
}

// Letter plus net accidentals; false when the text does not start with a note letter.
bool rootPitchClass(std::string_view root, int& pitchClass) {
    if (root.empty() || letterPosition(root[0]) < 0) return false;
    int pc = LETTER_PITCHES[static_cast<std::size_t>(letterPosition(root[0]))];
    // Each '#' or '♯' adds one, each 'b' or '♭' subtracts one, the double symbols two; any other
    // character fails.
    for (std::size_t i = 1; i < root.size();) {
        const auto rest = root.substr(i);
        if (rest[0] == '#') {
            ++pc, ++i;
        } else if (rest[0] == 'b') {
            --pc, ++i;
        } else if (rest.starts_with("♯")) {
            ++pc, i += std::string_view("♯").size();
        } else if (rest.starts_with("♭")) {
            --pc, i += std::string_view("♭").size();
        } else if (rest.starts_with("𝄪")) {
            pc += 2, i += std::string_view("𝄪").size();
        } else if (rest.starts_with("𝄫")) {
            pc -= 2, i += std::string_view("𝄫").size();
        } else {
            return false;
        }
    }
    pitchClass = mod12(pc);
    return true;
}

// The note of pitch class `wanted` written on the letter `degree - 1` steps above the root's.
std::string spellOnDegree(char rootLetter, int degree, int wanted) {
    // Counts letters from the root, wrapping after B, then adds accidentals for the remaining
    // distance, taken in -5..6: root C, degree 2, wanted 3 gives D with one sharp, 'D#'.
    const int position = (letterPosition(rootLetter) + degree - 1) % 7;
    int diff = mod12(wanted - LETTER_PITCHES[static_cast<std::size_t>(position)]);
    if (diff > 6) diff -= 12;
    std::string out(1, LETTERS[static_cast<std::size_t>(position)]);
    out.append(static_cast<std::size_t>(diff > 0 ? diff : -diff), diff > 0 ? '#' : 'b');
    return out;
}

EnharmonicTable buildTable(std::string_view root) {
    EnharmonicTable table{root, {}};
    int pc = 0;
    // The roots passed from ENHARMONIC_TABLES all parse, so pc is the root's pitch class; offsets
    // are added unreduced and spellOnDegree reduces them.
    rootPitchClass(root, pc);
    for (int offset = 0; offset < 12; ++offset) {
        const auto& choice = degreeChoices()[static_cast<std::size_t>(offset)];
        auto& entry = table.entries[static_cast<std::size_t>(offset)];
        // Root B##, pitch class 1: offset 0 on degree 1 gives B with two sharps, keeping the
        // root's own letter.
        entry.name = spellOnDegree(root[0], choice.defaultDegree, pc + offset);
        if (choice.alternativeDegree != 0)
            entry.alternative = spellOnDegree(root[0], choice.alternativeDegree, pc + offset);
    }
    return table;
}

// The interval name that the chord name gives the three ambiguous offsets; empty elsewhere.
std::string_view chordIntervalName(int offset, std::string_view chordName) {
    // Only the tritone, minor sixth and major sixth have chord keywords; at other offsets the name
    // is empty and the default spelling stands.
    const std::string name = toLowerAscii(chordName);
    switch (offset) {
    case 6:
        if (contains(name, "lydian") || contains(name, "sus#4")) return "#4";
        if (contains(name, "#11")) return "#11";
        return "b5";
    case 8:
        if (contains(name, "b13")) return "b13";
        if (contains(name, "b6")) return "b6";
        return "#5";
    case 9:
        if (contains(name, "diminished 7") || contains(name, "°")) return "bb7";
        if (contains(name, "13")) return "13";
        return "6";
    default:
        return {};
    }
}

// The scale's own name for the degree at `offset`; empty when the offset is not in the scale.
std::string_view scaleIntervalName(int offset, std::string_view scaleName) {
    const Scale* scale = findScale(scaleName);
    if (!scale) return {};
    for (std::size_t i = 0; i < scale->intervals.size(); ++i)
        if (scale->intervals[i] == offset)
            return i < scale->degreeNames.size() ? scale->degreeNames[i] : std::string_view{};
    return {};
}

std::string_view trailingDigits(std::string_view note) {
    std::size_t i = note.size();
    while (i > 0 && note[i - 1] >= '0' && note[i - 1] <= '9')
        --i;
    return note.substr(i);
}

} // namespace

std::span<const EnharmonicTable> ENHARMONIC_TABLES() {
    static const auto tables = [] {
        // Built once on first call; each table's root views one of these literals, whose static
        // storage keeps the views valid.
        constexpr std::array<std::string_view, 34> roots{
            "C",  "B#",  "Dbb", "C#",  "B##", "Db",  "D",  "C##", "Ebb", "D#", "Eb",  "Fbb",
            "E",  "D##", "Fb",  "F",   "E#",  "Gbb", "F#", "E##", "Gb",  "G",  "F##", "Abb",
            "G#", "Ab",  "A",   "G##", "Bbb", "A#",  "Bb", "B",   "A##", "Cb"};
        std::array<EnharmonicTable, 34> out;
        for (std::size_t i = 0; i < roots.size(); ++i)
            out[i] = buildTable(roots[i]);
        return out;
    }();
    return tables;
}

const EnharmonicTable* findEnharmonicTable(std::string_view root) {
    for (const auto& table : ENHARMONIC_TABLES())
        if (table.root == root) return &table;
    return nullptr;
}

bool selectsAlternativeSpelling(int semitoneOffset, std::string_view intervalName) {
    // An empty name, as at offsets without a keyword, never selects the alternative.
    if (intervalName.empty()) return false;
    for (auto name :
         degreeChoices()[static_cast<std::size_t>(mod12(semitoneOffset))].alternativeNames)
        if (name == intervalName) return true;
    return false;
}

std::string getEnharmonicSpelling(std::string_view rootNote, int semitoneOffset,
                                  std::string_view context, std::string_view chordName,
                                  std::string_view scaleName) {
    const int offset = mod12(semitoneOffset);

    // Root C in chord 'C7b13' at offset 8: the keyword gives 'b13', which selects degree 6, so the
    // answer is Ab; without a keyword the name is '#5' and the default G# stands.
    if (const EnharmonicTable* table = findEnharmonicTable(rootNote)) {
        std::string_view intervalName;
        if (context == "chord" && !chordName.empty())
            intervalName = chordIntervalName(offset, chordName);
        else if (context == "scale" && !scaleName.empty())
            intervalName = scaleIntervalName(offset, scaleName);
        const auto& entry = table->entries[static_cast<std::size_t>(offset)];
        return selectsAlternativeSpelling(offset, intervalName) ? entry.alternative : entry.name;
    }

    // No table: the plain chromatic name of the root's pitch class plus the offset.
    const bool useFlats = contains(rootNote, "b") || contains(rootNote, "♭");
    int rootPc = 0;
    rootPitchClass(rootNote, rootPc);
    const auto& names = useFlats ? CHROMATIC_SCALE_FLATS : CHROMATIC_SCALE_SHARPS;
    std::string result(names[static_cast<std::size_t>(mod12(rootPc + offset))]);
    logMessage("EnharmonicSpelling: no table for root " + std::string(rootNote) + ", using " +
               (useFlats ? "flat" : "sharp") + " names: " + result);
    return result;
}

std::string getScaleNoteEnharmonic(std::string_view note, std::string_view root,
                                   std::string_view scaleName) {
    try {
        // The root gets octave 4 and the note keeps its own, so the difference is reduced to
        // 0..11; a note without octave is read as octave 4.
        const int semitones = mod12(getSemitonesBetween(std::string(root) + "4", note));
        std::string spelled = getEnharmonicSpelling(root, semitones, "scale", "", scaleName);
        const auto digits = trailingDigits(note);
        // The octave digits are copied from the input note; none gives '4'.
        spelled += digits.empty() ? std::string_view("4") : digits;
        return spelled;
    } catch (const std::exception& error) {
        logMessage(std::string("Error in getScaleNoteEnharmonic: ") + error.what());
    }
    // After a logged failure the note is answered in sharp spelling, or as given when that throws
    // too.
    try {
        return normalizeNote(note);
    } catch (const std::exception&) {
        return std::string(note);
    }
}

} // namespace quendel
