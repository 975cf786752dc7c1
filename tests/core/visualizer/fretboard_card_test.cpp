/*
 * Checks FretboardCard and its free helpers, which turn a found voicing and a chord name into an
 * editable card. The card holds the given voicing and a working copy. String toggles and unison
 * choices change only the working copy, and setVoicing resets both. Rows, exports and playback
 * plans follow the working copy, while flipping accidentals renames the title without respelling
 * the rows. Fixtures use the first default copedent and a hand-built voicing with a deliberate
 * unison.
 */
#include "core/visualizer/fretboard_card.h"

#include "core/copedent/default_copedents.h"
#include "core/engine/scale_search.h"
#include "core/engine/voicing_search.h"
#include "core/favorites/favorite_id.h"

#include <gtest/gtest.h>

#include <memory>

namespace quendel {
namespace {

// Builds a new shared copedent from the first default, so a voicing can hold it as
// selectedCopedent.
std::shared_ptr<const Copedent> e9() {
    return std::make_shared<const Copedent>(DEFAULT_COPEDENTS().front());
}

// The played and chord-tone flags are set to the same value. Semitones are relative to the root
// and are negative for notes below it.
StringNote note(int stringId, std::string open, std::optional<std::string> sounding,
                std::optional<int> semitones, bool played, std::vector<std::string> controls = {}) {
    StringNote n;
    n.stringId = stringId;
    n.originalNote = std::move(open);
    n.finalNote = std::move(sounding);
    n.semitonesFromRoot = semitones;
    n.isPlayedInVoicing = n.isChordTone = played;
    n.activeControls = std::move(controls);
    return n;
}

// E major at fret 0 on strings 3..6 and 8, with the same E3 on strings 3 and 7 (a tuning made
// up for the unison) and pedal P1 acting on string 5 only.
Voicing unisonVoicing() {
    Voicing v;
    v.fret = 0;
    v.pedalCombo = {"P1"};
    v.selectedCopedent = e9();
    // Strings 1 and 5 are not played, and string 5 sounds C#4 from an open B3 through P1. Strings
    // 3 and 7 both sound E3 and form the unison group.
    v.notes = {
        note(1, "F#4", "F#4", 2, false), note(3, "E3", "E3", -12, true),
        note(4, "E4", "E4", 0, true),    note(5, "B3", "C#4", -3, false, {"P1"}),
        note(6, "G#3", "G#3", -8, true), note(7, "E3", "E3", -12, true),
        note(8, "B2", "B2", -17, true),
    };
    return v;
}

// initialUseSharps is false only for the flat roots here, so the natural 'E' and the root 'C' read
// from 'minor chord' start with sharps.
TEST(FretboardCardTitle, ReadsTheRootAndFlipsOnlyAccidentalRoots) {
    const struct {
        const char* chordName;
        const char* root;
        bool accidental;
        bool sharps;
        const char* flipped; // the displayed chord name after one flip
    } cases[] = {
        {"Db Major Triad", "Db", true, false, "C# Major Triad"},
        {"C# Minor 7", "C#", true, true, "Db Minor 7"},
        {"Bb Major 7 (no P5)", "Bb", true, false, "A# Major 7 (no P5)"},
        {"E Major Triad", "E", false, true, "E Major Triad"},
        {"F## Major Triad", "F##", true, true, "F## Major Triad"}, // no other name to flip to
        {"Cb Major Triad", "Cb", true, false, "Cb Major Triad"},
        {"minor chord", "C", false, true, "minor chord"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chordName);
        EXPECT_EQ(parseChordRoot(c.chordName), c.root);
        EXPECT_EQ(isAccidentalRoot(c.root), c.accidental);
        EXPECT_EQ(initialUseSharps(c.root), c.sharps);
        // Displaying with the initial preference returns the chord name unchanged. The opposite
        // preference renames Db/C# and Bb/A# roots, while Cb, F## and natural roots keep their
        // name.
        EXPECT_EQ(getDisplayedChordName(c.chordName, c.root, c.sharps), c.chordName);
        EXPECT_EQ(getDisplayedChordName(c.chordName, c.root, !c.sharps), c.flipped);
    }
}

TEST(FretboardCardTitle, AFlipRenamesTheTitleButNotTheRows) {
    // Searches the default copedent for the Db major triad from Db4 with intervals 0, 4 and 7.
    auto voicings = findChordVoicings(*e9(), "Db4", {0, 4, 7}, 1);
    ASSERT_FALSE(voicings.empty());
    Voicing v = voicings.front();
    v.selectedCopedent = e9();
    FretboardCard card(v, "Db Major Triad");
    ASSERT_TRUE(card.hasAccidentalRoot());
    EXPECT_FALSE(card.useSharps());

    const auto before = card.rows("intervals");
    card.flipAccidentals();
    EXPECT_EQ(card.displayedChordName(), "C# Major Triad");
    // rfind(prefix, 0) == 0 is a prefix test: the title starts with the flipped name in music code
    // points, then ' - Fret N ('.
    EXPECT_EQ(card.title().rfind("C\u266F Major Triad - Fret " + std::to_string(v.fret) + " (", 0),
              0u)
        << card.title();
    // The rows are identical before and after the flip, so they keep the chord's own flat
    // spelling.
    EXPECT_EQ(card.rows("intervals"), before);

    bool sawRoot = false;
    for (const auto& row : before) {
        if (row.state != RowState::Played) continue;
        EXPECT_EQ(row.spelledNote.find("C\u266F"), std::string::npos) << row.spelledNote;
        // The root row reads Db, and its marker appends ' [R]' to the spelled note.
        if (row.spelledNote.rfind("D\u266D", 0) == 0) {
            sawRoot = true;
            EXPECT_EQ(row.markerText, row.spelledNote + " [R]");
        }
    }
    EXPECT_TRUE(sawRoot);
}

TEST(FretboardCardUnisons, OneGroupPerSharedNoteAndKeepChoices) {
    FretboardCard card(unisonVoicing(), "E Major Triad");
    ASSERT_EQ(card.unisonGroups().size(), 1u);
    // A single group for E3 with strings 3 and 7. String 4 sounds E4, an octave higher, so it is
    // not part of the unison.
    EXPECT_EQ(card.unisonGroups()[0], (UnisonGroup{"E3", {3, 7}}));
    EXPECT_EQ(card.unisonLabel(0), "E3:");
    EXPECT_TRUE(card.isUnisonString(7));
    EXPECT_FALSE(card.isUnisonString(4));

    auto played = [&](int id) {
        for (const auto& n : card.working().notes)
            if (n.stringId == id) return n.isPlayedInVoicing;
        return false;
    };
    // Choosing string 7 mutes string 3 in the working copy, which leaves four strings used: 4, 6,
    // 7 and 8.
    ASSERT_TRUE(card.chooseUnison(0, 7));
    EXPECT_FALSE(played(3));
    EXPECT_TRUE(played(7));
    EXPECT_EQ(card.unisonChoice(0), 7);
    EXPECT_EQ(card.stringsUsed(), 4);

    EXPECT_FALSE(card.chooseUnison(0, 4)); // not in the group
    EXPECT_FALSE(card.chooseUnison(1, 0)); // no such group
    // Choice 0 restores both members and matches the value unisonChoice reports after setVoicing.
    ASSERT_TRUE(card.chooseUnison(0, 0));  // Keep All
    EXPECT_TRUE(played(3));
    EXPECT_TRUE(played(7));

    // Groups come from the given voicing: muting one string of the pair keeps the group.
    ASSERT_TRUE(card.toggleString(3));
    EXPECT_EQ(card.unisonGroups().size(), 1u);
    // Strings the voicing does not play never form a group.
    Voicing quiet = unisonVoicing();
    // notes[1] is string 3, so only string 7 still sounds E3.
    quiet.notes[1].isPlayedInVoicing = false;
    EXPECT_TRUE(findUnisonGroups(quiet).empty());
}

TEST(FretboardCardMutes, OnlyStringsTheVoicingPlaysCanBeClicked) {
    FretboardCard card(unisonVoicing(), "E Major Triad");
    // String 1 is not played by the given voicing, so it cannot be toggled, and an unknown id is
    // refused the same way.
    EXPECT_FALSE(card.canToggleString(1));
    EXPECT_FALSE(card.toggleString(1));
    EXPECT_FALSE(card.toggleString(99));

    // Rows follow the notes' order, so row 0 is string 1 and row 2 is string 4. An unused row is
    // red and not clickable. A muted row is grey with no marker and stays clickable so it can be
    // turned back on.
    ASSERT_TRUE(card.toggleString(4));
    auto rows = card.rows("intervals");
    EXPECT_EQ(rows[0].state, RowState::Unused);
    EXPECT_EQ(rows[0].stateBackground, Shade::Red);
    EXPECT_FALSE(rows[0].clickable);
    EXPECT_EQ(rows[2].state, RowState::Muted);
    EXPECT_EQ(rows[2].stateBackground, Shade::Grey);
    EXPECT_FALSE(rows[2].hasMarker);
    EXPECT_TRUE(rows[2].clickable);
    // The five played strings minus string 4.
    EXPECT_EQ(card.stringsUsed(), 4);

    ASSERT_TRUE(card.toggleString(4)); // and back
    EXPECT_EQ(card.rows("intervals")[2].state, RowState::Played);
    EXPECT_EQ(card.stringsUsed(), 5);

    // A new voicing starts over.
    card.toggleString(4);
    card.chooseUnison(0, 3);
    card.setVoicing(unisonVoicing(), "E Major Triad");
    EXPECT_EQ(card.working().notes, card.given().notes);
    EXPECT_EQ(card.unisonChoice(0), 0);
}

TEST(FretboardCardControls, MutingTheOnlyStringAPedalMovesDropsThePedal) {
    Voicing v = unisonVoicing();
    // notes[3] is string 5, the only string P1 acts on.
    v.notes[3].isPlayedInVoicing = true; // string 5 with P1
    FretboardCard card(v, "E Major Triad");
    EXPECT_EQ(card.combinationText(), "(P1)");
    EXPECT_EQ(card.exportForm().pedalCombo, std::vector<std::string>{"P1"});

    // Muting it leaves P1 moving nothing, so the text shows 'Open' and the export drops the pedal
    // along with the muted note.
    ASSERT_TRUE(card.toggleString(5));
    EXPECT_EQ(card.combinationText(), "Open");
    const Voicing exported = card.exportForm();
    EXPECT_TRUE(exported.pedalCombo.empty());
    EXPECT_FALSE(exported.notes[3].isPlayedInVoicing);
    // The given voicing keeps its combination.
    EXPECT_EQ(card.given().pedalCombo, std::vector<std::string>{"P1"});
}

TEST(FretboardCardControls, SortsDisplayedControlsByKindAndNamesThemByTheCopedent) {
    Voicing v = unisonVoicing();
    v.notes[1].activeControls = {"RKR2", "P2"};
    v.notes[2].activeControls = {"M1", "LKL", "P1"};
    // Controls are split into pedal, lever and mec lists, each in name order, however the notes
    // listed them.
    const auto shown = getCardDisplayedControls(v);
    EXPECT_EQ(shown.pedalCombo, (std::vector<std::string>{"P1", "P2"}));
    EXPECT_EQ(shown.leverCombo, (std::vector<std::string>{"LKL", "RKR2"}));
    EXPECT_EQ(shown.mecCombo, (std::vector<std::string>{"M1"}));

    // Row 1 is string 3 and row 2 is string 4; each row joins its note's controls with '+'.
    const auto rows = FretboardCard(v, "E Major Triad").rows("none");
    EXPECT_EQ(rows[1].controlNames, "RKRHS+P2");  // the half stop's name, in the note's order
    EXPECT_EQ(rows[2].controlNames, "M1+LKL+P1"); // unknown ids stand for themselves
}

TEST(FretboardCardRows, NamesNotesAndIntervalsPerDisplayMode) {
    Voicing v = unisonVoicing();
    // String 9 adds D3, the minor seventh of E.
    v.notes.push_back(note(9, "D3", "D3", -2, true));
    const FretboardCard card(v, "E 7");
    const auto intervals = card.rows("intervals");
    // Row 4 is string 6. Its label is 'S' plus the string id, the open note has no octave, the
    // spelled note keeps it, and the marker appends the interval name in brackets.
    EXPECT_EQ(intervals[4].label, "S6");
    EXPECT_EQ(intervals[4].openNote, "G\u266F");
    EXPECT_EQ(intervals[4].spelledNote, "G\u266F3");
    EXPECT_EQ(intervals[4].markerText, "G\u266F3 [M3]");
    EXPECT_EQ(intervals[7].markerText, "D3 [m7]");
    // 'symbols' puts the ordinal label in the marker, while 'none' leaves the note alone and the
    // interval text empty.
    EXPECT_EQ(card.rows("symbols")[4].markerText, "G\u266F3 [3rd]");
    const auto none = card.rows("none");
    EXPECT_EQ(none[4].markerText, "G\u266F3");
    EXPECT_TRUE(none[4].intervalText.empty());

    // Spelled for the chord, with the octave of the sounding note.
    StringNote fifth = note(2, "D#4", "A#3", 7, true);
    // A#3 is the fifth of Eb, so it is spelled Bb and keeps octave 3. A sounding note without
    // digits takes octave 4, and no sounding note gives an empty string.
    EXPECT_EQ(getSpelledRowNote(fifth, "Eb", "Eb Major Triad"), "Bb3");
    fifth.finalNote = "A#";
    EXPECT_EQ(getSpelledRowNote(fifth, "Eb", "Eb Major Triad"), "Bb4");
    fifth.finalNote.reset();
    EXPECT_EQ(getSpelledRowNote(fifth, "Eb", "Eb Major Triad"), "");
}

TEST(FretboardCardFavorite, UsesTheTypeOrTheNameWithoutItsRoot) {
    Voicing v = unisonVoicing();
    v.leverCombo = {"LKL"};
    // With no stored id and no chord type, the root word and the spaces after it are cut from the
    // name, so 'F#  Minor 7' gives 'Minor 7'. The pedals and levers come from the voicing.
    EXPECT_EQ(getCardFavoriteId(v, "F#  Minor 7"),
              generateFavoriteId("Minor 7", {"P1"}, {"LKL"}, {}));
    v.selectedChordType = "Major Triad";
    EXPECT_EQ(getCardFavoriteId(v, "F# Minor 7"),
              generateFavoriteId("Major Triad", {"P1"}, {"LKL"}, {}));
    // A stored 'favoriteId' in extra takes precedence over both the chord type and the name.
    v.extra = Json{{"favoriteId", "stored123"}};
    EXPECT_EQ(getCardFavoriteId(v, "F# Minor 7"), "stored123");
}

TEST(FretboardCardPlayback, ArpeggioRunsDownTheStringNumbersAndPluckPlaysAll) {
    FretboardCard card(unisonVoicing(), "E Major Triad");
    card.toggleString(6);
    // Steps run from the highest string number down, 333 ms apart: 0, 333, 666 and 999 for strings
    // 8, 7, 4 and 3. The plan ends 300 ms after the last start, at 1299, and each note rings for
    // 1.5 s.
    const PlaybackPlan arp = card.arpeggioPlan();
    EXPECT_EQ(arp.steps, (std::vector<PlaybackStep>{
                             {8, "B2", 0}, {7, "E3", 333}, {4, "E4", 666}, {3, "E3", 999}}));
    EXPECT_EQ(arp.endMs, 1299);
    EXPECT_DOUBLE_EQ(arp.noteSeconds, 1.5);

    const PlaybackPlan pluck = card.pluckPlan();
    EXPECT_EQ(pluck.steps.size(), 4u);
    // Pluck plays the same four strings, and its plan ends at 1000 ms.
    EXPECT_EQ(pluck.endMs, 1000);

    Voicing silent = unisonVoicing();
    for (auto& n : silent.notes)
        n.isPlayedInVoicing = false;
    EXPECT_TRUE(getArpeggioPlan(silent).empty());
    EXPECT_TRUE(getPluckPlan(silent).empty());
}

TEST(FretboardCardScales, HandsOverThePlayedPitchClasses) {
    FretboardCard card(unisonVoicing(), "E Major Triad");
    // The semitones reduce modulo 12 and duplicates are dropped: E3 (-12) and E4 (0) give 0, G#3
    // (-8) gives 4 and B2 (-17) gives 7.
    EXPECT_EQ(getPlayedPitchClasses(card.working()), (std::vector<int>{0, 4, 7}));
    const auto handOff = card.findScales();
    ASSERT_TRUE(handOff);
    EXPECT_EQ(handOff->rootNote, "E");
    EXPECT_EQ(handOff->chordName, "E Major Triad");
    EXPECT_EQ(handOff->scales, findScalesForChord({0, 4, 7}));

    Voicing cluster = unisonVoicing();
    cluster.notes.clear();
    for (int pc = 0; pc < 12; ++pc)
        cluster.notes.push_back(note(pc + 1, "E4", "E4", pc, true));
    // With all twelve pitch classes played there is no hand-off.
    EXPECT_FALSE(findCardScales(cluster, "E Major Triad"));
}

TEST(FretboardCardCustomizations, GreyStringsMuteAndOtherChordTonesPlay) {
    Voicing v = unisonVoicing();
    v.notes[3].isChordTone = true; // string 5: a chord tone the voicing leaves out
    // States are keyed by the string id as text. A current 'grey' mutes string 4, and a current
    // 'green' keeps string 8 played.
    const Json states = {{"4", {{"originalState", "green"}, {"currentState", "grey"}}},
                         {"8", {{"originalState", "green"}, {"currentState", "green"}}}};
    const Voicing custom = applyCustomizationStates(v, states);
    std::vector<bool> played;
    for (const auto& n : custom.notes)
        played.push_back(n.isPlayedInVoicing);
    // Unlisted chord tones are switched on, so string 5, marked as a chord tone above, plays.
    // String 1 is not a chord tone and stays silent.
    EXPECT_EQ(played, (std::vector<bool>{false, true, false, true, true, true, true}));
    // A null Json changes nothing, not even the unplayed chord tone on string 5.
    EXPECT_EQ(applyCustomizationStates(v, Json()).notes, v.notes);
}

TEST(FretboardCardMarker, LeftEdgeFollowsTheFret) {
    // The left edge is linear in the fret at width 1000: it is 66 at fret 0 and moves 410 every
    // six frets.
    EXPECT_DOUBLE_EQ(getMarkerLeft(0, 1000), 66);
    EXPECT_DOUBLE_EQ(getMarkerLeft(6, 1000), 476);
    EXPECT_DOUBLE_EQ(getMarkerLeft(12, 1000), 886);
}

} // namespace
} // namespace quendel
