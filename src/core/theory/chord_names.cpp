/*
 * Turns catalogue chord-type names into short suffixes in two styles and joins them to a root.
 * buildTable runs tableSuffix with one of two prefix tables over every catalogue type except
 * FALLBACK_TYPES, and caches the result in a map built on first use. conventionalSuffix and
 * symbolSuffix look a type up in its map and fall back to word-replacement rules when it is
 * absent, so any type text yields some suffix. The public converters split a text into root and
 * type, fetch the suffix and pass both to joinShortName, which brackets suffixes that begin with
 * an accidental.
 */
#include "core/theory/chord_names.h"

#include "core/theory/catalogue.h"
#include "core/theory/symbols.h"
#include "core/util/log.h"

#include <array>
#include <cctype>
#include <utility>
#include <vector>

namespace quendel {
namespace {

using Prefixes = std::array<std::pair<std::string_view, std::string_view>, 20>;

// Searched top to bottom, and only the first matching prefix is replaced, so a longer prefix must
// come before its shorter head. 'Major 7' gives 'maj7', but if 'Major' came first it would match
// and leave '7'. 'Minor 7b5' passes every longer Minor entry and takes 'Minor', which gives 'm
// 7b5' and then 'm7b5' once the blanks go.
constexpr Prefixes CONVENTIONAL_PREFIXES{{
    {"Minor Major 7", "m(maj7)"},
    {"Minor Major 9", "m(maj9)"},
    {"Minor Major 11", "m(maj11)"},
    {"Minor Major b9", "m(maj7)b9"},
    {"Major 7", "maj7"},
    {"Major 9", "maj9"},
    {"Major 11", "maj11"},
    {"Major 13", "maj13"},
    {"Major b9", "maj7b9"},
    {"Major #9", "maj7#9"},
    {"Major #11", "maj7#11"},
    {"Major", ""},
    {"Minor b9", "m7b9"},
    {"Minor #11", "m7#11"},
    {"Minor", "m"},
    {"Diminished b9", "dim7b9"},
    {"Diminished #9", "dim7#9"},
    {"Diminished", "dim"},
    {"Augmented", "aug"},
    {"Quartal", "quartal"},
}};

// Same first-match rule as the conventional table. 'Major ' with its trailing blank catches
// extended major types only after the 7, 6 and b5 entries have failed, while a bare 'Major' (a
// triad once ' Triad' is dropped) takes the empty suffix.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> SYMBOL_PREFIXES{{
    {"Minor Major 7", "\u2212\u0394"},
    {"Minor Major 9", "\u2212\u03949"},
    {"Minor Major 11", "\u2212\u039411"},
    {"Minor Major b9", "\u2212\u0394b9"},
    {"Major 7", "\u0394"},
    {"Major 6", "6"},
    {"Major b5", "b5"},
    {"Major ", "\u0394"},
    {"Major", ""},
    {"Minor 7b5", "\u00F87"},
    {"Minor", "\u2212"},
    {"Diminished", "\u00B0"},
    {"Augmented", "+"},
    {"Quartal", "quartal"},
}};

// Chord types that the tables leave to the fallback rules.
constexpr std::array<std::string_view, 42> FALLBACK_TYPES{"Minor Major 7 (no 5)",
                                                          "Major 6 (no 5)",
                                                          "Minor 6 (no 5)",
                                                          "Major 7 sus 4 (no 5)",
                                                          "7 sus 4 (no 5)",
                                                          "6 sus4 (no 5)",
                                                          "6 sus2 (no 5)",
                                                          "6 sus#4 (no 5)",
                                                          "6 susb2 (no 5)",
                                                          "Major b6",
                                                          "Minor b6",
                                                          "Major b6 b5",
                                                          "Diminished b6",
                                                          "b6 sus4",
                                                          "b6 sus2",
                                                          "b6 susb2",
                                                          "b6 sus#4",
                                                          "7 add #9 (no 5)",
                                                          "Major b13",
                                                          "Minor b13",
                                                          "b13",
                                                          "Major b13b9",
                                                          "Major b13#9",
                                                          "Minor b13b9",
                                                          "b13b9",
                                                          "b13#9",
                                                          "Major b13b5",
                                                          "Minor b13b5",
                                                          "b13b5",
                                                          "Major b13b9b5",
                                                          "Major b13#9b5",
                                                          "Minor b13b9b5",
                                                          "b13b9b5",
                                                          "b13#9b5",
                                                          "Major b13#11",
                                                          "Minor b13#11",
                                                          "b13#11",
                                                          "Major b13#11b9",
                                                          "Major b13#11#9",
                                                          "Minor b13#11b9",
                                                          "b13#11b9",
                                                          "b13#11#9"};

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    std::size_t pos = 0;
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // is not scanned again.
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
    return text;
}

// The cast to unsigned char keeps isspace defined for bytes above 127, such as those of UTF-8
// signs.
std::string removeBlanks(std::string_view text) {
    std::string out;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) out += c;
    return out;
}

// The table rule: drop " Triad", replace the first matching prefix, drop the blanks.
template <typename Table>
std::string tableSuffix(std::string_view chordType, const Table& prefixes) {
    // ' Triad' goes before matching, so a type such as 'Major Triad' reduces to 'Major' and takes
    // the bare-quality entry.
    std::string name = replaceAll(std::string(chordType), " Triad", "");
    for (const auto& [prefix, replacement] : prefixes) {
        if (name.starts_with(prefix)) {
            name = std::string(replacement) + name.substr(prefix.size());
            break;
        }
    }
    return removeBlanks(name);
}

// Every catalogue type not named in FALLBACK_TYPES gets an entry, and emplace keeps the first
// entry when two types share a name. The 42 names are scanned linearly for each type, which
// happens once per table.
ChordSuffixTable buildTable(bool symbols) {
    ChordSuffixTable table;
    for (const auto& chord : CHORD_TYPES()) {
        bool fallback = false;
        for (auto name : FALLBACK_TYPES)
            fallback = fallback || name == chord.name;
        if (fallback) continue;
        table.emplace(std::string(chord.name),
                      symbols ? tableSuffix(chord.name, SYMBOL_PREFIXES)
                              : tableSuffix(chord.name, CONVENTIONAL_PREFIXES));
    }
    return table;
}

// Rule for types absent from the conventional table: quality words are shortened, blanks removed,
// then 'Triad' removed. Example: 'Major b6 b5' gives 'maj b6 b5' and then 'majb6b5'; '7 sus 4 (no
// 5)' gives '7sus4(no5)'.
std::string conventionalFallback(std::string_view chordType) {
    std::string name(chordType);
    name = replaceAll(name, "Major", "maj");
    name = replaceAll(name, "Minor", "m");
    name = replaceAll(name, "Diminished", "dim");
    name = replaceAll(name, "Augmented", "aug");
    name = removeBlanks(name);
    return replaceAll(name, "Triad", "");
}

// Rule for types absent from the symbol table. The replacements run in order over the whole text,
// 'maj7' before 'maj' and 'dim7' before 'dim', so the longer abbreviation becomes one sign. Blanks
// are not removed here, so 'Minor b13' keeps the blank after its sign.
std::string symbolFallback(std::string_view chordType) {
    std::string name(chordType);
    for (const auto& [from, to] : std::array<std::pair<std::string_view, std::string_view>, 11>{{
             {"Major", "\u0394"},
             {"Minor", "\u2212"},
             {"Diminished", "\u00B0"},
             {"Augmented", "+"},
             {"maj7", "\u0394"},
             {"maj", "\u0394"},
             {"m7b5", "\u00F87"},
             {"dim7", "\u00B07"},
             {"dim", "\u00B0"},
             {"aug", "+"},
             {"Triad", ""},
         }})
        name = replaceAll(name, from, to);
    return name;
}

// Root (a letter A-G and at most one accidental) and type of a chord-name text; false when the
// text does not start with a note letter.
bool splitChordText(std::string_view text, ChordInSlot& chord) {
    // Only a capital A to G starts a root; empty or lowercase text is rejected, and the callers
    // return it unchanged.
    if (text.empty() || text[0] < 'A' || text[0] > 'G') return false;
    std::size_t rootLength = 1;
    // A 'b' after the letter is always read as a flat, so 'Bb13' splits into 'Bb' and '13'.
    if (text.size() > 1 && (text[1] == '#' || text[1] == 'b')) rootLength = 2;
    chord.root = std::string(text.substr(0, rootLength));
    auto rest = text.substr(rootLength);
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front())))
        rest.remove_prefix(1);
    chord.type = std::string(rest);
    return true;
}

// A suffix that starts with an accidental ('b5', 'b13', '#9', or their symbols) would read as
// part of the root ('Cb5' as C flat, 'Bb13' as B flat): such a suffix is set in parentheses.
bool startsWithAccidental(std::string_view suffix) {
    // The sign constants are checked too, because formatChordName brackets its suffix after
    // converting it to symbols.
    return suffix.starts_with('b') || suffix.starts_with('#') ||
           suffix.starts_with(music_symbol::FLAT) || suffix.starts_with(music_symbol::SHARP);
}

std::string joinShortName(std::string_view root, std::string_view suffix) {
    std::string name(root);
    // Example: root 'C' with suffix 'b5' gives 'C(b5)'; with suffix 'maj7' it gives 'Cmaj7'.
    if (startsWithAccidental(suffix)) {
        name += '(';
        name += suffix;
        name += ')';
    } else {
        name += suffix;
    }
    return name;
}

} // namespace

const ChordSuffixTable& CONVENTIONAL_CHORD_NAMES() {
    // Built on the first call and shared by every later call.
    static const ChordSuffixTable table = buildTable(false);
    return table;
}

const ChordSuffixTable& CHORD_SYMBOL_MAP() {
    static const ChordSuffixTable table = buildTable(true);
    return table;
}

std::string conventionalSuffix(std::string_view chordType) {
    const auto& table = CONVENTIONAL_CHORD_NAMES();
    // The transparent comparator std::less<> lets the string_view be looked up without building a
    // std::string.
    const auto it = table.find(chordType);
    return it != table.end() ? it->second : conventionalFallback(chordType);
}

std::string symbolSuffix(std::string_view chordType) {
    const auto& table = CHORD_SYMBOL_MAP();
    const auto it = table.find(chordType);
    return it != table.end() ? it->second : symbolFallback(chordType);
}

std::string convertToConventionalName(const ChordInSlot& chord) {
    return joinShortName(chord.root, conventionalSuffix(chord.type));
}

std::string convertToConventionalName(std::string_view chordName) {
    ChordInSlot chord;
    if (!splitChordText(chordName, chord)) return std::string(chordName);
    return convertToConventionalName(chord);
}

std::string convertChordToSymbol(const ChordInSlot& chord) {
    return joinShortName(chord.root, symbolSuffix(chord.type));
}

std::string convertChordToSymbol(std::string_view chordName) {
    ChordInSlot chord;
    if (!splitChordText(chordName, chord)) return std::string(chordName);
    return convertChordToSymbol(chord);
}

std::string formatChordName(const ChordInSlot& chord, bool useSymbols) {
    // Only the root is checked; a chord with a root and an empty type still goes through the
    // suffix lookup.
    if (chord.root.empty()) {
        logMessage("formatChordName: Invalid chord input: root '" + chord.root + "', type '" +
                   chord.type + "'");
        return {};
    }
    const std::string suffix =
        useSymbols ? symbolSuffix(chord.type) : conventionalSuffix(chord.type);
    // Root and suffix are converted separately, and the bracket test sees the converted suffix, so
    // a flat that became a sign still gets its parentheses.
    return joinShortName(chordNameToUnicode(chord.root), chordNameToUnicode(suffix));
}

std::string formatChordName(std::string_view longName, bool useSymbols) {
    // Root is the first word, the type the remaining words joined by single blanks.
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    // Splits on runs of whitespace, so leading, trailing and repeated blanks add no empty words: '
    // F#  Minor 7b5' gives 'F#', 'Minor', '7b5'.
    while (pos < longName.size()) {
        while (pos < longName.size() && std::isspace(static_cast<unsigned char>(longName[pos])))
            ++pos;
        const auto start = pos;
        while (pos < longName.size() && !std::isspace(static_cast<unsigned char>(longName[pos])))
            ++pos;
        if (pos > start) words.push_back(longName.substr(start, pos - start));
    }
    if (words.empty()) {
        logMessage("formatChordName: Invalid chord input: '" + std::string(longName) + "'");
        return {};
    }
    // The first word is the root and the rest are joined with single blanks, giving the type
    // 'Minor 7b5' for the example above; a single word leaves the type empty.
    ChordInSlot chord{std::string(words[0]), {}};
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (i > 1) chord.type += ' ';
        chord.type += words[i];
    }
    return formatChordName(chord, useSymbols);
}

} // namespace quendel
