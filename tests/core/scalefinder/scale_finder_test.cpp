/*
 * Tests the scale finder through a started AppFrame that runs on an in-memory store and whose
 * toasts are recorded. The fixture silences logging, starts the frame and subscribes a
 * ScaleNeckWatch to scale-state and copedent changes, so notesOnFretboard is current whenever a
 * test reads it. The tests cover the open C Ionian neck, pedal and lever toggling and their
 * release on a copedent change, reset, the note and interval lines, the hand-off of scales from a
 * chord, the PDF export button, and play preparation.
 */
#include "core/scalefinder/scale_finder.h"

#include "core/copedent/default_copedents.h"
#include "core/finder/chord_finder.h"
#include "core/store/key_value_store.h"
#include "core/theory/catalogue.h"
#include "core/theory/notes.h"
#include "core/util/log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace quendel {
namespace {

// A started frame on the first built-in copedent (E9) that records its toasts.
struct ScaleFrame : ::testing::Test {
    // Declared before frame on purpose: members are built in declaration order, and frame's
    // constructor takes store and a callback that appends to toasts.
    MemoryStore store;
    // Each toast is recorded as a (message, level) pair, for example ("...", "error") or ("...",
    // "info").
    std::vector<std::pair<std::string, std::string>> toasts;
    AppFrame frame{
        store, [this](const std::string& m, const std::string& t) { toasts.emplace_back(m, t); }};
    // check(frame) runs on every scale-state or copedent change and once after start; the tests
    // read notesOnFretboard after these calls.
    ScaleNeckWatch neck;
    // Holds the sink that setLogSink replaced, so TearDown can restore it and the silencing does
    // not leak into other tests.
    LogSink previousLog;

    void SetUp() override {
        previousLog = setLogSink([](const std::string&) {});
        frame.start();
        // Subscribed after start, which is why SetUp also calls check once by hand below.
        frame.subscribe([this](FrameChange change) {
            if (change == FrameChange::ScaleFinderState || change == FrameChange::SelectedCopedent)
                neck.check(frame);
        });
        neck.check(frame);
    }
    void TearDown() override { setLogSink(previousLog); }

    const std::vector<ScalePosition>& notes() const {
        return frame.scaleFinderState.notesOnFretboard;
    }
    // Keeps the stored order of notes, so front() is the first listed position on that string.
    std::vector<ScalePosition> onString(int stringId) const {
        std::vector<ScalePosition> out;
        for (const ScalePosition& p : notes())
            if (p.stringId == stringId) out.push_back(p);
        return out;
    }
};

TEST_F(ScaleFrame, CIonianCoversTheOpenNeckUpToFretEleven) {
    // Every string sounds seven of the twelve pitch classes across frets 0 to 11.
    ASSERT_EQ(notes().size(), 70u);
    // Semitone offsets of C major from its root; every position must be one of them.
    const std::set<int> cMajor{0, 2, 4, 5, 7, 9, 11};
    for (const ScalePosition& p : notes()) {
        EXPECT_GE(p.fret, 0);
        EXPECT_LE(p.fret, 11) << "nothing lies at the twelfth fret";
        EXPECT_TRUE(cMajor.count(p.semitonesFromRoot)) << p.noteName;
    }
    // String 1 is F#4: not in C major open, G at the first fret, B at the fifth.
    const auto first = onString(1);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front().fret, 1);
    EXPECT_EQ(first.front().noteName, "G4");
    EXPECT_EQ(first.front().intervalName, "P5");
    // String 4 is E4: open, the major third.
    EXPECT_EQ(onString(4).front().fret, 0);
    EXPECT_EQ(onString(4).front().intervalName, "M3");
}

TEST_F(ScaleFrame, ControlsMoveTheNotesOfTheirStringsAndStayPossible) {
    const auto fifthBefore = onString(5);
    const auto firstBefore = onString(1);
    // toggleScaleControl returns whether the toggle was accepted.
    ASSERT_TRUE(toggleScaleControl(frame, ControlKind::Pedal, "P1"));
    // P1 raises strings 5 and 10 by a whole tone: B3 becomes C#4, which is not in C major.
    const auto fifthAfter = onString(5);
    EXPECT_NE(fifthAfter, fifthBefore);
    EXPECT_EQ(fifthAfter.front().fret, 1);
    EXPECT_EQ(fifthAfter.front().noteName, "D4");
    EXPECT_EQ(onString(1), firstBefore) << "strings the pedal leaves alone stay";

    ASSERT_TRUE(toggleScaleControl(frame, ControlKind::Pedal, "P2"));
    // A third pedal is refused with an error toast, and the engaged pedals stay P1 and P2.
    EXPECT_FALSE(toggleScaleControl(frame, ControlKind::Pedal, "P3"));
    ASSERT_FALSE(toasts.empty());
    EXPECT_EQ(toasts.back().first, "You can select a maximum of two adjacent pedals.");
    EXPECT_EQ(toasts.back().second, "error");
    EXPECT_EQ(frame.scaleFinderState.activePedals, (IdList{"P1", "P2"}));

    // Another copedent recomputes the neck (twelve strings on the universal setup).
    frame.selectCopedent(DEFAULT_COPEDENTS()[2]);
    std::set<int> strings;
    for (const ScalePosition& p : notes())
        strings.insert(p.stringId);
    EXPECT_EQ(strings.size(), 12u);
}

TEST_F(ScaleFrame, ACopedentChangeReleasesTheControlsItLacks) {
    const std::vector<Copedent>& defaults = DEFAULT_COPEDENTS();
    const Copedent& e9 = defaults[0];
    const Copedent& c6 = defaults[1];
    const Copedent& universal = defaults[2];
    const Copedent& halfStops = defaults[3];
    // Copied from E9 with only the pedals cleared, so LKL still exists and is kept in the third
    // case.
    Copedent noPedals = e9;
    noPedals.id = "custom-no-pedals";
    noPedals.name = "No Pedals";
    noPedals.pedals.clear();
    // The first half stop no longer combines with P2 here.
    Copedent strict = halfStops;
    strict.id = "custom-strict";
    strict.name = "Strict Half Stops";
    // M1's partners become just VL, so M1 no longer combines with the P2 engaged in the last case.
    for (auto& [mechanism, partners] : strict.mechanismCombinations)
        if (mechanism == "M1") partners = {"VL"};

    struct Case {
        const char* what;
        const Copedent& from;
        EngagedControls engaged;
        const Copedent& to;
        EngagedControls kept;
        std::string toast; // empty: nothing released, nothing said
    };
    // An empty toast means releaseControlsNotOnCopedent must return false and say nothing. In the
    // last case P2 and M1 both exist on the target, yet everything is released with a different
    // message because the two cannot be engaged together.
    const Case cases[] = {
        {"every control is there",
         e9,
         {{"P1", "P2"}, {"LKL"}, {}},
         universal,
         {{"P1", "P2"}, {"LKL"}, {}},
         ""},
        {"lever slots missing or not active",
         e9,
         {{"P2", "P3"}, {"VL", "RKR2"}, {}},
         c6,
         {{"P2", "P3"}, {}, {}},
         "The pedals and levers not on Varo C6 5P-4KL were released."},
        {"no pedals at all",
         e9,
         {{"P1"}, {"LKL"}, {}},
         noPedals,
         {{}, {"LKL"}, {}},
         "The pedals and levers not on No Pedals were released."},
        {"no mechanisms",
         halfStops,
         {{"P2"}, {}, {"M1"}},
         universal,
         {{"P2"}, {}, {}},
         "The pedals and levers not on GFI 12U 7P-5KL were released."},
        {"what is left cannot be engaged together",
         halfStops,
         {{"P2"}, {}, {"M1"}},
         strict,
         {{}, {}, {}},
         "The pedals and levers were released: they cannot be engaged together on Strict Half "
         "Stops."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Resets to a default scale state so each case starts with nothing engaged before the
        // source copedent is chosen and its controls are toggled on.
        frame.updateScaleFinder([](ScaleFinderState& s) { s = ScaleFinderState{}; });
        frame.selectCopedent(c.from);
        for (const auto& [kind, ids] : {std::pair{ControlKind::Pedal, c.engaged.pedals},
                                        std::pair{ControlKind::Lever, c.engaged.levers},
                                        std::pair{ControlKind::Mechanism, c.engaged.mechanisms}})
            for (const std::string& id : ids)
                ASSERT_TRUE(toggleScaleControl(frame, kind, id)) << id;
        // Cleared so that only the toast from the release is counted.
        toasts.clear();

        // selectCopedent leaves the engaged controls in place; releasing them is the separate call
        // below, which returns true only when it removed something.
        frame.selectCopedent(c.to);
        EXPECT_EQ(releaseControlsNotOnCopedent(frame), !c.toast.empty());
        EXPECT_EQ(scaleFinderControls(frame.scaleFinderState), c.kept);
        if (c.toast.empty()) {
            EXPECT_TRUE(toasts.empty());
        } else {
            ASSERT_EQ(toasts.size(), 1u);
            EXPECT_EQ(toasts[0].first, c.toast);
            EXPECT_EQ(toasts[0].second, "info");
        }
        // The neck follows the controls that stay, and a second look finds nothing to release.
        EXPECT_EQ(notes(), computeScaleNeck(c.to, frame.scaleFinderState));
        EXPECT_FALSE(releaseControlsNotOnCopedent(frame));
        EXPECT_EQ(toasts.size(), c.toast.empty() ? 0u : 1u);
    }
}

TEST_F(ScaleFrame, ResetDrawsTheOpenNeckAgain) {
    // Switches to scale-finder mode so that resetCurrentMode acts on the scale finder state.
    frame.switchMode(kModeScaleFinder);
    const std::vector<ScalePosition> open = notes();
    // Whether or not anything was changed before, the initial record gets its neck back.
    for (bool engage : {false, true}) {
        SCOPED_TRACE(engage);
        if (engage) {
            ASSERT_TRUE(toggleScaleControl(frame, ControlKind::Pedal, "P1"));
        }
        frame.resetCurrentMode();
        EXPECT_EQ(notes(), open);
    }
}

TEST(ScaleLines, NotesAndIntervalsByDisplayMode) {
    struct Case {
        // Mode "none" leaves the interval line empty, and an unknown scale leaves both lines
        // empty.
        std::string root, scale, mode, notes, intervals;
    };
    const std::vector<Case> cases = {
        {"C", "Ionian", "intervals", "C-D-E-F-G-A-B-C", "R-M2-M3-P4-P5-M6-M7-R"},
        {"C", "Ionian", "symbols", "C-D-E-F-G-A-B-C", "R-2nd-3rd-4th-5th-6th-7th-R"},
        {"C", "Ionian", "none", "C-D-E-F-G-A-B-C", ""},
        // Spelled for the scale: flats in F, sharps in E.
        {"F", "Ionian", "intervals", "F-G-A-B\u266D-C-D-E-F", "R-M2-M3-P4-P5-M6-M7-R"},
        {"E", "Aeolian", "intervals", "E-F\u266F-G-A-B-C-D-E", "R-M2-m3-P4-P5-m6-m7-R"},
        {"C", "No Such Scale", "intervals", "", ""},
    };
    for (const Case& c : cases) {
        const ScaleLines lines = scaleLines(c.root, c.scale, c.mode);
        EXPECT_EQ(joinScaleLine(lines.notes), c.notes) << c.root << " " << c.scale;
        EXPECT_EQ(joinScaleLine(lines.intervals), c.intervals)
            << c.root << " " << c.scale << " " << c.mode;
    }
}

TEST_F(ScaleFrame, ScalesHandedOverFromAChord) {
    // Prepares the chord finder as if C Major 7 (semitones 0, 4, 7, 11) were selected.
    frame.updateFinder([](FinderState& s) {
        s.selectedRootNote = "C";
        s.selectedChordType = "Major 7";
        s.activeIntervalFilters = {0, 4, 7, 11};
    });
    // Switches the app to scale-finder mode, fills filteredScales, selects the first one and
    // records the chord as context.
    findScalesForChordType(frame);
    const ScaleFinderState& s = frame.scaleFinderState;
    EXPECT_EQ(frame.appMode, kModeScaleFinder);
    ASSERT_TRUE(s.filteredScales.has_value());
    ASSERT_FALSE(s.filteredScales->empty());
    EXPECT_EQ(s.selectedScale, s.filteredScales->front());
    ASSERT_TRUE(s.contextChord.has_value());
    EXPECT_EQ(scaleOptionsHeading(*s.contextChord), "Scale Options for C Major 7");
    EXPECT_EQ(chordContextLine(*s.contextChord), "Chord Context: C Major 7");

    // Exactly the catalogue scales holding C, E, G and B, in catalogue order.
    std::vector<std::string> expected;
    for (const Scale& scale : SCALES())
        if ((scale.intervals.mask() & 0x891) == 0x891) expected.emplace_back(scale.name);
    std::vector<std::string> got = *s.filteredScales;
    // Both lists are sorted, so only membership is compared here, not order.
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
    EXPECT_NE(std::find(got.begin(), got.end(), "Ionian"), got.end());
    EXPECT_EQ(std::find(got.begin(), got.end(), "Aeolian"), got.end());
    EXPECT_EQ(scaleCountLine(got.size()), std::to_string(got.size()) + " scales available");
    EXPECT_EQ(scaleCountLine(1), "1 scale available");

    // A scale chosen in the dialog keeps the list; the list's own buttons choose within it.
    storeScaleSelection(frame, "D", "Dorian");
    EXPECT_EQ(s.selectedRoot, "D");
    EXPECT_TRUE(s.filteredScales.has_value());
    EXPECT_TRUE(s.contextChord.has_value());
    chooseScale(frame, "Lydian");
    EXPECT_EQ(s.selectedScale, "Lydian");

    // Drops the list and the chord context but keeps the chosen root and scale.
    showOnlySelectedScale(frame);
    EXPECT_FALSE(s.filteredScales.has_value());
    EXPECT_FALSE(s.contextChord.has_value());
    EXPECT_EQ(s.selectedScale, "Lydian");
    EXPECT_EQ(s.selectedRoot, "D");
}

TEST_F(ScaleFrame, ThePdfButtonFollowsRootAndScale) {
    toggleScaleControl(frame, ControlKind::Pedal, "P1");
    toggleScaleControl(frame, ControlKind::Lever, "LKL");
    const ScaleExportItem item =
        makeScaleExportItem(frame.scaleFinderState, frame.selectedCopedent);
    // The expected id joins root, scale, "default", the copedent id, then P1 and LKL, and ends
    // with a dash.
    EXPECT_EQ(item.id, "C-Ionian-default-varo_e9_3p_5kl_1hs-P1-LKL-");
    EXPECT_EQ(item.notesOnFretboard, notes());
    ASSERT_TRUE(item.copedent);
    EXPECT_EQ(item.copedent->id, frame.selectedCopedent.id);

    // The fields are the label, whether this root and scale are listed, and whether the button can
    // be pressed; only a full list with the pair absent turns pressing off.
    EXPECT_EQ(scalePdfButtonState(frame.scaleExportList, "C", "Ionian"),
              (ScalePdfButton{"Add to PDF Export", false, true}));
    toggleScalePdf(frame);
    ASSERT_EQ(frame.scaleExportList.size(), 1u);
    EXPECT_EQ(scalePdfButtonState(frame.scaleExportList, "C", "Ionian"),
              (ScalePdfButton{"Remove from PDF", true, true}));

    // With other controls the button still reads "Remove" and a press removes the listed item.
    toggleScaleControl(frame, ControlKind::Pedal, "P1");
    toggleScalePdf(frame);
    EXPECT_TRUE(frame.scaleExportList.empty());

    // A full list disables adding but never removing.
    std::vector<ScaleExportItem> full;
    // Twenty items fill the list; only item 7 is D Dorian, and none is C Ionian.
    for (int i = 0; i < 20; ++i) {
        ScaleExportItem other = item;
        other.id = "item" + std::to_string(i);
        other.rootNote = i == 7 ? "D" : "C";
        other.scaleName = i == 7 ? "Dorian" : "Aeolian";
        full.push_back(other);
    }
    frame.setScaleExportList(full);
    EXPECT_EQ(scalePdfButtonState(frame.scaleExportList, "C", "Ionian"),
              (ScalePdfButton{"Add to PDF Export", false, false}));
    EXPECT_EQ(scalePdfButtonState(frame.scaleExportList, "D", "Dorian"),
              (ScalePdfButton{"Remove from PDF", true, true}));
    toasts.clear();
    // Adding C Ionian to the full list is refused: the size stays 20 and exactly one toast
    // explains the limit.
    toggleScalePdf(frame);
    EXPECT_EQ(frame.scaleExportList.size(), 20u);
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].first, "Maximum of 20 scales can be selected for PDF export.");
}

TEST_F(ScaleFrame, PlaySettingsAndRequests) {
    // Out-of-range settings are corrected: speed 50 is stored as 100, slider position 100 maps to
    // 800 ms, an unknown direction becomes "up" and volume is capped at 1.0.
    setScaleSpeed(frame, 50);
    EXPECT_EQ(frame.scaleFinderState.scaleSpeed, 100);
    setScaleSpeed(frame, sliderPositionToSpeed(100));
    EXPECT_EQ(frame.scaleFinderState.scaleSpeed, 800);
    EXPECT_EQ(scaleSpeedText(800), "800ms");
    setScaleDirection(frame, "sideways");
    EXPECT_EQ(frame.scaleFinderState.scaleDirection, "up");
    setScaleVolume(frame, 1.7);
    EXPECT_EQ(frame.scaleFinderState.scaleVolume, 1.0);
    EXPECT_EQ(volumePercentText(0.3), "30%");
    setScaleSpeed(frame, 400);
    setScaleDirection(frame, "up-down");

    // Alone: 15 notes, the last starting at 5600 ms; over nothing.
    auto alone = prepareScalePlay(frame.scaleFinderState, "Ionian");
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->arrangedNotes.size(), 15u);
    EXPECT_FALSE(alone->chordNotes);
    EXPECT_EQ(alone->plan.steps.back().startMs, 5600);
    EXPECT_EQ(alone->plan.endMs, 6100);
    EXPECT_EQ(alone->plan.steps.back().highlightIndex, 0);

    // Over the chord it came from, when the option is on; a harmony click always.
    frame.handleFindScales("C", {"Ionian", "Lydian"}, "C Major 7");
    auto over = prepareScalePlay(frame.scaleFinderState, "Lydian");
    ASSERT_TRUE(over && over->chordNotes);
    EXPECT_FALSE(over->chordNotes->empty());
    EXPECT_EQ(over->plan.steps.front().startMs, 100);
    EXPECT_EQ(over->options.noteInterval, 400);
    // With chord context off, scale play has no chord notes, while a chord click still brings
    // them; an unknown scale gives no plan at all.
    setChordContextEnabled(frame, false);
    EXPECT_FALSE(prepareScalePlay(frame.scaleFinderState, "Lydian")->chordNotes);
    auto clicked = prepareChordClickPlay(frame.scaleFinderState, "D Minor Triad");
    ASSERT_TRUE(clicked && clicked->chordNotes);
    EXPECT_FALSE(prepareScalePlay(frame.scaleFinderState, "No Such Scale"));
}

} // namespace
} // namespace quendel
