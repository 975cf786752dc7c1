/*
 * Tests for the tablature view model. buildTablature turns a voiced progression into one column
 * per chord, each with one cell per copedent string, header buttons, a badge and analysis text.
 * The fixture's arrange replaces the grid and recalculates voicings, so each build reads voicings
 * that already exist. Operations such as toggleString, toggleLock, automaticFilterCheck and
 * changePlaceholderFilter change the state before a rebuild, and the rebuilt column is compared
 * against the state. Lower-level helpers (tablatureCells, tablatureControlLine, tabCellText,
 * tablatureRows, stringPills) are also checked on voicings built by hand. Masked strings and the
 * note display mode have to reach cells, control line and rows alike.
 */
#include "core/voiceleader/tablature_model.h"

#include "core/voiceleader/progression_builder.h"
#include "core/voiceleader/voice_leader_operations.h"
#include "vl_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quendel {
namespace {

using testing::e9Copedent;
using testing::gridWith;
using testing::universal12Copedent;

// Each chord is a root and a chord-type name; the type names must match the ones the voice leader
// knows.
const ChordInSlot C{"C", "Major Triad"};
const ChordInSlot G{"G", "Major Triad"};
const ChordInSlot Am{"A", "Minor Triad"};
const ChordInSlot Cmaj7{"C", "Major 7"};

// Builds a note that is already voiced, so cells and control lines can be tested without any
// voicing search. By default it is a chord tone with no controls.
StringNote played(int stringId, std::string note, std::vector<std::string> controls = {},
                  bool chordTone = true) {
    StringNote n;
    n.stringId = stringId;
    n.finalNote = std::move(note);
    n.activeControls = std::move(controls);
    n.isChordTone = chordTone;
    n.isPlayedInVoicing = true;
    return n;
}

// Same as played but not sounding. chordTone separates a muted chord tone, shown Available, from a
// non-chord tone, shown None.
StringNote silent(int stringId, std::string note, bool chordTone) {
    StringNote n = played(stringId, std::move(note), {}, chordTone);
    n.isPlayedInVoicing = false;
    return n;
}

// E9 with pedals P1 and P2 named A and B, as many players name them.
Copedent namedE9() {
    Copedent copedent = e9Copedent();
    copedent.id = "test-named-e9";
    // Control lines and tab text use these names, so the tests expect "A+B" instead of the raw
    // control ids P1 and P2.
    copedent.pedals[0].name = "A";
    copedent.pedals[1].name = "B";
    return copedent;
}

// The voice leader, state and copedent are shared by arrange and build. arrange must run first,
// because build reads voicings that only smartRecalculateProgression puts into the state.
class TablatureModel : public ::testing::Test {
protected:
    void arrange(std::vector<std::pair<Position, ChordInSlot>> chords) {
        state.measures = gridWith(chords);
        smartRecalculateProgression(state, vl, copedent);
    }
    // The favourite lookup is empty by default. The header-button test passes one that records
    // every voicing it is asked about.
    std::vector<TablatureColumn> build(const FavoriteLookup& favorite = {}) {
        return buildTablature(state, vl, copedent, favorite);
    }

    VoiceLeader vl;
    VoiceLeaderState state;
    Copedent copedent = e9Copedent();
};

TEST_F(TablatureModel, ColumnsFollowTheProgressionWithOneCellPerString) {
    // Positions are {measure, slot}, 0-based. Am is added first at {1, 0}, yet it must come out
    // last, so columns follow grid order and not the order of insertion.
    arrange({{{1, 0}, Am}, {{0, 2}, G}, {{0, 0}, C}});
    const auto columns = build();
    ASSERT_EQ(columns.size(), 3u);
    const std::vector<std::string> badges{columns[0].badge, columns[1].badge, columns[2].badge};
    EXPECT_EQ(badges, (std::vector<std::string>{"M1-B1", "M1-B3", "M2-B1"}));
    for (int i = 0; i < 3; ++i) {
        const TablatureColumn& c = columns[static_cast<std::size_t>(i)];
        EXPECT_EQ(c.progressionIndex, i);
        EXPECT_FALSE(c.placeholder);
        ASSERT_TRUE(c.voicing);
        // The column's fret is taken from its voicing, and the ten cells of the E9 copedent are
        // ordered by string id 1 to 10.
        EXPECT_EQ(c.fret, c.voicing->fret);
        ASSERT_EQ(c.cells.size(), 10u);
        for (std::size_t s = 0; s < c.cells.size(); ++s)
            EXPECT_EQ(c.cells[s].stringId, static_cast<int>(s) + 1);
        // What is shown is what plays.
        const auto playing = currentVoicing(state, vl, copedent, c.position);
        ASSERT_TRUE(playing);
        for (const auto& note : playing->notes)
            EXPECT_EQ(c.cell(note.stringId)->state == StringButtonState::Played,
                      note.isPlayedInVoicing)
                << c.badge << " S" << note.stringId;
    }
    // chordName joins root and type, while displayName shortens it: "G Major Triad" becomes "G"
    // and "A Minor Triad" becomes "Am".
    EXPECT_EQ(columns[1].chordName, "G Major Triad");
    EXPECT_EQ(columns[1].displayName, "G");
    EXPECT_EQ(columns[2].displayName, "Am");
}

TEST_F(TablatureModel, AnalysisFollowsTheDisplayModeInTheKey) {
    arrange({{{0, 0}, G}, {{0, 1}, Am}});
    // The tonal centre is set after arrange with no recalculation, so analysis must be worked out
    // at build time from the current state.
    state.tonalCenter = "C";
    const struct {
        std::string mode;
        std::string g;
        std::string am;
    } cases[] = {{"names", "", ""}, {"roman", "V", "vi"}, {"nashville", "5", "6m"}};
    for (const auto& c : cases) {
        state.displayMode = c.mode;
        const auto columns = build();
        EXPECT_EQ(columns[0].analysis, c.g) << c.mode;
        EXPECT_EQ(columns[1].analysis, c.am) << c.mode;
    }
}

// The control line collects the controls of played, unmasked strings. Pedals are grouped under
// their copedent names and levers in a separate group. A comes before B even though the first note
// lists P2, so the order does not follow the notes. String 7 adds nothing, because it has no
// controls.
TEST(TablatureControlLine, NamesTheControlsOfPlayedVisibleStrings) {
    const Copedent copedent = namedE9();
    Voicing v;
    v.notes = {played(3, "A4", {"P2"}), played(4, "F4", {"LKL"}), played(5, "C#4", {"P1"}),
               played(6, "A3", {"P2"}), played(7, "F#3")};
    EXPECT_EQ(tablatureControlLine(v, {}, copedent), "(A+B)+(LKL)");

    Voicing muted = v;
    muted.notes[2].isPlayedInVoicing = false; // the only string pedal A moves
    EXPECT_EQ(tablatureControlLine(muted, {}, copedent), "(B)+(LKL)");
    // Hiding string 5 drops pedal A just as muting it does, because no other string uses A.
    EXPECT_EQ(tablatureControlLine(v, {5}, copedent), "(B)+(LKL)") << "a hidden string";
    EXPECT_EQ(tablatureControlLine(v, {3}, copedent), "(A+B)+(LKL)") << "B still acts on S6";
    // With strings 3 to 6 hidden, only string 7 is left and it has no controls, so the line reads
    // Open.
    EXPECT_EQ(tablatureControlLine(v, {3, 4, 5, 6}, copedent), "Open");
}

TEST_F(TablatureModel, MutingAStringReachesCellsAndControlLine) {
    arrange({{{0, 0}, Cmaj7}});
    // The test takes the first played, clickable cell so that the toggle has something to mute.
    const TablatureColumn before = build()[0];
    const auto played = std::find_if(before.cells.begin(), before.cells.end(), [](const auto& c) {
        return c.state == StringButtonState::Played && c.clickable;
    });
    ASSERT_NE(played, before.cells.end());
    const int stringId = played->stringId;
    EXPECT_FALSE(played->tabText.empty());

    // toggleString must report a change; otherwise the rebuilt column would show the old voicing
    // and the checks below would compare the wrong state.
    ASSERT_TRUE(toggleString(state, vl, copedent, before.position, stringId).changed);
    const TablatureColumn after = build()[0];
    const TablatureCell& cell = *after.cell(stringId);
    EXPECT_EQ(cell.state, StringButtonState::Available);
    EXPECT_EQ(cell.buttonShade, Shade::Grey);
    EXPECT_TRUE(cell.clickable) << "a muted chord tone can sound again";
    EXPECT_TRUE(cell.tabText.empty());
    // The control line is recomputed from the rebuilt voicing, so a muted string stops
    // contributing its controls.
    EXPECT_EQ(after.controlLine, tablatureControlLine(*after.voicing, {}, copedent));
}

// Six notes on a ten-string copedent. Strings 1 and 2 both sound F#4, which is a unison, so they
// are shaded yellow. String 3 is an ordinary played tone (green). String 4 is a muted chord tone
// (grey, clickable). String 5 is a silent non-chord tone (red, not clickable). String 6 is an
// included split note (indigo). Strings 7 to 10 are missing from the voicing and are treated like
// string 5.
TEST(TablatureCells, ButtonStatesColoursAndUnisons) {
    const Copedent copedent = e9Copedent();
    Voicing v;
    v.fret = 2;
    v.chordName = "F# Major Triad";
    v.notes = {played(1, "F#4"),       played(2, "F#4"),        played(3, "A#4"),
               silent(4, "F#4", true), silent(5, "C#4", false), played(6, "A#3")};
    // splitType "include" is what turns string 6 indigo, both for the button and for the cell.
    v.notes[5].splitType = "include";

    const auto cells = tablatureCells(&v, copedent, {}, "none");
    ASSERT_EQ(cells.size(), 10u);
    const struct {
        int stringId;
        StringButtonState state;
        Shade button;
        bool clickable;
        bool unison;
    } expected[] = {
        {1, StringButtonState::Played, Shade::Yellow, true, true},
        {2, StringButtonState::Played, Shade::Yellow, true, true},
        {3, StringButtonState::Played, Shade::Green, true, false},
        {4, StringButtonState::Available, Shade::Grey, true, false},
        {5, StringButtonState::None, Shade::Red, false, false},
        {6, StringButtonState::Played, Shade::Indigo, true, false},
        {7, StringButtonState::None, Shade::Red, false, false}, // not in the voicing
    };
    for (const auto& e : expected) {
        const TablatureCell& c = cells[static_cast<std::size_t>(e.stringId - 1)];
        EXPECT_EQ(c.state, e.state) << "S" << e.stringId;
        EXPECT_EQ(c.buttonShade, e.button) << "S" << e.stringId;
        EXPECT_EQ(c.clickable, e.clickable) << "S" << e.stringId;
        EXPECT_EQ(c.unison, e.unison) << "S" << e.stringId;
        // Only played cells carry tab text.
        EXPECT_EQ(c.tabText.empty(), e.state != StringButtonState::Played) << "S" << e.stringId;
    }
    EXPECT_EQ(cells[0].cellShade, Shade::LightYellow);
    EXPECT_EQ(cells[5].cellShade, Shade::LightIndigo);

    // A hidden string shows nothing and takes no part in unisons.
    const auto masked = tablatureCells(&v, copedent, {2}, "note");
    EXPECT_TRUE(masked[1].masked);
    EXPECT_TRUE(masked[1].tabText.empty());
    EXPECT_EQ(masked[1].buttonShade, Shade::LightGrey);
    EXPECT_FALSE(masked[1].clickable);
    // With S2 hidden, S1 has no partner at F#4 any more, so it loses its unison yellow and falls
    // back to the plain played green.
    EXPECT_FALSE(masked[0].unison);
    EXPECT_EQ(masked[0].buttonShade, Shade::Green);

    // A non-chord tone the player switched on plays but is not the toggle's to mute.
    Voicing extra = v;
    // String 5 is the non-chord tone, now marked as sounding: it shows as Played but stays
    // unclickable.
    extra.notes[4].isPlayedInVoicing = true;
    const auto withExtra = tablatureCells(&extra, copedent, {}, "none");
    EXPECT_EQ(withExtra[4].state, StringButtonState::Played);
    EXPECT_FALSE(withExtra[4].clickable);
}

TEST_F(TablatureModel, NonChordTonesCannotBeToggled) {
    arrange({{{0, 0}, C}});
    const TablatureColumn column = build()[0];
    const auto none = std::find_if(column.cells.begin(), column.cells.end(), [](const auto& c) {
        return c.state == StringButtonState::None;
    });
    ASSERT_NE(none, column.cells.end()) << "a triad leaves strings out on ten strings";
    EXPECT_EQ(none->buttonShade, Shade::Red);
    EXPECT_FALSE(none->clickable);
    // The model refuses the toggle as well as disabling the cell, so a non-chord tone cannot be
    // muted through either path.
    EXPECT_FALSE(toggleString(state, vl, copedent, column.position, none->stringId).changed);
}

TEST_F(TablatureModel, MaskedStringsHideTheirNotesAndDisableToggleAll) {
    arrange({{{0, 0}, Cmaj7}});
    const TablatureColumn plain = build()[0];
    const auto played = std::find_if(plain.cells.begin(), plain.cells.end(), [](const auto& c) {
        return c.state == StringButtonState::Played;
    });
    ASSERT_NE(played, plain.cells.end());
    // Masking one played string should change that string's cell, the control line and its row,
    // and nothing else.
    state.maskedStrings = {played->stringId};

    const TablatureColumn column = build()[0];
    const TablatureCell& cell = *column.cell(played->stringId);
    EXPECT_TRUE(cell.masked);
    EXPECT_TRUE(cell.tabText.empty());
    EXPECT_EQ(cell.buttonShade, Shade::LightGrey);
    EXPECT_FALSE(cell.clickable);
    EXPECT_EQ(column.controlLine,
              tablatureControlLine(*column.voicing, state.maskedStrings, copedent));

    for (const auto& row : tablatureRows(copedent, state.maskedStrings))
        EXPECT_EQ(row.toggleAllEnabled, row.stringId != played->stringId) << row.label;
}

TEST_F(TablatureModel, FilteredChordsNameTheToneLeftOut) {
    arrange({{{0, 0}, Cmaj7}, {{0, 1}, Cmaj7}});
    // {0, 4, 11} leaves out interval 7 of the major-7 type, so the name gains "(no P5)" while
    // typeIntervals keeps all four.
    state.chordIntervalFilters[{0, 0}] = {0, 4, 11};
    state.chordIntervalFilters[{0, 1}] = {11, 7, 4, 0}; // every tone: not a filter at all
    // The filter check runs between setting the filters and building, so that the columns reflect
    // the filtered voicing search.
    automaticFilterCheck(state, vl, copedent);
    const auto columns = build();

    EXPECT_EQ(columns[0].chordName, "C Major 7 (no P5)");
    EXPECT_TRUE(columns[0].filtered);
    EXPECT_EQ(columns[0].activeFilter, (std::vector<int>{0, 4, 11}));
    EXPECT_EQ(columns[0].typeIntervals, (std::vector<int>{0, 4, 7, 11}));
    ASSERT_TRUE(columns[0].voicing);
    for (const auto& note : columns[0].voicing->notes) {
        if (note.isPlayedInVoicing && note.semitonesFromRoot) {
            // Offsets are folded into 0 to 11 even when negative. For example -5 gives ((-5 % 12)
            // + 12) % 12 = 7, so a fifth below the root is caught too.
            EXPECT_NE(((*note.semitonesFromRoot % 12) + 12) % 12, 7) << "no fifth is searched";
        }
    }

    // The second slot's filter lists every type interval, so the chord is expected back unfiltered
    // with its plain name.
    EXPECT_EQ(columns[1].chordName, "C Major 7");
    EXPECT_FALSE(columns[1].filtered);
}

// The text is the fret, then the pedal names in the copedent's order (P2 and P1 become "A+B"),
// then " - " and whatever the mode adds. That is the note, then the interval name (#11 or m7
// against the chord), or a symbol form such as "♯11th". With no controls, the fret alone comes
// before the dash.
TEST(TablatureCellText, FollowsTheNoteDisplayMode) {
    const Copedent copedent = namedE9();
    const StringNote withPedals = played(3, "F#4", {"P2", "P1"});
    const StringNote open = played(1, "Bb4");
    const struct {
        const StringNote* note;
        std::string chord;
        std::string mode;
        std::string text;
    } cases[] = {
        {&withPedals, "C add #11", "none", "3 A+B"},
        {&withPedals, "C add #11", "note", "3 A+B - F#"},
        {&withPedals, "C add #11", "note-interval", "3 A+B - F#-#11"},
        {&withPedals, "C add #11", "note-symbol", "3 A+B - F#-\u266F11th"},
        {&open, "C 7", "none", "3"},
        {&open, "C 7", "note-interval", "3 - Bb-m7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tabCellText(*c.note, 3, c.chord, copedent, c.mode), c.text)
            << c.chord << " " << c.mode;

    Voicing v;
    v.fret = 3;
    v.chordName = "C 7";
    v.notes = {open};
    // In the cell's tabDisplay the flat in "Bb" is shown as the sign U+266D, while tabCellText
    // keeps ASCII.
    EXPECT_EQ(tablatureCells(&v, copedent, {}, "note-interval")[0].tabDisplay, "3 - B\u266D-m7");
}

TEST_F(TablatureModel, ImpossibleChordsBecomePlaceholdersWithIntervalBoxes) {
    arrange({{{0, 0}, C}, {{0, 1}, Cmaj7}});
    // The test expects no voicing to meet this filter, so the second column must turn into a
    // placeholder instead of being dropped.
    changePlaceholderFilter(state, vl, copedent, {0, 1}, {0, 1, 2, 3, 4, 5, 6});
    auto columns = build();
    ASSERT_EQ(columns.size(), 2u);
    const TablatureColumn& p = columns[1];
    ASSERT_TRUE(p.placeholder);
    EXPECT_FALSE(p.voicing);
    EXPECT_FALSE(p.placeholderMessage.empty());
    std::vector<TablatureAction> actions;
    for (const auto& b : p.buttons)
        actions.push_back(b.action);
    EXPECT_EQ(actions, (std::vector<TablatureAction>{TablatureAction::PlaceholderRefresh,
                                                     TablatureAction::PlaceholderRemove}));
    // One box per interval of the major-7 type (0, 4, 7, 11), ticked when the interval is in the
    // filter. Interval 7 is missing, so box 2 (P5) is unticked, and interval 4 is present, so box
    // 1 is ticked.
    ASSERT_EQ(p.intervalBoxes.size(), 4u);
    EXPECT_EQ(p.intervalBoxes[2].label, "P5");
    EXPECT_FALSE(p.intervalBoxes[2].checked);
    EXPECT_TRUE(p.intervalBoxes[1].checked);
    for (const auto& cell : p.cells)
        EXPECT_TRUE(cell.tabText.empty());

    // Ticking a box asks for the filter with that tone added; unticking removes it.
    EXPECT_EQ(placeholderFilterAfterToggle(p, 7), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(placeholderFilterAfterToggle(p, 0), (std::vector<int>{1, 2, 3, 4, 5, 6}));

    // A filter of exactly the type's intervals makes the chord playable again, so the rebuild
    // gives a voiced column.
    changePlaceholderFilter(state, vl, copedent, {0, 1}, {0, 4, 7, 11});
    columns = build();
    EXPECT_FALSE(columns[1].placeholder);
    EXPECT_TRUE(columns[1].voicing);
}

TEST_F(TablatureModel, HeaderButtonsFollowLockFavouriteAndSound) {
    arrange({{{0, 0}, C}, {{0, 1}, Cmaj7}});
    auto columns = build();
    const TablatureColumn& triad = columns[0];
    // The filter opens for every chord: its dialog tells a triad it has nothing to leave out.
    EXPECT_TRUE(headerButtonEnabled(triad, TablatureAction::Filter, false));
    EXPECT_EQ(triad.button(TablatureAction::Filter)->tooltip, "Filter intervals for C Major Triad");
    EXPECT_FALSE(headerButtonEnabled(triad, TablatureAction::Previous, false)) << "the first";
    EXPECT_EQ(headerButtonEnabled(triad, TablatureAction::Next, false),
              triad.navigation.totalCount > 1);
    EXPECT_FALSE(headerButtonEnabled(triad, TablatureAction::CustomizationCycle, false));
    EXPECT_FALSE(headerButtonEnabled(triad, TablatureAction::Manage, false));
    EXPECT_FALSE(headerButtonEnabled(triad, TablatureAction::PlaceholderRefresh, false));
    for (auto play :
         {TablatureAction::Arpeggio, TablatureAction::Block, TablatureAction::PlayFrom}) {
        EXPECT_TRUE(headerButtonEnabled(triad, play, false));
        EXPECT_FALSE(headerButtonEnabled(triad, play, true)) << "while a chord sounds";
    }

    toggleLock(state, {0, 1});
    std::vector<Voicing> asked;
    // The lookup marks only the major-7 voicing as a favourite and records every voicing it is
    // shown.
    columns = build([&](const Voicing& v) {
        asked.push_back(v);
        return v.selectedChordType == "Major 7";
    });
    const TablatureColumn& locked = columns[1];
    EXPECT_TRUE(locked.locked);
    EXPECT_TRUE(locked.button(TablatureAction::Lock)->checked);
    // Only the direction buttons honour a lock; the chord's own buttons still work.
    for (auto moves : {TablatureAction::Pool, TablatureAction::Filter})
        EXPECT_TRUE(headerButtonEnabled(locked, moves, false));
    EXPECT_TRUE(headerButtonEnabled(locked, TablatureAction::Lock, false));
    EXPECT_TRUE(locked.favorite);
    EXPECT_FALSE(columns[0].favorite);
    // CustomizationCycle and Manage are enabled on the locked favourite column, while both stayed
    // disabled on the plain triad.
    EXPECT_TRUE(headerButtonEnabled(locked, TablatureAction::CustomizationCycle, false));
    EXPECT_TRUE(headerButtonEnabled(locked, TablatureAction::Manage, false));
    // The lookup is consulted once for each voiced column, two here.
    EXPECT_EQ(asked.size(), 2u);
}

// Pills follow the reversed flag, while tablature rows stay ascending from 1 to 12 either way.
// Each pill is labelled "S" plus its id and is flagged masked only for string 4.
TEST(TablatureStrings, PillsFollowTheOrderFlagRowsStayAscending) {
    const Copedent& copedent = universal12Copedent();
    const std::vector<int> masked{4};
    for (const bool reversed : {false, true}) {
        std::vector<int> pillIds;
        for (const auto& pill : stringPills(copedent, masked, reversed)) {
            pillIds.push_back(pill.stringId);
            EXPECT_EQ(pill.masked, pill.stringId == 4);
            EXPECT_EQ(pill.label, "S" + std::to_string(pill.stringId));
        }
        std::vector<int> ascending(12);
        for (int i = 0; i < 12; ++i)
            ascending[static_cast<std::size_t>(i)] = i + 1;
        std::vector<int> expected = ascending;
        if (reversed) std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(pillIds, expected) << "reversed " << reversed;

        std::vector<int> rowIds;
        for (const auto& row : tablatureRows(copedent, masked))
            rowIds.push_back(row.stringId);
        EXPECT_EQ(rowIds, ascending);
    }
}

// The modes cycle none, note, note-interval, note-symbol, then back to none; an unknown mode
// starts again at none.
TEST(TablatureStrings, NoteDisplayButtonCycles) {
    std::string mode = "none";
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        mode = nextNoteDisplayMode(mode);
        seen.push_back(mode);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"note", "note-interval", "note-symbol", "none"}));
    EXPECT_EQ(nextNoteDisplayMode("garbage"), "none");
}

} // namespace
} // namespace quendel
