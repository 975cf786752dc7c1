/*
 * Drives the decipher flow through an AppFrame on an in-memory store. Strings and controls are
 * toggled into frame.decipherState, beginDecipher checks the selection and empties earlier
 * readings when it succeeds, and runDecipher fills decipherResults and returns their count.
 * Refusals reach the test as recorded toasts. Further tests cover control tooltips and offered
 * controls, the fret range, string chip order, putting readings on the PDF list, and the watch
 * that resets the decipher state when the copedent changes.
 */
#include "core/decipher/chord_decipher.h"

#include "core/copedent/default_copedents.h"
#include "core/store/key_value_store.h"
#include "core/util/log.h"
#include "core/visualizer/fretboard_card.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quendel {
namespace {

// One toast as the frame reports it: the text and its type, such as "error" or "info".
struct Toast {
    std::string message;
    std::string type;
};

// A started frame on the first built-in copedent (E9) that records its toasts.
struct DecipherFrame : ::testing::Test {
    // Declared before frame, as are toasts, because members are built in declaration order and
    // frame's initializer uses both.
    MemoryStore store;
    std::vector<Toast> toasts;
    AppFrame frame{store, [this](const std::string& m, const std::string& t) {
                       toasts.push_back({m, t});
                   }};
    // The log sink in place before the test, put back in TearDown.
    LogSink previousLog;

    void SetUp() override {
        // Log output is dropped during the test; setLogSink hands back the sink it replaces.
        previousLog = setLogSink([](const std::string&) {});
        // Starting selects the first built-in copedent, and every test of this fixture relies on
        // that id.
        frame.start();
        ASSERT_EQ(frame.selectedCopedent.id, "default-varo_e9_3p_5kl_1hs");
    }
    void TearDown() override { setLogSink(previousLog); }

    // Each id is toggled, so picking a string already selected removes it instead.
    void pick(std::initializer_list<int> strings) {
        for (int s : strings)
            toggleDecipherString(frame, s);
    }
    // Chord names of the current results in ranking order, with an empty string for a reading
    // without a name.
    std::vector<std::string> readings() const {
        std::vector<std::string> names;
        for (const Voicing& v : frame.decipherState.decipherResults)
            names.push_back(v.chordName.value_or(""));
        return names;
    }
};

TEST_F(DecipherFrame, PedalsCombineOnlyWithTheirNeighbours) {
    // P1 is accepted. P3 is refused because it is not next to P1, with one error toast, and the
    // selection stays as it was.
    EXPECT_TRUE(toggleDecipherControl(frame, ControlKind::Pedal, "P1"));
    EXPECT_FALSE(toggleDecipherControl(frame, ControlKind::Pedal, "P3"));
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].message, "You can only select two pedals that are adjacent to each other.");
    EXPECT_EQ(toasts[0].type, "error");
    EXPECT_EQ(frame.decipherState.selectedPedals, (IdList{"P1"}));

    EXPECT_TRUE(toggleDecipherControl(frame, ControlKind::Pedal, "P2"));
    EXPECT_EQ(frame.decipherState.selectedPedals, (IdList{"P1", "P2"}));

    // A third pedal is refused whichever it is; the two stay engaged.
    EXPECT_FALSE(toggleDecipherControl(frame, ControlKind::Pedal, "P3"));
    EXPECT_EQ(toasts.back().message, "You can select a maximum of two adjacent pedals.");
    EXPECT_EQ(frame.decipherState.selectedPedals, (IdList{"P1", "P2"}));

    // Releasing goes through the same check and keeps the order of the others.
    EXPECT_TRUE(toggleDecipherControl(frame, ControlKind::Pedal, "P1"));
    EXPECT_EQ(frame.decipherState.selectedPedals, (IdList{"P2"}));

    // Levers that work against each other on the same knee are refused too.
    EXPECT_TRUE(toggleDecipherControl(frame, ControlKind::Lever, "LKL"));
    EXPECT_FALSE(toggleDecipherControl(frame, ControlKind::Lever, "LKR"));
    EXPECT_EQ(frame.decipherState.selectedLevers, (IdList{"LKL"}));
}

// The tooltip lists each change as string and signed semitones, for example "S2: +1st, S6: -2st"
// for RKL. A control with no changes, or only a zero change, reads "No changes defined".
TEST(EngagedControls, TooltipsAndOfferedControls) {
    const Copedent& e9 = DEFAULT_COPEDENTS().front();
    EXPECT_EQ(controlTooltip(*e9.findControl("P1")), "S5: +2st, S10: +2st");
    EXPECT_EQ(controlTooltip(*e9.findControl("RKL")), "S2: +1st, S6: -2st");
    EXPECT_EQ(controlTooltip(*e9.findControl("LKR")), "S4: -1st, S8: -1st");
    Control silent;
    silent.id = "M1";
    silent.name = "Half stop";
    EXPECT_EQ(controlTooltip(silent), "No changes defined");
    // A change of 0 semitones on string 3 still counts as no change.
    silent.changes.emplace_back(3, 0);
    EXPECT_EQ(controlTooltip(silent), "No changes defined");

    // Only active knee levers are offered; every pedal is.
    std::vector<std::string> levers;
    for (const Control* c : offeredControls(e9, ControlKind::Lever))
        levers.push_back(c->id);
    // Lever slots come in copedent order, not sorted by id.
    EXPECT_EQ(levers, (std::vector<std::string>{"LKL", "VL", "LKR", "RKL", "RKR", "RKR2"}))
        << "lever slots in copedent order";
    EXPECT_EQ(offeredControls(e9, ControlKind::Pedal).size(), 3u);
    // The E9 has no mechanisms, so none are offered.
    EXPECT_TRUE(offeredControls(e9, ControlKind::Mechanism).empty());
}

TEST_F(DecipherFrame, NamesTheOpenE9Strings) {
    // Fewer than three strings: refused, and earlier readings stay.
    pick({4, 5, 6});
    EXPECT_TRUE(beginDecipher(frame));
    // runDecipher returns how many readings it found.
    EXPECT_GT(runDecipher(frame), 0u);
    const std::vector<std::string> triad = readings();
    ASSERT_FALSE(triad.empty());
    EXPECT_EQ(triad.front(), "E Major Triad");
    const Voicing& best = frame.decipherState.decipherResults.front();
    EXPECT_EQ(best.fret, 0);
    EXPECT_TRUE(best.pedalCombo.empty());
    // Only the three selected strings are marked as played in the best reading.
    int played = 0;
    for (const StringNote& n : best.notes)
        if (n.isPlayedInVoicing) ++played;
    EXPECT_EQ(played, 3);

    // Releasing string 6 leaves two strings, below the three that beginDecipher needs.
    toggleDecipherString(frame, 6);
    toasts.clear();
    EXPECT_FALSE(beginDecipher(frame));
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].message, "Please select at least three strings to decipher a chord.");
    EXPECT_EQ(toasts[0].type, "error");
    // A refused start leaves the earlier readings in place.
    EXPECT_EQ(readings(), triad);

    // The order the strings were picked in does not change the readings.
    toggleDecipherString(frame, 6);
    toggleDecipherString(frame, 4);
    toggleDecipherString(frame, 4);
    // Trace: {4,5} after the refusal, 6 added gives {4,5,6}, 4 released gives {5,6}, and 4 again
    // gives {5,6,4}. A re-picked string goes to the end.
    EXPECT_EQ(frame.decipherState.selectedStrings, (std::vector<int>{5, 6, 4}));
    ASSERT_TRUE(beginDecipher(frame));
    // A successful start empties the readings before any new run.
    EXPECT_TRUE(frame.decipherState.decipherResults.empty());
    runDecipher(frame);
    EXPECT_EQ(readings(), triad);

    // With P1 and P2 down the same strings sound a different chord at the bar.
    toggleDecipherControl(frame, ControlKind::Pedal, "P1");
    toggleDecipherControl(frame, ControlKind::Pedal, "P2");
    // At fret 3 with P1 and P2 the same strings sound C major.
    setDecipherFret(frame, 3);
    ASSERT_TRUE(beginDecipher(frame));
    runDecipher(frame);
    ASSERT_FALSE(readings().empty());
    EXPECT_EQ(readings().front(), "C Major Triad");
    EXPECT_EQ(frame.decipherState.decipherResults.front().pedalCombo, (IdList{"P1", "P2"}));
}

TEST_F(DecipherFrame, NothingNamedIsToldAsInfo) {
    // RKL raises string 2 to E4: with strings 3 and 4 only two pitch classes sound.
    pick({2, 3, 4});
    ASSERT_TRUE(toggleDecipherControl(frame, ControlKind::Lever, "RKL"));
    ASSERT_TRUE(beginDecipher(frame));
    toasts.clear();
    // Zero readings: the results stay empty and the frame raises one "info" toast, not an error.
    EXPECT_EQ(runDecipher(frame), 0u);
    EXPECT_TRUE(frame.decipherState.decipherResults.empty());
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].message, "Could not identify a common chord with the selected notes.");
    EXPECT_EQ(toasts[0].type, "info");

    // Four strings at the open position read first as G# Minor 7#5.
    toggleDecipherControl(frame, ControlKind::Lever, "RKL");
    toggleDecipherString(frame, 2);
    toggleDecipherString(frame, 3);
    pick({5, 6, 7});
    ASSERT_TRUE(beginDecipher(frame));
    runDecipher(frame);
    ASSERT_FALSE(readings().empty());
    EXPECT_EQ(readings().front(), "G# Minor 7#5");
}

TEST_F(DecipherFrame, FretIsKeptOnTheNeck) {
    for (const auto& [typed, stored] :
         std::vector<std::pair<int, int>>{{7, 7}, {24, 24}, {25, 24}, {-3, 0}, {0, 0}}) {
        setDecipherFret(frame, typed);
        EXPECT_EQ(frame.decipherState.fret, stored) << typed;
    }
}

TEST_F(DecipherFrame, ChipsFollowTheCopedentOrReverseIt) {
    const std::vector<int> forward{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // A started frame shows string chips reversed by default, and decipherStringOrder then lists
    // strings 10 down to 1.
    EXPECT_TRUE(frame.decipherState.stringOrderReversed);
    EXPECT_EQ(decipherStringOrder(frame.selectedCopedent, true),
              std::vector<int>(forward.rbegin(), forward.rend()));
    flipDecipherStringOrder(frame);
    EXPECT_FALSE(frame.decipherState.stringOrderReversed);
    EXPECT_EQ(decipherStringOrder(frame.selectedCopedent, false), forward);
    // The heading puts the count in parentheses after a fixed title.
    EXPECT_EQ(decipherResultsHeading(3), "Possible Chord Interpretations (3 found)");
}

TEST_F(DecipherFrame, TwoReadingsAreTwoEntriesOfThePdfList) {
    pick({4, 5, 6});
    beginDecipher(frame);
    runDecipher(frame);
    // Copies are taken, since the next run replaces decipherResults.
    const Voicing first = frame.decipherState.decipherResults.front();
    setDecipherFret(frame, 5);
    beginDecipher(frame);
    runDecipher(frame);
    const Voicing second = frame.decipherState.decipherResults.front();
    ASSERT_EQ(second.fret, 5);

    // Readings of the same strings at frets 0 and 5 are distinct PDF entries.
    EXPECT_TRUE(frame.togglePdfSelect(first));
    EXPECT_TRUE(frame.togglePdfSelect(second));
    EXPECT_EQ(frame.pdfExportList.size(), 2u);
    EXPECT_TRUE(isDecipherResultSelected(frame, first));
    EXPECT_TRUE(isDecipherResultSelected(frame, second));

    // Another reading of the same notes (a different name) is not the listed one.
    if (frame.decipherState.decipherResults.size() > 1) {
        const Voicing other = frame.decipherState.decipherResults[1];
        EXPECT_FALSE(isDecipherResultSelected(frame, other));
    }

    // Toggling an entry already listed removes only that one.
    EXPECT_TRUE(frame.togglePdfSelect(first));
    EXPECT_FALSE(isDecipherResultSelected(frame, first));
    EXPECT_TRUE(isDecipherResultSelected(frame, second));
    EXPECT_EQ(frame.pdfExportList.size(), 1u);
}

TEST_F(DecipherFrame, AListedReadingStaysListedWhateverItsCardMutes) {
    setDecipherFret(frame, 0);
    ASSERT_TRUE(toggleDecipherControl(frame, ControlKind::Lever, "LKL"));
    pick({4, 5, 6});
    ASSERT_TRUE(beginDecipher(frame));
    ASSERT_GT(runDecipher(frame), 0u);
    const Voicing reading = frame.decipherState.decipherResults.front();
    // The reading's id is compared as given; it is built from the fret and the engaged controls.
    EXPECT_EQ(reading.id, "decipher-0--LKL-");

    // Muting string 4, the lever's string, takes the lever out of the card's export form.
    FretboardCard mutedFirst(reading, reading.chordName.value_or(""));
    ASSERT_TRUE(mutedFirst.toggleString(4));
    ASSERT_TRUE(mutedFirst.exportForm().leverCombo.empty());
    // The muted form lacks the lever, yet listing it still marks the unmuted reading as selected.
    ASSERT_TRUE(frame.togglePdfSelect(mutedFirst.exportForm()));
    EXPECT_TRUE(isDecipherResultSelected(frame, reading));
    // Toggling the same form again removes that entry, leaving the list empty.
    ASSERT_TRUE(frame.togglePdfSelect(mutedFirst.exportForm()));
    EXPECT_TRUE(frame.pdfExportList.empty());

    // Listed first and muted afterwards: the next press takes the one entry out again.
    FretboardCard mutedAfter(reading, reading.chordName.value_or(""));
    ASSERT_TRUE(frame.togglePdfSelect(mutedAfter.exportForm()));
    ASSERT_TRUE(mutedAfter.toggleString(4));
    // Muting after listing does not change which entry the reading matches.
    EXPECT_TRUE(isDecipherResultSelected(frame, reading));
    ASSERT_TRUE(frame.togglePdfSelect(mutedAfter.exportForm()));
    EXPECT_TRUE(frame.pdfExportList.empty());
    EXPECT_FALSE(isDecipherResultSelected(frame, reading));
}

TEST_F(DecipherFrame, AnotherCopedentResetsTheRecordWhileShown) {
    // The watch records the current copedent. check resets the decipher state and returns true
    // only once after the selected copedent changes.
    DecipherChangeWatch watch(frame);
    pick({4, 5, 6});
    toggleDecipherControl(frame, ControlKind::Pedal, "P1");
    setDecipherFret(frame, 7);
    beginDecipher(frame);
    runDecipher(frame);
    flipDecipherStringOrder(frame);
    // Changing strings, pedals, fret, results and chip order on the same copedent is no reason to
    // reset.
    EXPECT_FALSE(watch.check(frame)) << "same copedent: nothing to reset";
    EXPECT_EQ(frame.decipherState.fret, 7);

    frame.selectCopedent(DEFAULT_COPEDENTS()[1]);
    EXPECT_TRUE(watch.check(frame));
    const DecipherState& s = frame.decipherState;
    EXPECT_EQ(s.fret, 0);
    EXPECT_TRUE(s.selectedStrings.empty());
    EXPECT_TRUE(s.selectedPedals.empty());
    EXPECT_TRUE(s.decipherResults.empty());
    // The reset restores the reversed chip order as well as clearing selections, fret and results.
    EXPECT_TRUE(s.stringOrderReversed);
    EXPECT_FALSE(watch.check(frame)) << "the reset is done once";

    // A watch made after the change (the view shown again) takes the new copedent as its own.
    pick({1, 2, 3});
    DecipherChangeWatch later(frame);
    EXPECT_FALSE(later.check(frame));
    EXPECT_EQ(frame.decipherState.selectedStrings.size(), 3u);
}

} // namespace
} // namespace quendel
