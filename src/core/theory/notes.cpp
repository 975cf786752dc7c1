/*
 * Parses note texts such as 'F#4', 'Bbb3' or 'E♭' and converts them between spellings, pitch
 * classes, absolute semitone counts and frequencies, answering in the sharp names of
 * CHROMATIC_SCALE_SHARPS. isValidNote and splitNote separate the name from the octave digits,
 * normalizeNote reduces the name through the enharmonic table or respellNoteName, and sharpIndex
 * then locates it. Octaves are kept as written, so 'Cb4' and 'B4' are the same pitch, class + 12 ×
 * octave.
 */
#include "core/theory/notes.h"

#include "core/theory/catalogue.h"
#include "core/util/text.h"

#include <cctype>
#include <cmath>
#include <string>

namespace quendel {
namespace {

// Cap for parsed octaves: parseOctave stops at it, and absolutePitch rejects octaves of a twelfth
// of it or more so that 12 × octave fits in an int.
constexpr int kMaxOctave = 1000000;

int letterIndex(char letter) {
    switch (letter) {
    case 'C':
        return 0;
    case 'D':
        return 2;
    case 'E':
        return 4;
    case 'F':
        return 5;
    case 'G':
        return 7;
    case 'A':
        return 9;
    case 'B':
        return 11;
    default:
        return -1;
    }
}

int mod12(int v) {
    return ((v % 12) + 12) % 12;
}

// Floor division: -1 gives -1 and -13 gives -2, so pitches below C0 get negative octaves instead
// of rounding toward zero.
int floorDiv12(long long v) {
    return static_cast<int>(v >= 0 ? v / 12 : -((-v + 11) / 12));
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Once the value passes kMaxOctave the cap is returned at once, so a long digit run cannot
// overflow.
int parseOctave(std::string_view digits) {
    long long n = 0;
    for (char c : digits) {
        n = n * 10 + (c - '0');
        if (n > kMaxOctave) return kMaxOctave;
    }
    return static_cast<int>(n);
}

struct SplitNote {
    std::string_view name;   // letter and accidentals
    std::string_view digits; // octave digits
};

// 'Bbb3' splits into name 'Bbb' and digits '3'; an invalid note throws NoteError with the format
// message.
SplitNote splitNote(std::string_view note) {
    if (!isValidNote(note)) throw NoteError("Invalid note format: " + std::string(note) + ".");
    std::size_t i = 1;
    while (i < note.size() && (note[i] == '#' || note[i] == 'b'))
        ++i;
    return {note.substr(0, i), note.substr(i)};
}

// ENHARMONIC_MAP: flats and the white-key sharps to their sharp spelling.
std::string_view enharmonic(std::string_view name) {
    // Sharp names map to themselves, so a hit is always a CHROMATIC_SCALE_SHARPS entry; bare
    // letters are not listed and give an empty result.
    static constexpr std::pair<std::string_view, std::string_view> map[] = {
        {"Db", "C#"}, {"Eb", "D#"}, {"Gb", "F#"}, {"Ab", "G#"}, {"Bb", "A#"},
        {"E#", "F"},  {"B#", "C"},  {"Fb", "E"},  {"Cb", "B"},  {"C#", "C#"},
        {"D#", "D#"}, {"F#", "F#"}, {"G#", "G#"}, {"A#", "A#"}};
    for (const auto& [from, to] : map)
        if (from == name) return to;
    return {};
}

// Multi-byte accidental symbols become ASCII runs, the double symbols two characters each; any
// other byte is copied unchanged.
std::string symbolsToAscii(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto rest = text.substr(i);
        if (rest.starts_with("♯")) {
            out += '#';
            i += std::string_view("♯").size();
        } else if (rest.starts_with("♭")) {
            out += 'b';
            i += std::string_view("♭").size();
        } else if (rest.starts_with("𝄪")) {
            out += "##";
            i += std::string_view("𝄪").size();
        } else if (rest.starts_with("𝄫")) {
            out += "bb";
            i += std::string_view("𝄫").size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

int sharpIndex(std::string_view name) {
    for (std::size_t i = 0; i < CHROMATIC_SCALE_SHARPS.size(); ++i)
        if (CHROMATIC_SCALE_SHARPS[i] == name) return static_cast<int>(i);
    return -1;
}

} // namespace

bool isValidNote(std::string_view text) {
    if (text.empty() || letterIndex(text[0]) < 0) return false;
    std::size_t i = 1;
    while (i < text.size() && (text[i] == '#' || text[i] == 'b'))
        ++i;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (!isDigit(text[i])) return false;
    return true;
}

std::string respellNoteName(std::string_view name) {
    const std::string ascii = symbolsToAscii(name);
    std::string letter;
    int offset = 0;
    // Non-accidental characters collect in `letter`; unless exactly one note letter remains, the
    // name is returned in its ASCII form.
    for (char c : ascii) {
        if (c == '#')
            ++offset;
        else if (c == 'b')
            --offset;
        else
            letter += c;
    }
    // Cancelling accidentals, as in 'C#b', also come back unchanged, so sharpIndex rejects them
    // later.
    if (offset == 0) return ascii;
    const int index = letter.size() == 1 ? letterIndex(letter[0]) : -1;
    if (index < 0) return ascii; // not a note name; the lookup that follows reports it
    // 'Bbb': letter B is 11, offset -2, and mod12(9) picks 'A'.
    return std::string(CHROMATIC_SCALE_SHARPS[static_cast<std::size_t>(mod12(index + offset))]);
}

std::string normalizeNote(std::string_view note) {
    const SplitNote s = splitNote(note);
    // Two-character names use the table ('Cb4' gives 'B4'), longer ones are recounted ('Fbb3'
    // gives 'D#3'), and a bare letter returns as given; the octave digits never change.
    if (auto mapped = enharmonic(s.name); !mapped.empty())
        return std::string(mapped) + std::string(s.digits);
    if (s.name.size() > 2) return respellNoteName(s.name) + std::string(s.digits);
    return std::string(note);
}

int pitchClassOf(std::string_view name) {
    std::string normalized;
    // A placeholder octave lets a bare name pass isValidNote; a format error is reported as a name
    // error instead.
    try {
        normalized = normalizeNote(std::string(name) + "4");
    } catch (const NoteError&) {
        throw NoteError("Invalid note name: " + std::string(name) + ".");
    }
    // Drops the placeholder '4', which normalizeNote keeps as the last character.
    const int index = sharpIndex(std::string_view(normalized).substr(0, normalized.size() - 1));
    if (index < 0) throw NoteError("Invalid note name: " + std::string(name) + ".");
    return index;
}

std::string getNoteAtOffset(std::string_view note, int semitones) {
    const std::string normalized = normalizeNote(note);
    const SplitNote s = splitNote(normalized);
    const int index = sharpIndex(s.name);
    if (index < 0) throw NoteError("Invalid note name: " + std::string(s.name) + ".");
    // Semitones from C0 in 64 bits, since octaves reach kMaxOctave: 'B3' plus 1 is 11 + 36 + 1 =
    // 48, giving 'C4'.
    const long long absolute = index + 12LL * parseOctave(s.digits) + semitones;
    return std::string(
               CHROMATIC_SCALE_SHARPS[static_cast<std::size_t>(mod12(int(absolute % 12)))]) +
           std::to_string(floorDiv12(absolute));
}

int getSemitonesBetween(std::string_view note1, std::string_view note2) {
    // The first digit run is the octave, 4 when there is none; the text around it is the name, so
    // 'E♭4' reads as E♭ in octave 4.
    auto measure = [](std::string_view note) {
        std::size_t start = 0;
        while (start < note.size() && !isDigit(note[start]))
            ++start;
        std::size_t end = start;
        while (end < note.size() && isDigit(note[end]))
            ++end;
        const int octave = start < note.size() ? parseOctave(note.substr(start, end - start)) : 4;
        std::string rest(note.substr(0, start));
        rest += note.substr(end);
        const int index = sharpIndex(respellNoteName(rest));
        if (index < 0) throw NoteError("Invalid note name: " + rest + ".");
        return 12LL * octave + index;
    };
    return static_cast<int>(measure(note2) - measure(note1));
}

double noteToFrequency(std::string_view note) {
    // A4 is 0 semitones and 440 Hz; 'C4' is -9 semitones, about 261.63 Hz.
    return 440.0 * std::pow(2.0, getSemitonesBetween("A4", note) / 12.0);
}

int absolutePitch(std::string_view note) {
    if (!isValidNote(note)) return -1;
    int offset = 0;
    std::size_t i = 1;
    for (; i < note.size() && (note[i] == '#' || note[i] == 'b'); ++i)
        offset += note[i] == '#' ? 1 : -1;
    const int octave = parseOctave(note.substr(i));
    if (octave >= kMaxOctave / 12) return -1;
    // Sharp spelling of the name, then the written octave digits (the octave rule).
    return mod12(letterIndex(note[0]) + offset) + 12 * octave;
}

// 48 gives 'C4'; -1 gives 'B-1' through the floor division.
std::string noteFromPitch(int pitch) {
    return std::string(CHROMATIC_SCALE_SHARPS[static_cast<std::size_t>(mod12(pitch))]) +
           std::to_string(floorDiv12(pitch));
}

std::string getChordIntervalName(int semitones, std::string_view chordName) {
    const std::string name = toLowerAscii(chordName);
    // The offset is reduced to 0..11, so 13 reads as 1; keywords in the lower-cased chord name
    // choose between names, e.g. offset 3 is '#9' in 'C7#9' and 'm3' otherwise.
    switch (mod12(semitones)) {
    case 0:
        return "R";
    case 1:
        return contains(name, "b9") ? "b9" : "m2";
    case 2:
        return contains(name, "sus2") ? "M2" : "9";
    case 3:
        return contains(name, "#9") ? "#9" : "m3";
    case 4:
        return "M3";
    case 5:
        return contains(name, "sus4") ? "P4" : "11";
    case 6:
        if (contains(name, "lydian") || contains(name, "sus#4")) return "#4";
        return contains(name, "#11") ? "#11" : "b5";
    case 7:
        return "P5";
    case 8:
        if (contains(name, "b13")) return "b13";
        return contains(name, "b6") ? "b6" : "#5";
    case 9:
        if (contains(name, "diminished 7") || contains(name, "°")) return "bb7";
        return contains(name, "13") ? "13" : "6";
    case 10:
        return "m7";
    default:
        return "M7";
    }
}

std::string getScaleIntervalName(int semitones, std::string_view scaleName) {
    const int pc = mod12(semitones);
    const Scale* scale = findScale(scaleName);
    if (!scale) return getChordIntervalName(pc);
    for (std::size_t i = 0; i < scale->intervals.size(); ++i)
        if (scale->intervals[i] == pc) return std::string(scale->degreeNames[i]);
    // A pitch class outside the scale gets 'b' before its chord-context name.
    return "b" + getChordIntervalName(pc);
}

} // namespace quendel
