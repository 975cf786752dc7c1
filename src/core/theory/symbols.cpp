/*
 * Converts music text between ASCII accidentals ('#', 'b', 'n') and the display symbols of
 * music_symbol, and builds interval and note labels for display. The converters are chains of
 * whole-text replacements whose order decides the result; ensureAscii and ensureUnicode run them
 * only when a quick scan finds something to convert. The label functions combine
 * getChordIntervalName and getEnharmonicSpelling with the ordinal tables here.
 */
#include "core/theory/symbols.h"

#include "core/theory/notes.h"
#include "core/theory/spelling.h"

#include <array>
#include <exception>
#include <utility>

namespace quendel {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isNoteLetter(char c) {
    return c >= 'A' && c <= 'G';
}

int mod12(int v) {
    return ((v % 12) + 12) % 12;
}

// Copies the text between hits and the replacement in their place, scanning on after each hit, so
// inserted text is never matched again.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (true) {
        const auto hit = text.find(from, pos);
        if (hit == std::string_view::npos) break;
        out.append(text.substr(pos, hit - pos));
        out.append(to);
        pos = hit + from.size();
    }
    out.append(text.substr(pos));
    return out;
}

// Replaces every `letter` for which `when(text, index)` holds.
template <typename Predicate>
std::string replaceChar(std::string_view text, char letter, std::string_view to, Predicate when) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == letter && when(text, i))
            out.append(to);
        else
            out += text[i];
    }
    return out;
}

bool followedByDigit(std::string_view text, std::size_t i) {
    return i + 1 < text.size() && isDigit(text[i + 1]);
}

bool precededByDigit(std::string_view text, std::size_t i) {
    return i > 0 && isDigit(text[i - 1]);
}

bool precededByNoteLetter(std::string_view text, std::size_t i) {
    return i > 0 && isNoteLetter(text[i - 1]);
}

// Note names inside a scale list: a letter A-G, any 'b' or '#', then optional digits.
bool isListedNoteName(std::string_view part) {
    if (part.empty() || !isNoteLetter(part[0])) return false;
    std::size_t i = 1;
    while (i < part.size() && (part[i] == 'b' || part[i] == '#'))
        ++i;
    while (i < part.size() && isDigit(part[i]))
        ++i;
    return i == part.size();
}

bool isListSeparator(char c) {
    return c == '-' || c == ',' || c == '/' || c == ' ' || c == '\t' || c == '\n' || c == '\r' ||
           c == '\f' || c == '\v';
}

// Chord-context interval names and their ordinal labels.
constexpr std::array<std::pair<std::string_view, std::string_view>, 22> CHORD_ORDINALS{{
    {"R", "R"},     {"b9", "b9th"},   {"m2", "b2nd"},   {"M2", "2nd"},  {"9", "9th"},
    {"#9", "#9th"}, {"m3", "b3rd"},   {"M3", "3rd"},    {"P4", "4th"},  {"11", "11th"},
    {"#4", "#4th"}, {"#11", "#11th"}, {"b5", "b5th"},   {"P5", "5th"},  {"b13", "b13th"},
    {"b6", "b6th"}, {"#5", "#5th"},   {"bb7", "bb7th"}, {"13", "13th"}, {"6", "6th"},
    {"m7", "b7th"}, {"M7", "7th"},
}};

constexpr std::array<std::pair<std::string_view, std::string_view>, 25> SCALE_DEGREE_LABELS{{
    {"R", "R"},       {"b2", "b2nd"}, {"m2", "b2nd"}, {"bb3", "bb3rd"}, {"M2", "2nd"},
    {"#2", "#2nd"},   {"b3", "b3rd"}, {"m3", "b3rd"}, {"b4", "b4th"},   {"M3", "3rd"},
    {"#3", "#3rd"},   {"P4", "4th"},  {"#4", "#4th"}, {"b5", "b5th"},   {"bb6", "bb6th"},
    {"P5", "5th"},    {"b6", "b6th"}, {"m6", "b6th"}, {"#5", "#5th"},   {"M6", "6th"},
    {"bb7", "bb7th"}, {"#6", "#6th"}, {"b7", "b7th"}, {"m7", "b7th"},   {"M7", "7th"},
}};

// Linear search; an empty view means the key is not listed.
template <std::size_t N>
std::string_view lookup(const std::array<std::pair<std::string_view, std::string_view>, N>& table,
                        std::string_view key) {
    for (const auto& [from, to] : table)
        if (from == key) return to;
    return {};
}

} // namespace

std::string asciiToUnicode(std::string_view text) {
    using namespace music_symbol;
    const std::string doubleSharps = std::string(DOUBLE_SHARP) + std::string(DOUBLE_SHARP);
    const std::string doubleFlats = std::string(DOUBLE_FLAT) + std::string(DOUBLE_FLAT);
    // Longest runs go first so each run is taken whole: 'F###' becomes one triple sharp, not a
    // double and a single, and four become two doubles.
    std::string out = replaceAll(text, "####", doubleSharps);
    out = replaceAll(out, "bbbb", doubleFlats);
    out = replaceAll(out, "###", TRIPLE_SHARP);
    out = replaceAll(out, "bbb", TRIPLE_FLAT);
    out = replaceAll(out, "##", DOUBLE_SHARP);
    out = replaceAll(out, "bb", DOUBLE_FLAT);
    out = replaceAll(out, "#", SHARP);
    // A lone 'b' is a flat only after a note letter, before a digit or after a digit, as in 'Bb',
    // 'b9' or '7b5', so a 'b' inside a word such as 'sub' stays.
    out = replaceChar(out, 'b', FLAT, precededByNoteLetter);
    out = replaceChar(out, 'b', FLAT, followedByDigit);
    out = replaceChar(out, 'b', FLAT, precededByDigit);
    // 'n' becomes a natural sign only before a digit.
    out = replaceChar(out, 'n', NATURAL, followedByDigit);
    return out;
}

std::string unicodeToAscii(std::string_view text) {
    using namespace music_symbol;
    // Triple and double symbols are replaced before the single ones, mirroring asciiToUnicode.
    std::string out = replaceAll(text, TRIPLE_SHARP, "###");
    out = replaceAll(out, TRIPLE_FLAT, "bbb");
    out = replaceAll(out, DOUBLE_SHARP, "##");
    out = replaceAll(out, DOUBLE_FLAT, "bb");
    out = replaceAll(out, SHARP, "#");
    out = replaceAll(out, FLAT, "b");
    // A natural sign becomes 'n' only before a digit.
    {
        std::string step;
        std::size_t pos = 0;
        // Rebuilds the text piece by piece; a natural sign not followed by a digit stays a symbol.
        while (true) {
            const auto hit = out.find(NATURAL, pos);
            if (hit == std::string::npos) break;
            step.append(out, pos, hit - pos);
            const auto after = hit + NATURAL.size();
            if (after < out.size() && isDigit(out[after]))
                step += 'n';
            else
                step.append(NATURAL);
            pos = after;
        }
        step.append(out, pos);
        out = std::move(step);
    }
    out = replaceAll(out, HALF_DIMINISHED, "m7b5");
    out = replaceAll(out, DIMINISHED, "dim");
    out = replaceAll(out, AUGMENTED, "aug");
    out = replaceAll(out, MAJOR_SEVENTH, "maj7");
    out = replaceAll(out, MINOR, "m");
    return out;
}

std::string scaleNotesToUnicode(std::string_view text) {
    std::string out;
    std::size_t start = 0;
    // Emits the piece from `start` up to `end`, converted only when the whole piece is a note
    // name; separators are copied between pieces, so 'C-Eb-G' keeps its dashes.
    const auto flush = [&](std::size_t end) {
        const auto part = text.substr(start, end - start);
        out += isListedNoteName(part) ? noteNameToUnicode(part) : std::string(part);
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isListSeparator(text[i])) {
            flush(i);
            out += text[i];
            start = i + 1;
        }
    }
    flush(text.size());
    return out;
}

bool hasUnicodeSymbols(std::string_view text) {
    using namespace music_symbol;
    // Besides the three single signs, the two code points written out here are checked too.
    for (std::string_view symbol :
         {SHARP, FLAT, NATURAL, std::string_view("\U0001D12A"), std::string_view("\U0001D12B")})
        if (text.find(symbol) != std::string_view::npos) return true;
    return false;
}

bool hasAsciiSymbols(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Any 'b' counts, even in plain words, so ensureUnicode may call asciiToUnicode, whose
        // context rules then leave such letters alone.
        if (text[i] == '#' || text[i] == 'b') return true;
        if (text[i] == 'n' && followedByDigit(text, i)) return true;
    }
    return false;
}

std::string ensureAscii(std::string_view text) {
    return hasUnicodeSymbols(text) ? unicodeToAscii(text) : std::string(text);
}

std::string ensureUnicode(std::string_view text) {
    return hasAsciiSymbols(text) ? asciiToUnicode(text) : std::string(text);
}

std::string getIntervalSymbol(int semitones, std::string_view chordName) {
    const std::string name = getChordIntervalName(semitones, chordName);
    // Names missing from the ordinal table pass on unchanged: offset 3 in 'C7#9' gives '#9', then
    // '#9th', then intervalToUnicode's form.
    const auto label = lookup(CHORD_ORDINALS, name);
    return intervalToUnicode(label.empty() ? std::string_view(name) : label);
}

std::string getScaleDegreeSymbol(std::string_view intervalName) {
    const auto label = lookup(SCALE_DEGREE_LABELS, intervalName);
    return std::string(label.empty() ? intervalName : label);
}

std::vector<std::string> convertScaleIntervalsForDisplay(const std::vector<std::string>& names,
                                                         std::string_view displayMode) {
    std::vector<std::string> out;
    // Any other display mode gives an empty list.
    if (displayMode != "intervals" && displayMode != "symbols") return out;
    out.reserve(names.size());
    for (const auto& name : names)
        out.push_back(displayMode == "intervals" ? intervalToUnicode(name)
                                                 : getScaleDegreeSymbol(name));
    return out;
}

std::optional<NoteDisplay> calculateNoteDisplay(const std::optional<std::string>& finalNote,
                                                std::string_view chordName, std::string_view mode) {
    if (mode == "none" || !finalNote) return std::nullopt;
    // The chord root is the text before the first space ('Eb Minor' gives 'Eb'), or C when the
    // name is empty or starts with a space.
    std::string_view root = chordName.substr(0, chordName.find(' '));
    if (root.empty()) root = "C";
    NoteDisplay display;
    try {
        // Both notes are measured and the difference reduced to 0..11: Eb4 is 51 and Gb4 is 54, so
        // the offset is 3.
        display.normalizedSemitones =
            mod12(getSemitonesBetween(std::string(root) + "4", *finalNote));
    } catch (const std::exception&) {
        return std::nullopt; // no readable root or note: no label
    }
    // Continuing the example, the Eb table spells offset 3 as Gb; the interval text stays empty
    // unless the mode asks for one.
    display.noteText = getEnharmonicSpelling(root, display.normalizedSemitones, "chord", chordName);
    if (mode == "note-interval")
        display.intervalText = getChordIntervalName(display.normalizedSemitones, chordName);
    else if (mode == "note-symbol")
        display.intervalText = getIntervalSymbol(display.normalizedSemitones, chordName);
    return display;
}

} // namespace quendel
