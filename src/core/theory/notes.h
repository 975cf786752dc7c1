#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quendel {

// Pitch-class names from C; the sharp table is the program's internal spelling.
inline constexpr std::array<std::string_view, 12> CHROMATIC_SCALE_SHARPS{
    "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
inline constexpr std::array<std::string_view, 12> CHROMATIC_SCALE_FLATS{
    "C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
inline constexpr const auto& CHROMATIC_NOTES = CHROMATIC_SCALE_SHARPS;

// A text that is not a note (or not a note name) where one is required. The message is the
// user-facing one: "Invalid note format: H4." or "Invalid note name: H.".
class NoteError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// True for an upper-case letter A-G, any run of '#' and 'b', then octave digits ('F#4', 'Bbb3').
bool isValidNote(std::string_view text);

// The same pitch in sharp spelling, keeping the octave digits as written ('Cb4' gives 'B4').
// Throws NoteError on a text that is not a note.
std::string normalizeNote(std::string_view note);

// The note `semitones` away, in sharp spelling ('B3', 1 gives 'C4'). Throws NoteError.
std::string getNoteAtOffset(std::string_view note, int semitones);

// Signed semitones from note1 up to note2. Accepts names without octave (octave 4) and the
// display symbols ♯ ♭ 𝄪 𝄫. Throws NoteError.
int getSemitonesBetween(std::string_view note1, std::string_view note2);

// Frequency in Hz, A4 = 440. Throws NoteError.
double noteToFrequency(std::string_view note);

// A note name respelled by its net accidentals as a sharp name ('Bbb' gives 'A', 'F##' gives
// 'G'); a name whose accidentals cancel out comes back as written. Symbols become ASCII first.
std::string respellNoteName(std::string_view name);

// The pitch class 0..11 of a note name without octave. Throws NoteError ("Invalid note name").
int pitchClassOf(std::string_view name);

// The absolute pitch of a valid note (pitch class + 12 × octave), or -1 when it is no note.
// Fast path for the engine: no allocation.
int absolutePitch(std::string_view note);

// The sharp-spelled note of an absolute pitch ('C4' for 48).
std::string noteFromPitch(int absolutePitch);

// The name of an interval above a root in a chord context ('b9', '#11', 'P5', ...).
std::string getChordIntervalName(int semitones, std::string_view chordName = "");

// The scale's own name for an interval ('#4' in Lydian); 'b' + the chord name when the interval
// is not a degree of the scale; the chord name for an unknown scale.
std::string getScaleIntervalName(int semitones, std::string_view scaleName);

} // namespace quendel
