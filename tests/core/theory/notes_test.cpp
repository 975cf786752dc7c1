/*
 * Tests note parsing and arithmetic. A valid note is a capital A to G, up to two ASCII
 * accidentals, then octave digits. Normalisation to sharp spelling keeps the written octave. The
 * file also covers offsets, semitone distances, frequencies from A4 = 440 Hz, NoteError messages,
 * absolute pitch counted from C0, and interval names that change with the chord or scale they
 * appear in.
 */
#include "core/theory/notes.h"

#include <gtest/gtest.h>

namespace quendel {
namespace {

TEST(Notes, ValidNotePattern) {
    // G#b4 shows the two accidentals may differ, and C10 shows the octave may have several digits.
    for (const char* ok : {"F#4", "B2", "Bbb3", "C10", "Cb4", "E#0", "G#b4"})
        EXPECT_TRUE(isValidNote(ok)) << ok;
    // Refused: missing octave, lower-case or unknown letter, non-ASCII sharp, negative octave,
    // blanks, and the letters x and n as accidentals.
    for (const char* bad : {"", "C", "c4", "H4", "C♯4", "C-1", "Cx4", "#4", "C4 ", "C 4", "Cn4"})
        EXPECT_FALSE(isValidNote(bad)) << bad;
}

TEST(Notes, NormalizeKeepsTheOctaveDigits) {
    // The octave digits stay as written even when the pitch crosses the B to C boundary. Cb4
    // becomes B4, not B3, and B#3 becomes C3.
    const std::pair<const char*, const char*> cases[] = {
        {"Cb4", "B4"},  {"B#3", "C3"}, {"Bbb3", "A3"}, {"E#2", "F2"},   {"Db4", "C#4"},
        {"F#4", "F#4"}, {"E4", "E4"},  {"C##4", "D4"}, {"B##3", "C#3"}, {"Fbb2", "D#2"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(normalizeNote(in), out) << in;
}

TEST(Notes, OffsetsAndDistances) {
    EXPECT_EQ(getNoteAtOffset("E3", 1), "F3");
    EXPECT_EQ(getNoteAtOffset("C4", -1), "B3");
    EXPECT_EQ(getNoteAtOffset("B3", 1), "C4");
    // -13 is one octave and one semitone down, so C4 becomes B2.
    EXPECT_EQ(getNoteAtOffset("C4", -13), "B2");
    EXPECT_EQ(getNoteAtOffset("Bb3", 0), "A#3");
    // Stepping below C0 produces octave -1, a name isValidNote would refuse.
    EXPECT_EQ(getNoteAtOffset("C0", -1), "B-1");
    // Cb4 sounds as B4 under the octave-digit rule, so it lies 12 above B3. Notes without an
    // octave are accepted here, as is the non-ASCII sharp.
    EXPECT_EQ(getSemitonesBetween("B3", "Cb4"), 12);
    EXPECT_EQ(getSemitonesBetween("C", "G"), 7);
    EXPECT_EQ(getSemitonesBetween("C♯4", "D4"), 1);
    EXPECT_EQ(getSemitonesBetween("E4", "E3"), -12);
    EXPECT_EQ(getSemitonesBetween("C4", "B𝄫4"), 9);
    EXPECT_DOUBLE_EQ(noteToFrequency("A4"), 440.0);
    EXPECT_DOUBLE_EQ(noteToFrequency("A3"), 220.0);
    // 440 * 2^(-9/12) gives about 261.6256 for C4.
    EXPECT_NEAR(noteToFrequency("C4"), 261.6256, 1e-3);
}

TEST(Notes, FailuresCarryTheirMessages) {
    // Runs f and returns the caught NoteError's text, or "no error" if nothing was thrown.
    auto message = [](auto&& f) {
        try {
            f();
        } catch (const NoteError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([] { normalizeNote("H4"); }), "Invalid note format: H4.");
    EXPECT_EQ(message([] { normalizeNote("c4"); }), "Invalid note format: c4.");
    EXPECT_EQ(message([] { getNoteAtOffset("E", 1); }), "Invalid note format: E.");
    // A bad letter inside a distance or pitch-class call reports the note name rather than the
    // whole note.
    EXPECT_EQ(message([] { getSemitonesBetween("C4", "H4"); }), "Invalid note name: H.");
    EXPECT_EQ(message([] { pitchClassOf("X"); }), "Invalid note name: X.");
}

TEST(Notes, AbsolutePitchFollowsTheOctaveRule) {
    EXPECT_EQ(absolutePitch("C0"), 0);
    // Pitch is 12 * octave + pitch class, so C4 is 48 and B4 is 59. An invalid note gives -1
    // instead of throwing.
    EXPECT_EQ(absolutePitch("C4"), 48);
    EXPECT_EQ(absolutePitch("Cb4"), absolutePitch("B4"));
    EXPECT_EQ(absolutePitch("B#3"), absolutePitch("C3"));
    EXPECT_EQ(absolutePitch("c4"), -1);
    EXPECT_EQ(noteFromPitch(59), "B4");
    // E (4) lowered twice gives 2.
    EXPECT_EQ(pitchClassOf("Ebb"), 2);
}

TEST(IntervalNames, ChordContext) {
    struct Case {
        int semitones;
        const char* chord;
        const char* name;
    };
    // The same semitone count is named by the chord text. For example, 6 is #4, #11 or b5, and 9
    // is bb7, 13 or 6. Compound 14 is 9, and -1 wraps to 11, named M7.
    const Case cases[] = {
        {0, "", "R"},
        {1, "7b9", "b9"},
        {1, "", "m2"},
        {2, "7 sus2", "M2"},
        {14, "", "9"},
        {3, "7#9", "#9"},
        {3, "Minor 7", "m3"},
        {4, "", "M3"},
        {5, "7 sus4", "P4"},
        {5, "", "11"},
        {6, "Major 7 sus#4", "#4"},
        {6, "7 add #11", "#11"},
        {6, "Minor 7b5", "b5"},
        {6, "Lydian", "#4"},
        {7, "", "P5"},
        {8, "b13", "b13"},
        {8, "Major b6", "b6"},
        {8, "Augmented Triad", "#5"},
        {9, "Diminished 7", "bb7"},
        {9, "C°7", "bb7"},
        {9, "Major 13", "13"},
        {9, "Major 6", "6"},
        {10, "", "m7"},
        {11, "", "M7"},
        {-1, "", "M7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getChordIntervalName(c.semitones, c.chord), c.name)
            << c.semitones << " " << c.chord;
}

TEST(IntervalNames, ScaleContext) {
    EXPECT_EQ(getScaleIntervalName(6, "Lydian"), "#4");
    EXPECT_EQ(getScaleIntervalName(6, "Locrian"), "b5");
    EXPECT_EQ(getScaleIntervalName(1, "Ionian"), "bm2");
    EXPECT_EQ(getScaleIntervalName(16, "Ionian"), "M3");
    // An unknown scale name falls back to the plain interval name.
    EXPECT_EQ(getScaleIntervalName(3, "No Such Scale"), "m3");
}

} // namespace
} // namespace quendel
