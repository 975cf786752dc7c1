#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendel {

// Musical text is ASCII inside the program ('Eb', 'b9', 'Locrian n2'); these conversions turn it
// into the code points of the music font for display and print, and back.

// The music font's symbols, as UTF-8.
namespace music_symbol {
inline constexpr std::string_view SHARP = "\u266F";           // ♯
inline constexpr std::string_view FLAT = "\u266D";            // ♭
inline constexpr std::string_view NATURAL = "\u266E";         // ♮
inline constexpr std::string_view DOUBLE_SHARP = "\u00D7";    // ×
inline constexpr std::string_view DOUBLE_FLAT = "\u00F7";     // ÷
inline constexpr std::string_view TRIPLE_SHARP = "\u2021";    // ‡
inline constexpr std::string_view TRIPLE_FLAT = "\u2020";     // †
inline constexpr std::string_view HALF_DIMINISHED = "\u00D8"; // Ø
inline constexpr std::string_view DIMINISHED = "\u00B0";      // °
inline constexpr std::string_view AUGMENTED = "+";
inline constexpr std::string_view MAJOR_SEVENTH = "\u0394"; // Δ
inline constexpr std::string_view MINOR = "\u2212";         // −
// Not in the music font: the half-diminished sign of the symbol chord style.
inline constexpr std::string_view SMALL_HALF_DIMINISHED = "\u00F8"; // ø
} // namespace music_symbol

// ASCII accidentals to music symbols: runs of '#'/'b' become double, triple and quadruple signs;
// a 'b' becomes a flat only after a capital note letter or beside a digit, so words such as
// 'Bebop' and 'sus' stay as they are; 'n' before a digit becomes a natural.
std::string asciiToUnicode(std::string_view text);
inline std::string chordNameToUnicode(std::string_view text) {
    return asciiToUnicode(text);
}
inline std::string noteNameToUnicode(std::string_view text) {
    return asciiToUnicode(text);
}
inline std::string intervalToUnicode(std::string_view text) {
    return asciiToUnicode(text);
}
inline std::string asciiToUnicodeForPDF(std::string_view text) {
    return asciiToUnicode(text);
}

// Music symbols back to ASCII, including the chord-symbol signs (Δ gives 'maj7', ° 'dim').
std::string unicodeToAscii(std::string_view text);
inline std::string chordNameToAscii(std::string_view text) {
    return unicodeToAscii(text);
}
inline std::string noteNameToAscii(std::string_view text) {
    return unicodeToAscii(text);
}

// Converts only the note names inside a list such as 'C-Db-Eb-F' (separators '-', ',', blanks
// and '/' are kept).
std::string scaleNotesToUnicode(std::string_view text);

// True when the text holds ♯, ♭, ♮, 𝄪 or 𝄫.
bool hasUnicodeSymbols(std::string_view text);
// True when the text holds '#' or 'b' anywhere, or 'n' followed by a digit.
bool hasAsciiSymbols(std::string_view text);
std::string ensureAscii(std::string_view text);
std::string ensureUnicode(std::string_view text);

// Ordinal label of an interval above a chord's root ('b9th', '#11th', 'b7th'), with music
// symbols for its accidentals.
std::string getIntervalSymbol(int semitones, std::string_view chordName = "");

// Ordinal label of a scale degree name ('m3' gives 'b3rd'); names it does not know come back as
// they are. ASCII accidentals.
std::string getScaleDegreeSymbol(std::string_view intervalName);

// Scale degree names for display: 'intervals' shows the names with music symbols, 'symbols' the
// ordinal labels (ASCII), any other mode nothing.
std::vector<std::string> convertScaleIntervalsForDisplay(const std::vector<std::string>& names,
                                                         std::string_view displayMode);

// The label of one tablature note: the note spelled for its chord and, depending on the mode,
// its interval name. Texts are ASCII except `intervalText` in mode "note-symbol", which already
// carries music symbols.
struct NoteDisplay {
    std::string noteText;
    std::string intervalText;
    int normalizedSemitones = 0;
    bool operator==(const NoteDisplay&) const = default;
};

// `mode` is "none", "note", "note-interval" or "note-symbol". Nothing for "none", for a muted
// string (no final note) or when the note or the chord's root cannot be read.
std::optional<NoteDisplay> calculateNoteDisplay(const std::optional<std::string>& finalNote,
                                                std::string_view chordName, std::string_view mode);

} // namespace quendel
