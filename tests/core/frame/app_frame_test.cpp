/*
 * Tests AppFrame, which holds the window's state over a key-value store. start reads the saved
 * custom copedents and last selection, selection changes are written back, and separate per-mode
 * records persist across mode switches. The tests also cover the capped PDF chord and scale export
 * lists, how their entries are told apart, favourite writes reported as frame changes, and the
 * scale-finder hand-off. Each test builds its own MemoryStore, so nothing is shared.
 */
#include "core/copedent/default_copedents.h"
#include "core/favorites/favorites.h"
#include "core/frame/app_frame.h"
#include "core/util/log.h"

#include <gtest/gtest.h>

namespace quendel {
namespace {

// Collects every toast as a message and kind pair. fn captures this, so the Toasts object must
// outlive the frame it is given to.
struct Toasts {
    std::vector<std::pair<std::string, std::string>> shown;
    ToastFn fn() {
        return [this](const std::string& m, const std::string& t) { shown.emplace_back(m, t); };
    }
};

// Ids differ for every n while frets repeat every twelve, so entries with equal frets stay
// distinct only through their ids.
Voicing voicingWithId(int n) {
    Voicing v;
    v.fret = n % 12;
    v.id = "v" + std::to_string(n);
    return v;
}

// Copies the first default copedent and renames it, giving a complete custom entry without
// building it field by field.
Copedent custom(const std::string& id, const std::string& name) {
    Copedent c = DEFAULT_COPEDENTS()[0];
    c.id = id;
    c.name = name;
    return c;
}

TEST(AppFrame, StartsWithTheInitialRecords) {
    MemoryStore store;
    AppFrame frame(store, {});
    frame.start();
    EXPECT_EQ(frame.appMode, "finder");
    EXPECT_EQ(frame.currentAppView, "main");
    EXPECT_EQ(frame.selectedCopedent.id, "default-varo_e9_3p_5kl_1hs");
    EXPECT_EQ(frame.finderState.selectedChordType, "Major Triad");
    EXPECT_EQ(frame.finderState.activeIntervalFilters, (std::vector<int>{0, 4, 7}));
    EXPECT_TRUE(frame.decipherState.stringOrderReversed);
    EXPECT_EQ(frame.scaleFinderState.scaleSpeed, 400);
    EXPECT_DOUBLE_EQ(frame.scaleFinderState.chordVolume, 0.8);
    EXPECT_EQ(frame.voiceLeaderState.measures.size(), 4u);
    EXPECT_EQ(frame.voiceLeaderState.measures[3].slots[3].beat, 4);
    EXPECT_EQ(frame.voiceLeaderState.fretRange, (std::pair<int, int>{0, 11}));
}

// The custom list is stored as JSON under its key and appended after the four defaults. A saved id
// matching no copedent falls back to the default selection, and the stored key is removed.
TEST(AppFrame, RestoresTheLastSelectionOrForgetsAnUnknownOne) {
    MemoryStore store;
    Json list = Json::array({toJson(custom("custom-5", "Mine"))});
    store.set(kCustomCopedentsKey, list.dump());
    store.set(kLastSelectedCopedentKey, "custom-5");
    AppFrame frame(store, {});
    frame.start();
    EXPECT_EQ(frame.selectedCopedent.id, "custom-5");
    ASSERT_EQ(frame.allCopedents().size(), 5u);
    EXPECT_EQ(frame.allCopedents()[4].name, "Mine");

    store.set(kLastSelectedCopedentKey, "custom-gone");
    AppFrame again(store, {});
    again.start();
    EXPECT_EQ(again.selectedCopedent.id, "default-varo_e9_3p_5kl_1hs");
    EXPECT_EQ(store.get(kLastSelectedCopedentKey), std::nullopt);
}

TEST(AppFrame, UnreadableCustomListIsEmptyAndNotOverwritten) {
    // Both malformed JSON and valid JSON that is not an array count as unreadable. In either case
    // the list starts empty, the stored text is not overwritten, a log line is written and one
    // start notice is queued.
    for (const char* stored : {"{not json", R"({"a":1})"}) {
        MemoryStore store;
        store.set(kCustomCopedentsKey, stored);
        std::vector<std::string> logs;
        auto previous = setLogSink([&](const std::string& l) { logs.push_back(l); });
        AppFrame frame(store, {});
        frame.start();
        setLogSink(previous);
        EXPECT_TRUE(frame.customCopedents.empty());
        EXPECT_EQ(frame.allCopedents().size(), 4u);
        EXPECT_EQ(store.get(kCustomCopedentsKey), stored);
        EXPECT_FALSE(logs.empty());
        // The window says so once it is up.
        ASSERT_EQ(frame.startNotices.size(), 1u);
        EXPECT_NE(frame.startNotices[0].find("could not be read"), std::string::npos);
    }
}

// selectCopedent keeps its own copy, so editing the caller's object afterwards does not reach the
// frame. The chosen id is saved as the last selection.
TEST(AppFrame, SelectionIsACopyAndIsRemembered) {
    MemoryStore store;
    AppFrame frame(store, {});
    frame.start();
    Copedent c6 = DEFAULT_COPEDENTS()[1];
    frame.selectCopedent(c6);
    c6.name = "changed afterwards";
    EXPECT_EQ(frame.selectedCopedent.name, "Varo C6 5P-4KL");
    EXPECT_EQ(store.get(kLastSelectedCopedentKey), "default-varo_c6_5p_4kl");
}

// With writes failing, the selection still changes in memory but the custom list does not, and
// setCustomCopedents reports failure with a message. The first log line comes from saving the
// selection.
TEST(AppFrame, AFailedWriteLeavesTheListAsStored) {
    MemoryStore store;
    store.setFailWrites(true);
    std::vector<std::string> logs;
    auto previous = setLogSink([&](const std::string& l) { logs.push_back(l); });
    AppFrame frame(store, {});
    frame.start();
    frame.selectCopedent(DEFAULT_COPEDENTS()[2]);
    const StoreResult written = frame.setCustomCopedents({custom("custom-1", "A")});
    setLogSink(previous);
    EXPECT_FALSE(written.success);
    EXPECT_FALSE(written.error.empty());
    EXPECT_EQ(frame.selectedCopedent.id, "default-gfi_12u_7p_5kl");
    EXPECT_TRUE(frame.customCopedents.empty());
    ASSERT_GE(logs.size(), 2u);
    EXPECT_NE(logs[0].find("Failed to save last selected copedent:"), std::string::npos);
}

// setModeOperations registers a stop callback, run on a switch to a different mode, and a reset
// callback that, when set, replaces the built-in reset. Without a reset callback, resetCurrentMode
// restores only the current mode's record to its initial values.
TEST(AppFrame, ModeRecordsSurviveSwitchingAndResetRestoresOne) {
    MemoryStore store;
    AppFrame frame(store, {});
    frame.start();
    int stops = 0;
    frame.setModeOperations([&] { ++stops; }, {});
    frame.updateFinder([](FinderState& s) { s.selectedRootNote = "F#"; });
    frame.switchMode(kModeDecipher);
    EXPECT_EQ(stops, 1);
    frame.switchMode(kModeDecipher); // same mode: nothing runs
    EXPECT_EQ(stops, 1);
    frame.setModeOperations({}, {});
    frame.updateDecipher([](DecipherState& s) { s.fret = 5; });
    frame.switchMode(kModeFinder);
    EXPECT_EQ(frame.finderState.selectedRootNote, "F#");
    EXPECT_EQ(frame.decipherState.fret, 5);
    frame.resetCurrentMode();
    EXPECT_EQ(frame.finderState.selectedRootNote, "C");
    EXPECT_EQ(frame.decipherState.fret, 5);

    int resets = 0;
    frame.setModeOperations({}, [&] { ++resets; });
    frame.updateFinder([](FinderState& s) { s.selectedRootNote = "D"; });
    frame.resetCurrentMode();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(frame.finderState.selectedRootNote, "D");
}

// At 60 entries a new one is refused with an error toast, but toggling a listed entry off still
// works, bringing the count to 59.
TEST(AppFrame, ChordListHoldsSixtyAndAlwaysLetsAnEntryGo) {
    MemoryStore store;
    Toasts toasts;
    AppFrame frame(store, toasts.fn());
    for (int i = 0; i < 60; ++i)
        EXPECT_TRUE(frame.togglePdfSelect(voicingWithId(i)));
    EXPECT_FALSE(frame.togglePdfSelect(voicingWithId(60)));
    EXPECT_EQ(frame.pdfExportList.size(), 60u);
    ASSERT_EQ(toasts.shown.size(), 1u);
    EXPECT_EQ(toasts.shown[0].first, "Maximum of 60 chords can be selected for PDF export.");
    EXPECT_EQ(toasts.shown[0].second, "error");
    EXPECT_TRUE(frame.togglePdfSelect(voicingWithId(7)));
    EXPECT_EQ(frame.pdfExportList.size(), 59u);
    EXPECT_FALSE(frame.isInPdfList(voicingWithId(7)));
}

// With no ids, entries at the same fret are told apart by chord name and by pedal combination.
// Removing the middle entry keeps the other two in insertion order.
TEST(AppFrame, IdentificationResultsAreTellApartByFretControlsAndName) {
    MemoryStore store;
    AppFrame frame(store, {});
    Voicing a;
    a.fret = 0;
    a.chordName = "E Major Triad";
    Voicing b = a;
    b.chordName = "G# Minor #5 Triad";
    Voicing c = a;
    c.pedalCombo = {"P1"};
    frame.togglePdfSelect(a);
    frame.togglePdfSelect(b);
    frame.togglePdfSelect(c);
    EXPECT_EQ(frame.pdfExportList.size(), 3u);
    frame.togglePdfSelect(b);
    ASSERT_EQ(frame.pdfExportList.size(), 2u);
    EXPECT_EQ(frame.pdfExportList[0].chordName, "E Major Triad");
    EXPECT_EQ(frame.pdfExportList[1].pedalCombo, (std::vector<std::string>{"P1"}));
}

TEST(AppFrame, FavouritesWrittenToItsStoreAreAChangeOfTheFrame) {
    MemoryStore store;
    MemoryStore elsewhere;
    AppFrame frame(store, {});
    int changes = 0;
    // Comparing change with Favorites adds 1 or 0, so only favourite changes are counted.
    frame.subscribe([&](FrameChange change) { changes += change == FrameChange::Favorites; });
    FavoriteChordData data;
    data.chordName = "E Major Triad";
    data.pedalCombo = {"P1", "P2"};

    // Whoever writes them: a view's star, a dialog, an import.
    ASSERT_TRUE(toggleFavoriteStatus(store, "e9", data, {"E9", "E9"}).success);
    EXPECT_EQ(changes, 1);
    ASSERT_TRUE(removeFavoriteChord(store, "e9", favoriteIdFor(data)));
    EXPECT_EQ(changes, 2);
    ASSERT_TRUE(toggleFavoriteStatus(elsewhere, "e9", data, {"E9", "E9"}).success);
    EXPECT_EQ(changes, 2) << "another store's favourites are not the frame's";
    // Reading the store afresh (after a restore) reads the favourites afresh too.
    frame.start();
    EXPECT_EQ(changes, 3);
}

// Runs twice, with and without an id. In both passes the copedent pointer separates the entries,
// and removing the second leaves the first with its own copedent.
TEST(AppFrame, TheSamePlaceOnAnotherCopedentIsAnotherEntry) {
    MemoryStore store;
    AppFrame frame(store, {});
    const auto e9 = std::make_shared<const Copedent>(DEFAULT_COPEDENTS()[0]);
    const auto twelve = std::make_shared<const Copedent>(DEFAULT_COPEDENTS()[2]);
    for (const bool withId : {true, false}) {
        SCOPED_TRACE(withId ? "result entries" : "entries without an id");
        // Clearing at the start of each pass keeps the second pass from seeing the first pass's
        // entries.
        frame.setPdfExportList({});
        Voicing onE9;
        onE9.chordName = "E Major Triad";
        if (withId) onE9.id = "0----0";
        onE9.selectedCopedent = e9;
        Voicing onTwelve = onE9;
        onTwelve.selectedCopedent = twelve;

        ASSERT_TRUE(frame.togglePdfSelect(onE9));
        EXPECT_FALSE(frame.isInPdfList(onTwelve));
        ASSERT_TRUE(frame.togglePdfSelect(onTwelve));
        ASSERT_EQ(frame.pdfExportList.size(), 2u);
        ASSERT_TRUE(frame.togglePdfSelect(onTwelve));
        ASSERT_EQ(frame.pdfExportList.size(), 1u);
        EXPECT_EQ(frame.pdfExportList[0].selectedCopedent, e9);
    }
}

// The scale list is capped at 20, and the 21st toggle is refused with exactly one toast.
TEST(AppFrame, ScaleListHoldsTwenty) {
    MemoryStore store;
    Toasts toasts;
    AppFrame frame(store, toasts.fn());
    for (int i = 0; i < 21; ++i) {
        ScaleExportItem item;
        item.id = "s" + std::to_string(i);
        frame.toggleScaleSelect(item);
    }
    EXPECT_EQ(frame.scaleExportList.size(), 20u);
    ASSERT_EQ(toasts.shown.size(), 1u);
    EXPECT_EQ(toasts.shown[0].first, "Maximum of 20 scales can be selected for PDF export.");
}

// handleFindScales switches to the scale finder and selects the first given scale. With an empty
// list, the previous selection stays.
TEST(AppFrame, FindScalesHandsOverAndSwitches) {
    MemoryStore store;
    AppFrame frame(store, {});
    frame.handleFindScales("E", {"Ionian", "Lydian"}, "E Major Triad");
    EXPECT_EQ(frame.appMode, "scaleFinder");
    EXPECT_EQ(frame.scaleFinderState.selectedRoot, "E");
    EXPECT_EQ(frame.scaleFinderState.selectedScale, "Ionian");
    EXPECT_EQ(frame.scaleFinderState.filteredScales->size(), 2u);
    EXPECT_EQ(frame.scaleFinderState.contextChord, "E Major Triad");
    frame.handleFindScales("D", {}, "D x");
    EXPECT_EQ(frame.scaleFinderState.selectedScale, "Ionian");
}

} // namespace
} // namespace quendel
