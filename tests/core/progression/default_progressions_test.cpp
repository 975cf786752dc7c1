/*
 * Checks the built-in progression catalogue against an expected table, the exact chord grids of
 * two progressions, and how convertProgressionToChords reads stored records. The first test walks
 * PROGRESSION_CATEGORIES in order and pairs each progression with the next row of kCatalogue. It
 * then checks metadata, author rules, measure ids, slot beats and that every chord names a known
 * root and chord type. The second test rebuilds two grids by hand with measureOf and compares them
 * whole. The last test runs a table of records through the converter, including fallbacks and
 * empty results.
 */
#include "core/progression/default_progressions.h"

#include "core/progression/measure_json.h"
#include "core/theory/catalogue.h"
#include "core/theory/notes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string_view>

namespace quendel {
namespace {

// One expected catalogue entry: measures is the grid length, chords is what getChordCount reports,
// key is the tonal centre and time is the time signature text.
struct Row {
    std::string_view category;
    std::string_view name;
    int measures;
    int chords;
    std::string_view key;
    int tempo;
    std::string_view time;
};

// Rows are matched to progressions by position only, so adding or reordering a progression means
// inserting or moving its row at the same place.
constexpr Row kCatalogue[] = {
    {"Jazz", "All of Me", 32, 35, "C", 120, "4/4"},
    {"Jazz", "Confirmation", 32, 49, "F", 154, "4/4"},
    {"Jazz", "Doxy", 16, 24, "Eb", 120, "4/4"},
    {"Jazz", "Green Dolphin Street", 32, 40, "C", 120, "4/4"},
    {"Jazz", "How High the Moon", 32, 42, "G", 120, "4/4"},
    {"Jazz", "Someday My Prince Will Come", 32, 33, "Bb", 145, "3/4"},
    {"Jazz", "Stella by Starlight", 32, 35, "Bb", 120, "4/4"},
    {"Jazz", "There Is No Greater Love", 32, 37, "Bb", 120, "4/4"},
    {"Jazz", "There Will Never Be Another You", 32, 40, "Eb", 120, "4/4"},
    {"Bossa Nova & Latin", "Blue Bossa", 16, 17, "Cm", 146, "4/4"},
    {"Bossa Nova & Latin", "Chan Chan Variations", 20, 20, "Dm", 120, "4/4"},
    {"Bossa Nova & Latin", "One Note Samba", 32, 35, "Dm", 175, "4/4"},
    {"Bossa Nova & Latin", "St. Thomas", 16, 27, "C", 172, "4/4"},
    {"Blues", "12-Bar Blues (Basic)", 12, 12, "C", 120, "4/4"},
    {"Blues", "Quick Change Blues", 12, 12, "C", 120, "4/4"},
    {"Blues", "8-Bar Blues", 8, 8, "C", 120, "4/4"},
    {"Blues", "Basic Jazz Blues", 12, 15, "C", 120, "4/4"},
    {"Blues", "Medium Jazz Blues", 12, 16, "C", 120, "4/4"},
    {"Blues", "Minor Blues", 12, 13, "Cm", 120, "4/4"},
    {"Pop", "Pop Progression 1", 8, 16, "C", 110, "4/4"},
    {"Pop", "Pop Progression 2", 8, 9, "C", 120, "4/4"},
    {"Chord Practice", "Major ii-V-I Cycle of 4ths", 24, 48, "C", 120, "4/4"},
    {"Chord Practice", "Minor ii-V-i Cycle of 4ths", 24, 48, "Cm", 120, "4/4"},
    {"Chord Practice", "Cycle of 4ths in 4ths All Keys", 24, 96, "C", 40, "4/4"},
};

// Searches every category in menu order and returns the first progression with this exact name; an
// unknown name throws std::out_of_range carrying the name.
const DefaultProgression& progressionNamed(std::string_view name) {
    for (const auto& category : PROGRESSION_CATEGORIES())
        for (const auto& p : category.progressions)
            if (p.name == name) return p;
    throw std::out_of_range(std::string(name));
}

// These three forms are credited to "Traditional", and their measure ids are strings of the form
// "measure-N" instead of integers.
bool isTraditionalForm(std::string_view name) {
    return name == "12-Bar Blues (Basic)" || name == "Quick Change Blues" || name == "8-Bar Blues";
}

// A root passes only if it appears verbatim in the sharp or the flat chromatic list, so any
// spelling absent from both lists fails.
bool isPlainNoteName(const std::string& root) {
    const auto in = [&](const auto& names) {
        return std::find(names.begin(), names.end(), root) != names.end();
    };
    return in(CHROMATIC_SCALE_SHARPS) || in(CHROMATIC_SCALE_FLATS);
}

TEST(DefaultProgressions, TheCatalogueHoldsEveryProgressionInMenuOrderWithAWellFormedGrid) {
    // Counts the progressions seen; the ASSERT_LT below stops the test before it reads past the
    // table when the catalogue holds more entries than kCatalogue.
    std::size_t row = 0;
    for (const auto& category : PROGRESSION_CATEGORIES()) {
        for (const auto& p : category.progressions) {
            ASSERT_LT(row, std::size(kCatalogue)) << "unexpected " << p.name;
            const Row& want = kCatalogue[row++];
            SCOPED_TRACE(p.name);
            EXPECT_EQ(category.name, want.category);
            EXPECT_EQ(p.name, want.name);
            EXPECT_EQ(p.measures.size(), static_cast<std::size_t>(want.measures));
            EXPECT_EQ(getChordCount(p.measures), want.chords);
            EXPECT_EQ(p.tonalCenter, want.key);
            EXPECT_EQ(p.tempo, want.tempo);
            EXPECT_EQ(p.timeSignature, want.time);
            EXPECT_FALSE(p.description.empty());

            const bool traditional = isTraditionalForm(p.name);
            // Song categories must carry a year from 1900 to 2000 and a real composer; every other
            // category has no year and is credited "Traditional" or "Quendel".
            const bool song = category.name == "Jazz" || category.name == "Bossa Nova & Latin";
            if (song) {
                EXPECT_TRUE(p.year && *p.year >= 1900 && *p.year <= 2000);
                EXPECT_FALSE(p.author.empty());
                EXPECT_NE(p.author, "Traditional");
                EXPECT_NE(p.author, "Quendel");
            } else {
                EXPECT_FALSE(p.year);
                EXPECT_EQ(p.author, traditional ? "Traditional" : "Quendel");
            }

            // Only 3/4 gives three slots per measure, for example "Someday My Prince Will Come";
            // every other signature in the table gives four.
            const std::size_t beats = want.time == "3/4" ? 3u : 4u;
            for (std::size_t m = 0; m < p.measures.size(); ++m) {
                const Measure& measure = p.measures[m];
                // Traditional forms use string ids ("measure-0", "measure-1", ...), while all
                // others use the integer measure index.
                const MeasureId id = traditional ? MeasureId("measure-" + std::to_string(m))
                                                 : MeasureId(static_cast<int>(m));
                EXPECT_EQ(measure.id, id) << "measure " << m;
                // ASSERT rather than EXPECT, because the slot loop below indexes up to beats and
                // would read past a shorter slot list.
                ASSERT_EQ(measure.slots.size(), beats) << "measure " << m;
                for (std::size_t s = 0; s < beats; ++s) {
                    const Slot& slot = measure.slots[s];
                    EXPECT_EQ(slot.beat, static_cast<int>(s) + 1);
                    // Empty slots are allowed; only filled ones must have a readable root and a
                    // catalogued chord type.
                    if (!slot.chord) continue;
                    EXPECT_TRUE(isPlainNoteName(slot.chord->root)) << slot.chord->root;
                    EXPECT_NO_THROW(pitchClassOf(slot.chord->root));
                    EXPECT_NE(findChordType(slot.chord->type), nullptr) << slot.chord->type;
                }
            }
        }
    }
    // Catches a catalogue that is shorter than the table, which the ASSERT_LT inside the loop
    // cannot see.
    EXPECT_EQ(row, std::size(kCatalogue));
}

// A 4/4 measure with a chord on beat 1 and perhaps one on beat 3.
Measure measureOf(MeasureId id, ChordInSlot first, std::optional<ChordInSlot> third) {
    // Beats 2 and 4 are always left empty, so each measure holds one or two chords.
    Measure m{std::move(id), {{1, std::move(first)}, {2, {}}, {3, std::move(third)}, {4, {}}}};
    return m;
}

TEST(DefaultProgressions, TheEightBarBluesAndTheMajorCycleAreWrittenOutChordByChord) {
    const DefaultProgression& blues = progressionNamed("8-Bar Blues");
    EXPECT_EQ(blues.author, "Traditional");
    EXPECT_EQ(blues.description, "Shorter blues form popular in early blues and folk music");
    std::vector<Measure> bluesGrid;
    // One dominant seventh per bar on beat 1, with ids "measure-0" through "measure-7" taken from
    // the grid size before each push.
    for (const char* root : {"C", "G", "F", "F", "C", "G", "C", "G"}) {
        const MeasureId id = "measure-" + std::to_string(bluesGrid.size());
        bluesGrid.push_back(measureOf(id, {root, "7"}, std::nullopt));
    }
    EXPECT_EQ(blues.measures, bluesGrid);

    const DefaultProgression& cycle = progressionNamed("Major ii-V-I Cycle of 4ths");
    EXPECT_EQ(cycle.description,
              "Essential jazz practice progression cycling through all keys via circle of fifths");
    struct Cadence {
        const char* key;
        const char* two;
        const char* five;
    };
    // Each cadence fills two bars: ii Minor 7 on beat 1 and V 7 on beat 3, then I Major 7 and I
    // Major 6. Twelve keys give 24 measures and 48 chords, matching the table row.
    constexpr Cadence kCadences[] = {
        {"C", "D", "G"},    {"F", "G", "C"},    {"Bb", "C", "F"},   {"Eb", "F", "Bb"},
        {"Ab", "Bb", "Eb"}, {"Db", "Eb", "Ab"}, {"F#", "G#", "C#"}, {"B", "C#", "F#"},
        {"E", "F#", "B"},   {"A", "B", "E"},    {"D", "E", "A"},    {"G", "A", "D"},
    };
    std::vector<Measure> cycleGrid;
    for (const auto& [key, two, five] : kCadences) {
        // Integer ids come from the current grid size, so cadence k uses ids 2k and 2k+1.
        const int id = static_cast<int>(cycleGrid.size());
        cycleGrid.push_back(measureOf(id, {two, "Minor 7"}, ChordInSlot{five, "7"}));
        cycleGrid.push_back(measureOf(id + 1, {key, "Major 7"}, ChordInSlot{key, "Major 6"}));
    }
    EXPECT_EQ(cycle.measures, cycleGrid);
}

TEST(DefaultProgressions, AStoredRecordGivesItsChordsFromMeasuresChordsOrRomanNumerals) {
    // Two empty 4/4 measures. The chords are filled out of order to show that reading goes measure
    // by measure, then beat by beat: D Minor 7 in measure 0, beat 3 comes before G 7 in measure 1,
    // beat 1.
    std::vector<Measure> grid = emptyMeasures(2, 4);
    grid[1].slots[0].chord = ChordInSlot{"G", "7"};
    grid[0].slots[2].chord = ChordInSlot{"D", "Minor 7"};
    grid[1].slots[3].chord = ChordInSlot{"C", "Major 7"};
    // Two entries must be skipped as unreadable: the object with an empty root and the bare string
    // "Bb".
    const Json chords = Json::parse(R"([{"root": "F", "type": "7"}, {"root": ""},
                                        "Bb", {"root": "Bb", "type": "Major 7"}])");

    struct Case {
        const char* what;
        Json record;
        std::string_view key;
        std::vector<ChordInSlot> expected;
    };
    const Case cases[] = {
        {"measures, in grid order",
         {{"measures", toJson(grid)}, {"chords", chords}},
         "C",
         {{"D", "Minor 7"}, {"G", "7"}, {"C", "Major 7"}}},
        {"chords, unreadable entries skipped",
         {{"chords", chords}},
         "C",
         {{"F", "7"}, {"Bb", "Major 7"}}},
        {"unreadable measures fall back to the chords",
         {{"measures", Json::parse(R"([{"slots": "none"}])")}, {"chords", chords}},
         "C",
         {{"F", "7"}, {"Bb", "Major 7"}}},
        {"numerals in a major key, paired up to the shorter list",
         {{"romanNumerals", {"ii", "V", "I", "IV"}}, {"chordTypes", {"Minor 7", "7", "Major 7"}}},
         "Eb",
         {{"F", "Minor 7"}, {"Bb", "7"}, {"Eb", "Major 7"}}},
        {"numerals in a minor key count from its relative major",
         {{"romanNumerals", {"vi", "ii", "bVII"}}, {"chordTypes", {"Minor 7", "Minor 7b5", "7"}}},
         "Cm",
         {{"C", "Minor 7"}, {"F", "Minor 7b5"}, {"Db", "7"}}},
        {"numerals without chord types", {{"romanNumerals", {"I", "V"}}}, "C", {}},
        {"an empty record", Json::object(), "C", {}},
        {"not a record", Json::array({"C", "G"}), "C", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(convertProgressionToChords(c.record, c.key), c.expected) << c.what;
    // The same ii-V-I record with no key is read in C, giving D, G and C.
    EXPECT_EQ(convertProgressionToChords(cases[3].record),
              (std::vector<ChordInSlot>{{"D", "Minor 7"}, {"G", "7"}, {"C", "Major 7"}}))
        << "the key defaults to C";
}

} // namespace
} // namespace quendel
