/*
 * Tests the selection menu's free helpers: sharp/flat respelling of a root, parsing of the
 * results-per-fret field, the root and accidental list a selection opens with, the categories each
 * mode shows, and the count and accept-button texts. Each test calls one function with literal
 * inputs. Only the Voice Leader cases build a measure grid, through gridWithChord, so that the
 * slot lookup is exercised.
 */
#include "core/harmony/selection_menu_model.h"

#include <gtest/gtest.h>

namespace quendel {
namespace {

TEST(SelectionMenuModel, SharpFlatToggleConvertsTheFiveBlackKeys) {
    // The flag asks for sharp spellings when true and flat spellings when false. Only the five
    // black-key pairs are respelled; a natural such as E comes back unchanged either way.
    EXPECT_EQ(convertRootForAccidentals("C#", false), "Db");
    EXPECT_EQ(convertRootForAccidentals("Db", true), "C#");
    EXPECT_EQ(convertRootForAccidentals("A#", false), "Bb");
    EXPECT_EQ(convertRootForAccidentals("E", false), "E");
    EXPECT_EQ(convertRootForAccidentals("E", true), "E");
    // Already in the wanted spelling, or outside the pairs.
    EXPECT_EQ(convertRootForAccidentals("C#", true), "C#");
    // Cb is not one of the five pairs, so it is returned as given even though sharps are asked
    // for.
    EXPECT_EQ(convertRootForAccidentals("Cb", true), "Cb");
}

TEST(SelectionMenuModel, ResultsPerFretAcceptsOneToFive) {
    // Refused inputs cover the values just outside the range (0 and 6), empty text, a sign,
    // letters, a fraction, two digits and trailing junk.
    for (const char* text : {"0", "6", "", "-1", "abc", "2.5", "12", "3x"})
        EXPECT_FALSE(parseResultsPerFret(text).has_value()) << text;
    EXPECT_EQ(parseResultsPerFret("1"), 1);
    EXPECT_EQ(parseResultsPerFret("5"), 5);
    // Surrounding spaces are ignored, so " 3 " still parses as 3.
    EXPECT_EQ(parseResultsPerFret(" 3 "), 3);
}

// Starts from defaultMeasures and sets one slot's chord. The indices are not checked here, so the
// measure and slot must exist in the default grid.
std::vector<Measure> gridWithChord(int measure, int slot, ChordInSlot chord) {
    std::vector<Measure> measures = defaultMeasures();
    measures[static_cast<std::size_t>(measure)].slots[static_cast<std::size_t>(slot)].chord =
        std::move(chord);
    return measures;
}

TEST(SelectionMenuModel, VoiceLeaderOpening) {
    struct Case {
        const char* what;
        // The input reads as selected root, tonal center, optional slot position, measure grid,
        // then an optional remembered sharps choice. The expected opening is the root plus its
        // sharps flag.
        SelectionOpeningInput input;
        SelectionOpening opening;
    };
    // The cases rank the sources from strongest to weakest: a chord in the chosen slot sets both
    // root and spelling. Otherwise a remembered choice sets the spelling, and otherwise the key
    // does. A minor key answers through its relative major, so Dm (F) gives flats and Am (C) gives
    // sharps. An empty slot, or a position beyond the grid such as measure 9, falls back to the
    // key.
    const std::vector<Case> cases = {
        {"key D minor: relative major F uses flats",
         {"C", "Dm", std::nullopt, {}, std::nullopt},
         {"C", false}},
        {"key A minor: sharps", {"C", "Am", std::nullopt, {}, std::nullopt}, {"C", true}},
        {"key Bb", {"C", "Bb", std::nullopt, {}, std::nullopt}, {"C", false}},
        {"remembered choice beats the key", {"C", "Bb", std::nullopt, {}, true}, {"C", true}},
        {"remembered flats", {"C", "E", std::nullopt, {}, false}, {"C", false}},
        {"the slot's chord decides, whatever the key",
         {"C", "E", SlotPosition{1, 2}, gridWithChord(1, 2, {"Eb", "7"}), true},
         {"Eb", false}},
        {"a sharp slot root in a flat key",
         {"C", "F", SlotPosition{0, 0}, gridWithChord(0, 0, {"F#", "Minor Triad"}), false},
         {"F#", true}},
        {"an empty slot keeps the key's choice",
         {"G", "Eb", SlotPosition{0, 1}, gridWithChord(0, 0, {"F#", "7"}), std::nullopt},
         {"G", false}},
        {"a slot outside the grid",
         {"G", "C", SlotPosition{9, 0}, gridWithChord(0, 0, {"Db", "7"}), std::nullopt},
         {"G", true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case runs with the menu's previous sharps flag both true and false and expects the
        // same result, showing that the Voice Leader ignores that argument.
        EXPECT_EQ(openSelection(SelectionMode::VoiceLeader, c.input, true), c.opening);
        EXPECT_EQ(openSelection(SelectionMode::VoiceLeader, c.input, false), c.opening);
    }
}

// Outside the Voice Leader, the incoming flag is kept unless the root exists only in the other
// list. Db forces flats and F# forces sharps, while Cb, which is in neither pair, keeps the flag.
TEST(SelectionMenuModel, OtherModesKeepTheirAccidentalsUnlessTheRootNeedsTheOtherList) {
    SelectionOpeningInput input;
    input.selectedRoot = "E";
    input.tonalCenter = "Dm"; // only the Voice Leader reads the key
    EXPECT_EQ(openSelection(SelectionMode::ChordFinder, input, true),
              (SelectionOpening{"E", true}));
    EXPECT_EQ(openSelection(SelectionMode::ScaleFinder, input, false),
              (SelectionOpening{"E", false}));
    input.selectedRoot = "Db";
    EXPECT_EQ(openSelection(SelectionMode::ChordFinder, input, true),
              (SelectionOpening{"Db", false}));
    input.selectedRoot = "F#";
    EXPECT_EQ(openSelection(SelectionMode::ScaleFinder, input, false),
              (SelectionOpening{"F#", true}));
    input.selectedRoot = "Cb";
    EXPECT_EQ(openSelection(SelectionMode::ChordFinder, input, true),
              (SelectionOpening{"Cb", true}));
}

TEST(SelectionMenuModel, VoiceLeaderLeavesOutSlashAndPolyCategories) {
    // The two dropped names differ in capitalisation, and the remaining categories keep their
    // original order.
    const std::vector<SelectionCategory> categories = {
        {"Triads", {"Major Triad"}}, {"Slash Chords", {}}, {"POLYCHORDS", {}}, {"Sevenths", {}}};
    EXPECT_EQ(shownCategories(SelectionMode::ChordFinder, categories).size(), 4u);
    const auto shown = shownCategories(SelectionMode::VoiceLeader, categories);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].name, "Triads");
    EXPECT_EQ(shown[1].name, "Sevenths");

    // These pin the sizes of the built-in chord and scale category lists, so adding or removing a
    // category changes these counts.
    EXPECT_EQ(chordSelectionCategories().size(), 28u);
    EXPECT_EQ(scaleSelectionCategories().size(), 20u);
    EXPECT_EQ(scaleSelectionCategories().front().items.front(), "Ionian");
}

TEST(SelectionMenuModel, Texts) {
    // Only a count of exactly 1 takes the singular; 0 uses the plural like any other number.
    EXPECT_EQ(availableCountLine(1, false), "1 chord type available");
    EXPECT_EQ(availableCountLine(356, false), "356 chord types available");
    EXPECT_EQ(availableCountLine(1, true), "1 scale available");
    EXPECT_EQ(availableCountLine(0, true), "0 scales available");
    // Each "b" in the root and the quality becomes the flat sign U+266D, so "Eb" and "Minor 7b5"
    // print as E♭ and Minor 7♭5.
    EXPECT_EQ(acceptButtonText("Eb", std::string("Minor 7b5"), false),
              "Accept E\u266D Minor 7\u266D5");
    EXPECT_EQ(acceptButtonText("C", std::string("Dorian b2"), true), "Accept C Dorian \u266D2");
    // With no item chosen, the button asks for a chord or a scale, depending on the flag.
    EXPECT_EQ(acceptButtonText("C", std::nullopt, false), "Select a chord to continue");
    EXPECT_EQ(acceptButtonText("C", std::nullopt, true), "Select a scale to continue");
}

} // namespace
} // namespace quendel
