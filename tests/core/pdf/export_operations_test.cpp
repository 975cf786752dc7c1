/*
 * Tests the export actions on an AppFrame: reordering, removing and clearing the chord and scale
 * export lists; the chord, scale and Voice Leader PDF exports with their outcomes, toasts, list
 * clearing and request contents; the identity of PDF entries; display-mode options; and the export
 * play plans. ScriptedGenerator records each request and answers save, cancel or throw, so the
 * tests can steer each outcome.
 */
#include "core/copedent/default_copedents.h"
#include "core/pdf/export_operations.h"
#include "core/pdf/export_options.h"
#include "core/pdf/tab_preview_model.h"
#include "core/util/log.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quendel {
namespace {

// Collects each toast as a (message, type) pair. last() returns an empty pair when no toast has
// been shown, so comparisons never index an empty vector.
struct Toasts {
    std::vector<std::pair<std::string, std::string>> shown;
    ToastFn fn() {
        return [this](const std::string& m, const std::string& t) { shown.emplace_back(m, t); };
    }
    std::pair<std::string, std::string> last() const {
        return shown.empty() ? std::pair<std::string, std::string>{} : shown.back();
    }
};

// Every entry shares one chord name but has its own id and fret, so lists can be compared by id.
Voicing entry(int n) {
    Voicing v;
    v.fret = n;
    v.id = "v" + std::to_string(n);
    v.chordName = "E Major Triad";
    return v;
}

ScaleExportItem scale(int n) {
    ScaleExportItem s;
    s.id = "s" + std::to_string(n);
    s.rootNote = "C";
    s.scaleName = "Ionian";
    return s;
}

// Dereferences each id, so it must only be given voicings that have one.
std::vector<std::string> ids(const std::vector<Voicing>& list) {
    std::vector<std::string> out;
    for (const auto& v : list)
        out.push_back(*v.id);
    return out;
}

// A generator that records what it was asked and answers from a script.
struct ScriptedGenerator {
    enum class Answer { Save, Cancel, Throw } answer = Answer::Save;
    std::vector<ChordChartRequest> chordRequests;
    std::vector<ScaleChartRequest> scaleRequests;

    // The first callback serves chord charts and the second scale charts. Each stores a copy of
    // the request before replying, so a throwing reply still leaves the request recorded.
    PdfGenerator generator() {
        return {[this](const ChordChartRequest& r) {
                    chordRequests.push_back(r);
                    return reply();
                },
                [this](const ScaleChartRequest& r) {
                    scaleRequests.push_back(r);
                    return reply();
                }};
    }
    // Save answers true and Cancel false. Throw raises an error whose text the export is expected
    // to write to the log.
    bool reply() const {
        if (answer == Answer::Throw) throw std::runtime_error("page overflow");
        return answer == Answer::Save;
    }
};

class ExportOperations : public ::testing::Test {
protected:
    void SetUp() override {
        // The log sink is swapped in here and restored in TearDown, so log holds exactly this
        // test's lines. The frame is started before its lists are set.
        previousLog = setLogSink([this](const std::string& line) { log.push_back(line); });
        frame.start();
        frame.setPdfExportList({entry(1), entry(2), entry(3)});
        frame.setScaleExportList({scale(1), scale(2)});
    }
    void TearDown() override { setLogSink(previousLog); }
    LogSink previousLog;
    std::vector<std::string> log;
    MemoryStore store;
    Toasts toasts;
    // Members are built in declaration order, so store and toasts exist before frame receives
    // them. The toast callback captures the fixture's this pointer.
    AppFrame frame{store, toasts.fn()};
    ScriptedGenerator script;
};

TEST_F(ExportOperations, ReorderMovesWithinTheListAndIgnoresTheEnds) {
    // Only moves by ±1 that stay inside the list are accepted. Moving past either end, an
    // out-of-range index (7) and a step of 2 are refused and leave the order untouched.
    EXPECT_FALSE(reorderPdfItem(frame, 0, -1));
    EXPECT_FALSE(reorderPdfItem(frame, 2, +1));
    EXPECT_FALSE(reorderPdfItem(frame, 7, -1));
    EXPECT_FALSE(reorderPdfItem(frame, 1, 2));
    EXPECT_EQ(ids(frame.pdfExportList), (std::vector<std::string>{"v1", "v2", "v3"}));
    EXPECT_TRUE(reorderPdfItem(frame, 0, +1));
    EXPECT_EQ(ids(frame.pdfExportList), (std::vector<std::string>{"v2", "v1", "v3"}));
    EXPECT_TRUE(reorderPdfItem(frame, 2, -1));
    EXPECT_EQ(ids(frame.pdfExportList), (std::vector<std::string>{"v2", "v3", "v1"}));

    EXPECT_FALSE(reorderScaleItem(frame, 1, +1));
    EXPECT_TRUE(reorderScaleItem(frame, 1, -1));
    EXPECT_EQ(frame.scaleExportList[0].id, "s2");

    // A fresh entry(3) with the same id removes the listed item, while an id not in the list
    // returns false.
    EXPECT_TRUE(removePdfItem(frame, entry(3)));
    EXPECT_FALSE(removePdfItem(frame, entry(9)));
    EXPECT_EQ(ids(frame.pdfExportList), (std::vector<std::string>{"v2", "v1"}));
    EXPECT_TRUE(removeScaleItem(frame, scale(1)));
    EXPECT_EQ(frame.scaleExportList.size(), 1u);
    clearPdfList(frame);
    clearScaleList(frame);
    EXPECT_TRUE(frame.pdfExportList.empty());
    EXPECT_TRUE(frame.scaleExportList.empty());
}

TEST_F(ExportOperations, ChordExportSavedEmptiesTheListAndPassesTheOptions) {
    // On Saved, the request carries the list in its current order, the frame's copedent and the
    // given options; then the list is emptied and a success toast is shown.
    EXPECT_EQ(handleExportPdf(frame, script.generator(), "tablature", "Set 1", "note-symbol"),
              ExportOutcome::Saved);
    ASSERT_EQ(script.chordRequests.size(), 1u);
    const ChordChartRequest& r = script.chordRequests[0];
    EXPECT_EQ(ids(r.voicings), (std::vector<std::string>{"v1", "v2", "v3"}));
    EXPECT_EQ(r.copedent.id, frame.selectedCopedent.id);
    EXPECT_EQ(r.format, "tablature");
    EXPECT_EQ(r.headerText, "Set 1");
    EXPECT_EQ(r.noteDisplayMode, "note-symbol");
    EXPECT_TRUE(r.maskedStrings.empty());
    EXPECT_FALSE(r.measures);
    EXPECT_TRUE(frame.pdfExportList.empty());
    EXPECT_EQ(toasts.last(),
              (std::pair<std::string, std::string>{"PDF saved successfully!", "success"}));

    // Symbols follow the display mode.
    frame.setPdfExportList({entry(1)});
    // useSymbols is set only by the "symbols" mode. With the defaults, the format is "diagram" and
    // no symbols are used.
    handleExportPdf(frame, script.generator(), "diagram", "", "symbols");
    EXPECT_TRUE(script.chordRequests.back().useSymbols);
    frame.setPdfExportList({entry(1)});
    handleExportPdf(frame, script.generator());
    EXPECT_FALSE(script.chordRequests.back().useSymbols);
    EXPECT_EQ(script.chordRequests.back().format, "diagram");
}

TEST_F(ExportOperations, CancelledOrFailedExportKeepsEverything) {
    // Reordering first makes the check below show that a cancelled export keeps the user's order
    // too, not just the items.
    reorderPdfItem(frame, 0, +1);
    script.answer = ScriptedGenerator::Answer::Cancel;
    EXPECT_EQ(handleExportPdf(frame, script.generator()), ExportOutcome::Cancelled);
    EXPECT_EQ(ids(frame.pdfExportList), (std::vector<std::string>{"v2", "v1", "v3"}));
    EXPECT_EQ(toasts.last(),
              (std::pair<std::string, std::string>{"PDF saving was canceled.", "info"}));
    EXPECT_EQ(handleExportScalesPdf(frame, script.generator()), ExportOutcome::Cancelled);
    EXPECT_EQ(frame.scaleExportList.size(), 2u);

    script.answer = ScriptedGenerator::Answer::Throw;
    EXPECT_EQ(handleExportPdf(frame, script.generator()), ExportOutcome::Failed);
    EXPECT_EQ(frame.pdfExportList.size(), 3u);
    EXPECT_EQ(toasts.last(),
              (std::pair<std::string, std::string>{"Could not create the PDF.", "error"}));
    EXPECT_EQ(handleExportScalesPdf(frame, script.generator()), ExportOutcome::Failed);
    EXPECT_EQ(frame.scaleExportList.size(), 2u);
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("page overflow"), std::string::npos);
    // A frame without a generator fails the same way instead of crashing.
    EXPECT_EQ(handleExportPdf(frame, PdfGenerator{}), ExportOutcome::Failed);
}

TEST_F(ExportOperations, EmptyListsAreRefusedWithTheirMessages) {
    frame.setPdfExportList({});
    frame.setScaleExportList({});
    EXPECT_EQ(handleExportPdf(frame, script.generator()), ExportOutcome::Refused);
    EXPECT_EQ(toasts.last(), (std::pair<std::string, std::string>{
                                 "Please select results to export to PDF.", "error"}));
    EXPECT_EQ(handleExportScalesPdf(frame, script.generator()), ExportOutcome::Refused);
    EXPECT_EQ(toasts.last(), (std::pair<std::string, std::string>{
                                 "Please select scales to export to PDF.", "error"}));
    // An empty progression is refused before the generator is called, and neither request list
    // receives anything.
    EXPECT_EQ(handleExportVLPdf(frame, script.generator(), {}), ExportOutcome::Refused);
    EXPECT_EQ(toasts.last(),
              (std::pair<std::string, std::string>{"No progression to export.", "error"}));
    EXPECT_TRUE(script.chordRequests.empty());
    EXPECT_TRUE(script.scaleRequests.empty());
}

TEST_F(ExportOperations, ScaleAndVoiceLeaderExports) {
    EXPECT_EQ(handleExportScalesPdf(frame, script.generator(), "intervals"), ExportOutcome::Saved);
    ASSERT_EQ(script.scaleRequests.size(), 1u);
    EXPECT_EQ(script.scaleRequests[0].displayMode, "intervals");
    EXPECT_EQ(script.scaleRequests[0].items.size(), 2u);
    EXPECT_TRUE(frame.scaleExportList.empty());
    EXPECT_EQ(toasts.last().first, "Scales PDF saved successfully!");

    // The Voice Leader export takes its masked strings and measures from voiceLeaderState and
    // always uses tablature. The final true argument turns on symbols.
    frame.updateVoiceLeader([](VoiceLeaderState& s) { s.maskedStrings = {3, 7}; });
    EXPECT_EQ(handleExportVLPdf(frame, script.generator(), {entry(4), entry(5)}, "Tune",
                                "note-interval", true),
              ExportOutcome::Saved);
    const ChordChartRequest& r = script.chordRequests.back();
    EXPECT_EQ(r.format, "tablature");
    EXPECT_EQ(r.headerText, "Tune");
    EXPECT_EQ(r.maskedStrings, (std::vector<int>{3, 7}));
    ASSERT_TRUE(r.measures);
    EXPECT_EQ(*r.measures, frame.voiceLeaderState.measures);
    EXPECT_EQ(r.noteDisplayMode, "note-interval");
    EXPECT_TRUE(r.useSymbols);
    EXPECT_EQ(toasts.last().first, "PDF saved successfully!");
    EXPECT_EQ(frame.pdfExportList.size(), 3u); // the chord list is not the Voice Leader's
}

TEST(PdfEntries, EntriesTheListTellsApartPlayUnderTheirOwnKeys) {
    // Two different default copedents, so that the copedent's part in an entry's identity can be
    // tested.
    const auto e9 = std::make_shared<const Copedent>(DEFAULT_COPEDENTS()[0]);
    const auto twelve = std::make_shared<const Copedent>(DEFAULT_COPEDENTS()[2]);
    Voicing base = entry(0);
    base.selectedCopedent = e9;
    Voicing otherName = base;
    otherName.chordName = "G# Minor #5 Triad";
    Voicing otherCopedent = base;
    otherCopedent.selectedCopedent = twelve;
    Voicing noId = base;
    noId.id.reset();
    Voicing noIdOtherLever = noId;
    noIdOtherLever.leverCombo = {"LKL"};
    // Clearing both combos makes a variant that must still count as the same entry as base.
    Voicing muted = base; // the card's export form once a string is muted
    muted.pedalCombo = {};
    muted.leverCombo = {};

    const std::vector<std::pair<Voicing, Voicing>> pairs = {
        {base, otherName},      {base, otherCopedent}, {base, noId},
        {noId, noIdOtherLever}, {base, muted},         {noId, noId},
    };
    // For every pair, samePdfEntry must agree with equality of pdfItemKey, so the list's duplicate
    // check and its keys never disagree.
    for (const auto& [a, b] : pairs)
        EXPECT_EQ(samePdfEntry(a, b), pdfItemKey(a) == pdfItemKey(b))
            << pdfItemKey(a) << " / " << pdfItemKey(b);
    EXPECT_TRUE(samePdfEntry(base, muted));
    // Equal ids do not make entries the same when their copedents differ.
    EXPECT_FALSE(samePdfEntry(base, otherCopedent));
}

TEST(ExportOptions, DisplayModesCycleAndFallBackWhenTheFormatChanges) {
    // A mode the format does not offer falls back to "none". Diagrams offer none, intervals and
    // symbols; tablature offers none, note, note-interval and note-symbol.
    EXPECT_EQ(displayModeForFormat("diagram", "note-interval"), "none");
    EXPECT_EQ(displayModeForFormat("tablature", "intervals"), "none");
    EXPECT_EQ(displayModeForFormat("tablature", "none"), "none");
    EXPECT_EQ(displayModeForFormat("diagram", "symbols"), "symbols");

    std::vector<std::string> cycle{"none"};
    // Four steps from "none" run through the tablature modes in order and wrap back to "none".
    for (int i = 0; i < 4; ++i)
        cycle.push_back(nextDisplayMode("tablature", cycle.back()));
    EXPECT_EQ(cycle,
              (std::vector<std::string>{"none", "note", "note-interval", "note-symbol", "none"}));
    EXPECT_EQ(nextDisplayMode("diagram", "intervals"), "symbols");
    EXPECT_EQ(nextDisplayMode("diagram", "symbols"), "none");
    EXPECT_EQ(displayModeLabel("note-interval"), "Note+Int");
    EXPECT_EQ(displayModeLabel("note-symbol"), "Note+Sym");
    EXPECT_EQ(displayModeLabel("intervals"), "Intervals");
}

TEST(ExportOptions, CommandLineDisplayWordsNameTheFormatsModes) {
    struct Case {
        const char* format;
        const char* word;
        std::optional<std::string> mode;
    };
    // Diagram words must be its own mode names. Tablature maps notes, intervals and symbols to
    // note, note-interval and note-symbol, and also takes mode names directly. Matching is
    // case-sensitive ("Intervals" fails), and empty text is refused.
    const Case cases[] = {
        {"diagram", "none", "none"},
        {"diagram", "intervals", "intervals"},
        {"diagram", "symbols", "symbols"},
        {"diagram", "notes", std::nullopt},
        {"diagram", "note-interval", std::nullopt},
        {"tablature", "none", "none"},
        {"tablature", "notes", "note"},
        {"tablature", "intervals", "note-interval"},
        {"tablature", "symbols", "note-symbol"},
        {"tablature", "note-symbol", "note-symbol"},
        {"tablature", "Intervals", std::nullopt},
        {"tablature", "", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(displayModeForWord(c.format, c.word), c.mode) << c.format << " " << c.word;
}

TEST(ExportOptions, PlayPlansKeepTheirTiming) {
    Voicing v;
    for (int id : {2, 5, 3}) {
        StringNote n;
        n.stringId = id;
        n.finalNote = "E4";
        n.isPlayedInVoicing = true;
        v.notes.push_back(n);
    }
    // The arpeggio starts with the highest string id. With three steps, the third starts at 666
    // ms, and the plan ends 633 ms after it. The block plan instead ends at 1000 ms.
    const PlaybackPlan arpeggio = exportArpeggioPlan(v);
    ASSERT_EQ(arpeggio.steps.size(), 3u);
    EXPECT_EQ(arpeggio.steps[0].stringId, 5); // highest string id first
    EXPECT_EQ(arpeggio.steps[2].startMs, 666);
    EXPECT_EQ(arpeggio.endMs, 666 + 633);
    EXPECT_DOUBLE_EQ(arpeggio.noteSeconds, 1.5);
    EXPECT_EQ(exportBlockPlan(v).endMs, 1000);

    // A scale plays from the root in octave 4 up to the root an octave higher, one note every 300
    // ms, ending 300 ms after the eighth note starts. An unknown scale name gives an empty plan.
    const ScaleExportPlay play = exportScalePlan("C", "Ionian");
    EXPECT_EQ(play.notes,
              (std::vector<std::string>{"C4", "D4", "E4", "F4", "G4", "A4", "B4", "C5"}));
    EXPECT_EQ(play.startMs.back(), 7 * 300);
    EXPECT_EQ(play.endMs, 8 * 300);
    EXPECT_TRUE(exportScalePlan("C", "No Such Scale").empty());
}

} // namespace
} // namespace quendel
