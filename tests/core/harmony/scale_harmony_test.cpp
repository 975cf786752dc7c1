/*
 * Checks the harmony tables and the functions that read them. These cover the degree chords of the
 * twelve parent scales, the mode relations, bebop scales that borrow a twin's chords, and other
 * scales whose chosen chords sit on offsets from the root. Every scale's harmonic context must be
 * one of three kinds. The names() and tonicDegree() helpers turn results into plain values for
 * comparison. Later tests cover chord names voiced from octave 3, Roman and Nashville degree
 * labels, normalising note names to sharps, and scale notes spelled per scale.
 */
#include "core/harmony/scale_harmony.h"

#include "core/theory/catalogue.h"

#include <gtest/gtest.h>

#include <set>

namespace quendel {
namespace {

// Formats each chord as root plus quality, so a whole list compares in one EXPECT_EQ and a
// mismatch prints readable names.
std::vector<std::string> names(const std::vector<HarmonyChord>& chords) {
    std::vector<std::string> out;
    for (const HarmonyChord& c : chords)
        out.push_back(formatHarmonyChordName(c.root, c.quality));
    return out;
}

// Returns the degree of the single chord flagged as tonic. It returns 0 when none is flagged,
// since degrees count from 1. Once -1 is set, further tonics keep it at -1 because the value is no
// longer 0.
int tonicDegree(const std::vector<HarmonyChord>& chords) {
    int tonic = 0;
    for (const HarmonyChord& c : chords)
        if (c.isTonic) tonic = tonic == 0 ? c.degree : -1; // -1: more than one tonic
    return tonic;
}

TEST(ScaleHarmonyTables, EveryChordIsACatalogueTypeAndEveryScaleExists) {
    auto expectType = [](std::string_view quality) {
        EXPECT_NE(findChordType(quality), nullptr) << quality;
    };
    // The triad and seventh tables share the DegreeChordRow shape, so one loop checks both. Each
    // row's parent must exist and every quality in it must be a catalogue chord type.
    for (const auto rows : {SCALE_TRIADS(), SCALE_SEVENTH_CHORDS()})
        for (const DegreeChordRow& row : rows) {
            EXPECT_NE(findScale(row.parentScale), nullptr) << row.parentScale;
            for (std::string_view quality : row.chords)
                expectType(quality);
        }
    // A bebop entry needs both its own scale and the twin whose harmony it borrows to be catalogue
    // scales.
    for (const BebopScaleHarmony& entry : BEBOP_SCALE_HARMONY()) {
        EXPECT_NE(findScale(entry.scale), nullptr) << entry.scale;
        EXPECT_NE(findScale(entry.similarTwin), nullptr) << entry.similarTwin;
        for (const OffsetChord& chord : entry.polyChords)
            expectType(chord.quality);
    }
    for (const NonModalScaleHarmony& entry : NON_MODAL_SCALE_HARMONY()) {
        EXPECT_NE(findScale(entry.scale), nullptr) << entry.scale;
        expectType(entry.scaleChord);
        for (const OffsetChord& chord : entry.polyChords)
            expectType(chord.quality);
        // cadenceChords is optional. value_or with an empty vector makes an absent list check
        // nothing instead of reading a nullopt.
        for (const OffsetChord& chord : entry.cadenceChords.value_or(std::vector<OffsetChord>{}))
            expectType(chord.quality);
    }
}

// Each degree chord is the chord stacked in thirds on that degree of its parent.
TEST(ScaleHarmonyTables, DegreeChordsAreStackedThirdsOfTheParent) {
    // The tables hold twelve rows each, one per parent family, the same twelve that PARENT_SCALES
    // is counted to have below.
    ASSERT_EQ(SCALE_TRIADS().size(), 12u);
    ASSERT_EQ(SCALE_SEVENTH_CHORDS().size(), 12u);
    for (int size : {3, 4}) {
        const auto rows = size == 3 ? SCALE_TRIADS() : SCALE_SEVENTH_CHORDS();
        for (const DegreeChordRow& row : rows) {
            const Scale* scale = findScale(row.parentScale);
            ASSERT_NE(scale, nullptr);
            // The seven-note check guards the index below, which wraps with % 7.
            ASSERT_EQ(scale->intervals.size(), 7u);
            for (int d = 0; d < 7; ++d) {
                SCOPED_TRACE(std::string(row.parentScale) + " degree " + std::to_string(d + 1));
                const int root = scale->intervals[static_cast<std::size_t>(d)];
                // Holds one bit per semitone above the chord root, bits 0 to 11, to be compared
                // with the chord type's mask().
                std::uint16_t stacked = 0;
                for (int k = 0; k < size; ++k) {
                    // Taking every second scale step from degree d stacks thirds. For intervals
                    // 0,2,4,5,7,9,11 and d = 1, a triad uses indices 1, 3 and 5, which are pitches
                    // 2, 5 and 9. That gives offsets 0, 3 and 7 and a mask of 137.
                    const int pitch = scale->intervals[static_cast<std::size_t>((d + 2 * k) % 7)];
                    // Adding 12 keeps the remainder non-negative once the index wraps to a lower
                    // pitch. In that scale with d = 5, index 0 gives (0 - 9 + 12) % 12 = 3.
                    stacked |= std::uint16_t(1u << ((pitch - root + 12) % 12));
                }
                const ChordType* chord = findChordType(row.chords[static_cast<std::size_t>(d)]);
                ASSERT_NE(chord, nullptr);
                EXPECT_EQ(chord->intervals.mask(), stacked) << chord->name;
            }
        }
    }
}

TEST(ScaleHarmonyTables, ModeRelationsCoverTheTwelveFamilies) {
    EXPECT_EQ(PARENT_SCALES().size(), 12u);
    // The 72 relations equal 12 families times six modes each; a parent is not listed as a mode of
    // itself, as the Ionian lookup below shows.
    EXPECT_EQ(MODE_RELATIONS().size(), 72u);
    struct Case {
        const char* scale;
        const char* parent;
        int degree;
    };
    for (const Case& c :
         {Case{"Dorian", "Ionian", 2}, Case{"Super Locrian (Altered Scale)", "Melodic Minor", 7},
          Case{"Varens' Mode", "Romanian Major", 5}, Case{"Locrian bb3", "Ionian b2", 7}}) {
        const ModeRelation* relation = findModeRelation(c.scale);
        ASSERT_NE(relation, nullptr) << c.scale;
        EXPECT_EQ(relation->parentScale, c.parent);
        EXPECT_EQ(relation->degree, c.degree);
    }
    EXPECT_EQ(findModeRelation("Ionian"), nullptr);
    // A bebop scale has no mode relation either.
    EXPECT_EQ(findModeRelation("Bebop Minor"), nullptr);
}

// 84 family scales, 6 bebop scales, 34 others with chosen chords, and the three symmetrical
// scales without any.
TEST(ScaleHarmonicContext, EveryScaleHasOneKindOfContext) {
    // operator[] starts each kind at zero, so a kind that never occurs reads as 0 in the checks
    // below.
    std::map<std::string, int> kinds;
    std::set<std::string> without;
    for (const Scale& scale : SCALES()) {
        // A nullopt context means the scale has no harmony at all; the test expects only the three
        // symmetrical scales to land here.
        const auto context = getScaleHarmonicContext("C", scale.name);
        if (!context) {
            without.insert(std::string(scale.name));
            continue;
        }
        ++kinds[context->type];
        // Modal contexts carry seven degree chords in harmony. Bebop contexts carry their twin's
        // seven chords in inheritedHarmony instead.
        if (context->type == "7-note-modal") {
            EXPECT_EQ(context->harmony.size(), 7u) << scale.name;
        }
        if (context->type == "orvane-bebop") {
            EXPECT_EQ(context->inheritedHarmony.size(), 7u) << scale.name;
        }
    }
    EXPECT_EQ(kinds["7-note-modal"], 84);
    EXPECT_EQ(kinds["orvane-bebop"], 6);
    EXPECT_EQ(kinds["non-modal"], 34);
    EXPECT_EQ(without, (std::set<std::string>{"Whole Tone", "Whole-Half Diminished",
                                              "Half-Whole Diminished"}));
    // An unknown name also gives nullopt, the same answer as a symmetrical scale.
    EXPECT_FALSE(getScaleHarmonicContext("C", "No Such Scale").has_value());
}

TEST(ScaleHarmony, ModesTakeTheChordsOfTheirParentFromItsFirstDegree) {
    struct Case {
        const char* root;
        const char* scale;
        bool sevenths;
        std::vector<std::string> chords;
        int tonic;
    };
    // Each list starts on the parent's first degree, so D Dorian begins with C. The tonic is the
    // chord at the mode's number: 2 for Dorian, 4 for Lydian and 7 for the altered scale, whose
    // list starts on Db.
    const std::vector<Case> cases = {
        {"D",
         "Dorian",
         false,
         {"C Major Triad", "D Minor Triad", "E Minor Triad", "F Major Triad", "G Major Triad",
          "A Minor Triad", "B Diminished Triad"},
         2},
        {"D",
         "Dorian",
         true,
         {"C Major 7", "D Minor 7", "E Minor 7", "F Major 7", "G 7", "A Minor 7", "B Minor 7b5"},
         2},
        {"F",
         "Lydian",
         false,
         {"C Major Triad", "D Minor Triad", "E Minor Triad", "F Major Triad", "G Major Triad",
          "A Minor Triad", "B Diminished Triad"},
         4},
        // A parent is its own first degree; the roots keep the scale's spelling.
        {"C",
         "Ionian b2",
         false,
         {"C Major Triad", "Db Augmented Triad", "E Minor Triad", "F Major Triad",
          "G Major b5 Triad", "A Minor Triad", "B Diminished sus2 Triad"},
         1},
        {"C",
         "Ionian b2",
         true,
         {"C Major 7", "Db Major 7#5", "E Minor 6", "F Major 7", "G 7b5", "A Minor 7",
          "B 7 sus2 b5"},
         1},
        // Flat roots give a parent spelled with flats.
        {"Eb",
         "Dorian",
         false,
         {"Db Major Triad", "Eb Minor Triad", "F Minor Triad", "Gb Major Triad", "Ab Major Triad",
          "Bb Minor Triad", "C Diminished Triad"},
         2},
        {"C",
         "Super Locrian (Altered Scale)",
         false,
         {"Db Minor Triad", "Eb Minor Triad", "Fb Augmented Triad", "Gb Major Triad",
          "Ab Major Triad", "Bb Diminished Triad", "C Diminished Triad"},
         7},
    };
    for (const Case& c : cases) {
        // The trace adds "sevenths" to tell apart rows that share a root and a scale.
        SCOPED_TRACE(std::string(c.root) + " " + c.scale + (c.sevenths ? " sevenths" : ""));
        const auto chords = getScaleHarmony(c.root, c.scale, c.sevenths);
        EXPECT_EQ(names(chords), c.chords);
        EXPECT_EQ(tonicDegree(chords), c.tonic);
    }
    // Only modal scales give degree chords here; a non-modal scale and a bebop scale get an empty
    // list, not borrowed chords.
    EXPECT_TRUE(getScaleHarmony("C", "Major Pentatonic").empty());
    EXPECT_TRUE(getScaleHarmony("C", "Bebop Minor").empty());
}

TEST(ScaleHarmonicContext, ModesNameTheirParent) {
    // F Lydian is the fourth mode of C Ionian, so its relation holds the parent's name, the
    // parent's root C and degree 4, and its chord list starts on C.
    const auto lydian = getScaleHarmonicContext("F", "Lydian");
    ASSERT_TRUE(lydian.has_value());
    EXPECT_EQ(lydian->type, "7-note-modal");
    EXPECT_TRUE(lydian->showToggles);
    ASSERT_TRUE(lydian->modeRelation.has_value());
    EXPECT_EQ(*lydian->modeRelation, (ModeRelationInfo{"Ionian", "C", 4}));
    // modeRelationLine chooses the English ordinal suffix; 2nd, 3rd and 4th are each checked.
    EXPECT_EQ(modeRelationLine(*lydian->modeRelation), "Relative to: C Ionian (4th mode)");
    EXPECT_EQ(lydian->harmony.front().root, "C");

    const auto ionian = getScaleHarmonicContext("C", "Ionian");
    ASSERT_TRUE(ionian.has_value());
    // A parent scale has no relation to show, and its own first chord is the tonic.
    EXPECT_FALSE(ionian->modeRelation.has_value());
    EXPECT_EQ(tonicDegree(ionian->harmony), 1);

    EXPECT_EQ(modeRelationLine({"Melodic Minor", "Db", 2}),
              "Relative to: Db Melodic Minor (2nd mode)");
    EXPECT_EQ(modeRelationLine({"Ionian", "A", 3}), "Relative to: A Ionian (3rd mode)");
}

TEST(ScaleHarmonicContext, BebopScalesInheritTheHarmonyOfTheirTwin) {
    // The twin Mixolydian b6 is the fifth mode of Melodic Minor: its chords start on F.
    const auto context = getScaleHarmonicContext("C", "Orvane Seventh Diminished");
    ASSERT_TRUE(context.has_value());
    EXPECT_EQ(context->type, "orvane-bebop");
    EXPECT_TRUE(context->showToggles);
    EXPECT_EQ(context->similarTwin, "Mixolydian b6");
    EXPECT_EQ(names(context->inheritedHarmony),
              (std::vector<std::string>{"F Minor Triad", "G Minor Triad", "Ab Augmented Triad",
                                        "Bb Major Triad", "C Major Triad", "D Diminished Triad",
                                        "E Diminished Triad"}));
    // C is fifth in the F-based list, so the tonic is degree 5.
    EXPECT_EQ(tonicDegree(context->inheritedHarmony), 5);
    EXPECT_EQ(names(context->polyChords), (std::vector<std::string>{"C 7", "B Diminished 7"}));
    // The bebop context reports no mode relation of its own, even though it takes its chords from
    // the twin.
    EXPECT_FALSE(context->modeRelation.has_value());
}

TEST(ScaleHarmonicContext, OtherScalesPlaceTheirChordsOnScaleNotes) {
    const auto pentatonic = getScaleHarmonicContext("C", "Major Pentatonic");
    ASSERT_TRUE(pentatonic.has_value());
    EXPECT_EQ(pentatonic->type, "non-modal");
    // Non-modal contexts hide the triad and seventh toggles and carry one scale chord instead of
    // degree chords.
    EXPECT_FALSE(pentatonic->showToggles);
    ASSERT_TRUE(pentatonic->scaleChord.has_value());
    EXPECT_EQ(names({*pentatonic->scaleChord}), (std::vector<std::string>{"C 6/9"}));
    EXPECT_EQ(names(pentatonic->polyChords),
              (std::vector<std::string>{"C Major Triad", "D sus4 Triad"}));
    ASSERT_TRUE(pentatonic->cadenceChords.has_value());
    EXPECT_EQ(names(*pentatonic->cadenceChords),
              (std::vector<std::string>{"F Major Triad", "G Major Triad"}));

    // Degrees of the scale keep its spelling; an offset outside the scale takes the key's flats.
    const auto malkauns = getScaleHarmonicContext("Eb", "Raga Malkauns");
    ASSERT_TRUE(malkauns.has_value());
    EXPECT_EQ(names(malkauns->polyChords),
              (std::vector<std::string>{"Db sus2 Triad", "Gb Minor #5 Triad"}));
    EXPECT_EQ(names(*malkauns->cadenceChords),
              (std::vector<std::string>{"Ab Minor Triad", "Bb 7 (no 5)"}));

    const auto egyptian = getScaleHarmonicContext("C", "Suspended Pentatonic (Egyptian)");
    ASSERT_TRUE(egyptian.has_value());
    // An absent cadence list is nullopt, not an empty vector, so readers must test has_value
    // before dereferencing.
    EXPECT_FALSE(egyptian->cadenceChords.has_value());
}

TEST(ScaleHarmonicContext, ChordsOutsideTheScaleTakeTheKeysAccidentals) {
    struct Case {
        const char* root;
        const char* scale;
        std::vector<std::string> cadence;
    };
    const Case cases[] = {
        // Flat keys: the fourth above Eb is Ab, not G#; above Gb it is Cb.
        {"Eb", "Major Pentatonic", {"Ab Major Triad", "Bb Major Triad"}},
        {"Db", "Major Pentatonic", {"Gb Major Triad", "Ab Major Triad"}},
        {"Gb", "Major Pentatonic", {"Cb Major Triad", "Db Major Triad"}},
        {"Ab", "Raga Bhinna Shadja", {"Bb Minor 7", "Eb 7 (no 5)"}},
        // F's key has a flat even where its scale spells none.
        {"F", "Major Pentatonic", {"Bb Major Triad", "C Major Triad"}},
        // Sharp keys and C keep their sharps and naturals.
        {"F#", "Raga Malkauns", {"B Minor Triad", "C# 7 (no 5)"}},
        {"C#", "Major Pentatonic", {"F# Major Triad", "G# Major Triad"}},
        {"B", "Raga Bhinna Shadja", {"C# Minor 7", "F# 7 (no 5)"}},
        {"C", "Major Pentatonic", {"F Major Triad", "G Major Triad"}},
    };
    for (const auto& c : cases) {
        const auto context = getScaleHarmonicContext(c.root, c.scale);
        // An ASSERT inside the loop ends the whole test at the first failing case, so later rows
        // go unchecked after such a failure.
        ASSERT_TRUE(context.has_value()) << c.root << " " << c.scale;
        ASSERT_TRUE(context->cadenceChords.has_value()) << c.root << " " << c.scale;
        EXPECT_EQ(names(*context->cadenceChords), c.cadence) << c.root << " " << c.scale;
    }
}

TEST(CreateSimpleChordVoicing, ReadsLongAndCompactNames) {
    struct Case {
        const char* name;
        std::vector<std::string> notes;
    };
    // A name is read as a root followed by a catalogue type. Surrounding and repeated spaces are
    // ignored, an unreadable or empty root gives no notes, and an unknown type falls back to a
    // major triad.
    const std::vector<Case> cases = {
        {"D Minor 7", {"D3", "F3", "A3", "C4"}},
        // 'm7' is not a catalogue type, so the compact name plays a major triad.
        {"Dm7", {"D3", "F#3", "A3"}},
        // Long names with an omission suffix are not catalogue types either.
        {"C Major 7 (no P5)", {"C3", "E3", "G3"}},
        {"  G   7  ", {"G3", "B3", "D4", "F4"}},
        {"C", {"C3", "E3", "G3"}},
        {"F#", {"F#3", "A#3", "C#4"}},
        {"Bb Minor Triad", {"A#3", "C#4", "F4"}},
        {"E\u266D", {"D#3", "G3", "A#3"}},
        {"Ebb Major Triad", {"D3", "F#3", "A3"}},
        {"", {}},
        {"   ", {}},
        {"H Major Triad", {}},
    };
    // The root sits in octave 3 and every note is named with sharps, so Bb gives A#3 and Ebb is
    // read as D. Notes above B climb into octave 4, as in G3 B3 D4 F4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(createSimpleChordVoicing(c.name), c.notes);
    }
}

TEST(DegreeLabels, FollowTheChordQuality) {
    struct Case {
        int position;
        const char* quality;
        const char* roman;
        const char* nashville;
    };
    const std::vector<Case> cases = {
        {0, "Major Triad", "I", "1"},
        {1, "Minor Triad", "ii", "2m"},
        {6, "Diminished Triad", "vii\u00B0", "7\u00B0"},
        {2, "Augmented Triad", "III+", "3+"},
        // Minor wins over diminished; 'Minor Major' counts as major.
        {6, "Minor 7b5", "vii", "7m"},
        {0, "Minor Major 7", "I", "1"},
        {3, "Diminished 7 sus2", "iv\u00B0", "4\u00B0"},
        {6, "Augmented sus4 Triad", "VII+", "7+"},
        {4, "Major 7#5", "V", "5"},
        {7, "Major Triad", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.position) + " " + c.quality);
        EXPECT_EQ(getDegreeLabel(c.position, c.quality, true), c.roman);
        EXPECT_EQ(getDegreeLabel(c.position, c.quality, false), c.nashville);
    }
}

TEST(NormalizeNoteName, GivesTheSharpNameWithoutOctave) {
    // Each accidental form, whether ASCII or Unicode and single or double, resolves to a pitch
    // class named with sharps only. Octave digits are dropped, and spelling wraps across the B to
    // C and E to F seams, so Cb is B and E# is F.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Bbb", "A"},  {"F###", "G#"}, {"E\u266D", "D#"},    {"Cb", "B"},
        {"E#", "F"},   {"C", "C"},     {"C\U0001D12A", "D"}, {"B\u00D7", "C#"},
        {"Db4", "C#"}, {"G#", "G#"},   {"A\u00F7", "G"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(normalizeNoteName(in), out) << in;
}

TEST(ScaleNotes, AreSpelledForTheScale) {
    // Unlike normalizeNoteName, scale notes keep one letter per degree: Db Ionian is spelled with
    // flats and C Lydian #2 gives D#, not Eb.
    EXPECT_EQ(getScaleNotes("D", "Dorian"),
              (std::vector<std::string>{"D", "E", "F", "G", "A", "B", "C"}));
    EXPECT_EQ(getScaleNotes("Db", "Ionian"),
              (std::vector<std::string>{"Db", "Eb", "F", "Gb", "Ab", "Bb", "C"}));
    EXPECT_EQ(getScaleNotes("C", "Lydian #2"),
              (std::vector<std::string>{"C", "D#", "E", "F#", "G", "A", "B"}));
    EXPECT_TRUE(getScaleNotes("C", "No Such Scale").empty());
    // An unreadable root, like an unknown scale, yields an empty list.
    EXPECT_TRUE(getScaleNotes("H", "Ionian").empty());
}

} // namespace
} // namespace quendel
