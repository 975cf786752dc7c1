/*
 * Exercises the PDF export panels and dialogs driven by FrameModel: the count panels, the chord
 * and scale list dialogs, the voice-leader export dialog and the tablature preview card. Tests
 * build voicings and scale items from the first default copedent with found and scaleItem, put
 * them in the frame's export lists, and press the dialogs' buttons. settle then runs queued events
 * and deferred deletes so that a closed dialog is gone before the next check. AnsweringPlatform
 * answers the save-file prompt with whatever the test set, and std::nullopt counts as cancelled.
 * Saved PDFs are read back with the pdf_reader helpers.
 */
#include "app/frame/frame_model.h"
#include "app/frame/frame_view.h"
#include "app/host/platform.h"
#include "app/pdf/export_list_modal.h"
#include "app/pdf/export_playback.h"
#include "app/pdf/pdf_export_panels.h"
#include "app/pdf/scale_export_list_modal.h"
#include "app/pdf/tab_preview.h"
#include "app/pdf/vl_export_modal.h"
#include "core/copedent/default_copedents.h"
#include "core/engine/scale_search.h"
#include "core/engine/voicing_search.h"
#include "core/pdf/export_operations.h"
#include "core/pdf/tab_preview_model.h"
#include "core/theory/catalogue.h"
#include "core/util/log.h"
#include "pdf_reader.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace quendel::app {
namespace {

// processEvents alone does not run deleteLater deletions outside an event loop, so DeferredDelete
// is sent explicitly. Three rounds also cover events posted by the deletions themselves.
void settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

class AnsweringPlatform : public Platform {
public:
    std::optional<QString> answer;
    int asked = 0;
    // Every save prompt is counted and answered with the current answer, so a test can check that
    // the prompt came exactly once.
    std::optional<QString> saveFileName(QWidget*, const QString&, const QString&,
                                        const FileFilter&) override {
        ++asked;
        return answer;
    }
};

// Takes at most count voicings of the chord type rooted at the note in octave 4. Each is named
// "<root> <type>", shares one copedent, and gets an id numbered in search order; for example A
// gives "A-0", "A-1", "A-2". Fewer come back if the search finds fewer.
std::vector<Voicing> found(const std::string& root, const std::string& type, std::size_t count) {
    const Copedent& copedent = DEFAULT_COPEDENTS().front();
    const ChordType* t = findChordType(type);
    const auto shared = std::make_shared<const Copedent>(copedent);
    std::vector<Voicing> out;
    int n = 0;
    for (Voicing v :
         findChordVoicings(copedent, root + "4", {t->intervals.begin(), t->intervals.end()}, 2)) {
        v.chordName = root + " " + type;
        v.selectedCopedent = shared;
        v.id = root + "-" + std::to_string(n++);
        out.push_back(std::move(v));
        if (out.size() == count) break;
    }
    return out;
}

// The id joins root and scale, for example "C-Ionian", which the tests use to read the list order.
ScaleExportItem scaleItem(const std::string& root, const std::string& scale) {
    ScaleExportItem item;
    item.id = root + "-" + scale;
    item.rootNote = root;
    item.scaleName = scale;
    item.copedent = std::make_shared<const Copedent>(DEFAULT_COPEDENTS().front());
    item.notesOnFretboard = findScaleOnFretboard(*item.copedent, root, scale, {}, {});
    return item;
}

struct ExportDialogsTest : ::testing::Test {
    MemoryStore store;
    FrameModel model{store};
    AnsweringPlatform platform;
    Platform* previousPlatform = nullptr;
    LogSink previousLog;
    QList<QPair<QString, QString>> toasts;

    // The log is silenced before the platform is swapped, and both are restored in TearDown.
    void SetUp() override {
        previousLog = setLogSink([](const std::string&) {});
        previousPlatform = Platform::setInstance(&platform);
        model.frame().start();
        QObject::connect(&model, &FrameModel::toastRequested,
                         [this](const QString& m, const QString& t) {
                             // Message and type are kept, so tests can check "info" for a cancel
                             // and "error" for a failure.
                             toasts.append({m, t});
                         });
    }
    void TearDown() override {
        // Dialogs closed by a test are deleted before the scripted platform is removed.
        settle();
        Platform::setInstance(previousPlatform);
        setLogSink(previousLog);
    }
    // Gives an empty string when no toast came, so checks do not fail on an empty list.
    QString lastToast() const { return toasts.isEmpty() ? QString() : toasts.back().first; }
};

std::vector<std::string> ids(const std::vector<Voicing>& list) {
    std::vector<std::string> out;
    for (const auto& v : list)
        out.push_back(v.id.value_or(""));
    return out;
}

// The panels show only on the main view while an export list is non-empty, and each list has its
// own count panel.
TEST_F(ExportDialogsTest, PanelsShowTheCountsOnlyOnTheMainScreen) {
    FrameView view(model);
    view.resize(1200, 800);
    view.show();
    PdfExportPanels* panels = view.pdfPanels();
    EXPECT_FALSE(panels->isVisible());

    model.frame().setPdfExportList(found("E", "Major Triad", 3));
    EXPECT_TRUE(panels->isVisible());
    EXPECT_TRUE(panels->chordPanel()->isVisible());
    EXPECT_FALSE(panels->scalePanel()->isVisible());
    EXPECT_EQ(panels->chordCountLabel()->text(), "3 Chords chosen for PDF");
    EXPECT_EQ(panels->viewChordListButton()->text(), "View Chord List");
    // Bottom right of the window.
    EXPECT_GT(panels->geometry().left(), 600);
    EXPECT_GT(panels->geometry().top(), 600);

    model.frame().setScaleExportList({scaleItem("C", "Ionian")});
    EXPECT_EQ(panels->scaleCountLabel()->text(), "1 Scale chosen for PDF");
    EXPECT_TRUE(panels->scalePanel()->isVisible());
    EXPECT_EQ(panels->viewScaleListButton()->text(), "View Scale List");

    // Any other app view, such as the copedent editor, hides the panels.
    model.frame().setAppView("copedentEditor");
    EXPECT_FALSE(panels->isVisible());
    model.frame().setAppView("main");
    EXPECT_TRUE(panels->isVisible());
    model.frame().switchMode(kModeScaleFinder);
    EXPECT_TRUE(panels->isVisible()); // the lists survive mode switches

    // Only when both lists are empty are the panels hidden.
    model.frame().setPdfExportList({});
    model.frame().setScaleExportList({});
    EXPECT_FALSE(panels->isVisible());
}

TEST_F(ExportDialogsTest, ChordListReordersRemovesAndSwitchesFormats) {
    model.frame().setPdfExportList(found("A", "7", 3));
    FrameView view(model);
    view.pdfPanels()->viewChordListButton()->click();
    ExportListModal* dialog = view.pdfPanels()->chordListDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Selected Results for PDF Export");
    EXPECT_EQ(dialog->table()->rowCount(), 3);
    // The first row cannot move up and the last cannot move down; the other arrows are enabled.
    EXPECT_FALSE(dialog->upButtons().front()->isEnabled());
    EXPECT_FALSE(dialog->downButtons().back()->isEnabled());
    EXPECT_TRUE(dialog->downButtons().front()->isEnabled());

    // Down on row 0 swaps the first two entries: A-0, A-1, A-2 becomes A-1, A-0, A-2. Removing row
    // 2 then drops A-2.
    dialog->downButtons()[0]->click();
    settle();
    EXPECT_EQ(ids(model.frame().pdfExportList), (std::vector<std::string>{"A-1", "A-0", "A-2"}));
    dialog->removeButtons()[2]->click();
    settle();
    EXPECT_EQ(ids(model.frame().pdfExportList), (std::vector<std::string>{"A-1", "A-0"}));
    EXPECT_EQ(dialog->table()->rowCount(), 2);
    // Column 1 holds the chord's name as a label.
    auto* chord = qobject_cast<QLabel*>(dialog->table()->cellWidget(0, 1));
    ASSERT_NE(chord, nullptr);
    EXPECT_EQ(chord->text(), "A 7");

    // Display modes follow the format; one the new format lacks falls back to 'none'.
    dialog->tablatureButton()->click();
    // From tablature, two presses of the display button reach note-interval. The diagram format
    // lacks that mode, so switching falls back to none.
    dialog->displayButton()->click();
    dialog->displayButton()->click();
    EXPECT_EQ(dialog->displayMode(), "note-interval");
    EXPECT_EQ(dialog->displayButton()->text(), "Note+Int");
    EXPECT_EQ(dialog->displayButton()->toolTip(), "Click to cycle through display options");
    dialog->diagramButton()->click();
    EXPECT_EQ(dialog->displayMode(), "none");
    EXPECT_EQ(dialog->displayButton()->text(), "None");

    // The preview shows the chart's cards: tablature three across, diagrams two across.
    dialog->tablatureButton()->click();
    // With two chords left, the tablature preview shows two cards, while the diagram preview shows
    // none but keeps one arpeggio button per chord.
    dialog->previewButton()->click();
    EXPECT_EQ(dialog->previewButton()->text(), "Show List");
    EXPECT_EQ(dialog->previewArea()->findChildren<TabPreview*>().size(), 2);
    dialog->diagramButton()->click();
    EXPECT_EQ(dialog->previewArea()->findChildren<TabPreview*>().size(), 0);
    EXPECT_EQ(dialog->arpButtons().size(), 2);

    // The title field takes at most 70 characters, so 90 typed become 70.
    dialog->titleField()->setText(QString(90, 'x'));
    EXPECT_EQ(dialog->titleField()->text().size(), 70);
    EXPECT_EQ(dialog->titleField()->placeholderText(), "Add an optional title to your PDF...");

    // Clear all empties the list and closes the dialog; after settle the panels no longer hold a
    // dialog.
    dialog->clearAllButton()->click();
    settle();
    EXPECT_TRUE(model.frame().pdfExportList.empty());
    EXPECT_EQ(view.pdfPanels()->chordListDialog(), nullptr);
}

TEST_F(ExportDialogsTest, OneChordPlaysAtATime) {
    const std::vector<Voicing> list = found("E", "Major Triad", 2);
    const QString first = QString::fromStdString(pdfItemKey(list[0]));
    // Built without a FrameView, so only the dialog's own playback state is checked.
    ExportListModal dialog(list, DEFAULT_COPEDENTS().front(), {});
    EXPECT_EQ(dialog.arpButtons()[0]->toolTip(), "Play as Arpeggio");
    EXPECT_EQ(dialog.pluckButtons()[0]->toolTip(), "Play as Pluck (Block Chord)");
    dialog.arpButtons()[0]->click();
    ASSERT_TRUE(dialog.playback().isPlaying());
    EXPECT_EQ(dialog.playback().playingKey(), first);
    EXPECT_FALSE(dialog.arpButtons()[0]->isEnabled());
    EXPECT_TRUE(dialog.arpButtons()[1]->isEnabled());
    // While one chord plays, other rows' buttons stay enabled but presses are ignored; the playing
    // key is unchanged.
    dialog.pluckButtons()[1]->click(); // ignored while the arpeggio plays
    EXPECT_EQ(dialog.playback().playingKey(), first);

    // In the diagram preview every play button waits.
    dialog.togglePreview();
    // In the preview, every play button is disabled, not only the playing one.
    EXPECT_FALSE(dialog.arpButtons()[1]->isEnabled());
    EXPECT_FALSE(dialog.pluckButtons()[1]->isEnabled());
}

TEST_F(ExportDialogsTest, CancelledSaveKeepsListOrderAndDialog) {
    model.frame().setPdfExportList(found("E", "Major Triad", 3));
    // The order is changed before opening, so the check shows that a cancelled save keeps the
    // reordered list.
    reorderPdfItem(model.frame(), 0, +1);
    const auto before = ids(model.frame().pdfExportList);
    FrameView view(model);
    view.pdfPanels()->openChordList();
    ExportListModal* dialog = view.pdfPanels()->chordListDialog();
    ASSERT_NE(dialog, nullptr);

    // nullopt cancels the save prompt: an info toast, the list unchanged, and the dialog kept with
    // its export button reset.
    platform.answer = std::nullopt;
    dialog->exportButton()->click();
    settle();
    EXPECT_EQ(platform.asked, 1);
    EXPECT_EQ(lastToast(), "PDF saving was canceled.");
    EXPECT_EQ(toasts.back().second, "info");
    EXPECT_EQ(ids(model.frame().pdfExportList), before);
    ASSERT_EQ(view.pdfPanels()->chordListDialog(), dialog);
    EXPECT_EQ(dialog->exportButton()->text(), "Export to PDF");
    EXPECT_TRUE(dialog->exportButton()->isEnabled());
}

TEST_F(ExportDialogsTest, SavedChordChartEmptiesTheListAndClosesTheDialog) {
    QTemporaryDir dir;
    model.frame().setPdfExportList(found("E", "Major Triad", 3));
    FrameView view(model);
    view.pdfPanels()->openChordList();
    ExportListModal* dialog = view.pdfPanels()->chordListDialog();
    dialog->tablatureButton()->click();
    dialog->titleField()->setText("Practice");
    // A real path saves the chart: the list is emptied, the dialog closes, and the file has one
    // page with the title once on it.
    platform.answer = dir.filePath("chords.pdf");
    dialog->exportButton()->click();
    settle();
    EXPECT_EQ(lastToast(), "PDF saved successfully!");
    EXPECT_TRUE(model.frame().pdfExportList.empty());
    EXPECT_EQ(view.pdfPanels()->chordListDialog(), nullptr);
    QFile file(*platform.answer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_EQ(testing::pdfPageCount(pdf), 1);
    EXPECT_EQ(testing::wordsOn(testing::pdfWords(pdf), 0, "Practice").size(), 1);
}

TEST_F(ExportDialogsTest, FailedDocumentEndsTheExportAndKeepsTheList) {
    model.frame().setPdfExportList(found("E", "Major Triad", 2));
    FrameView view(model);
    bool generating = false;
    // The generator records whether the export button read "Generating..." during the call, then
    // throws. The dialog must catch this, show an error toast, keep the list and end the export.
    view.pdfPanels()->setGenerator(
        {[&](const ChordChartRequest&) -> bool {
             generating =
                 view.pdfPanels()->chordListDialog()->exportButton()->text() == "Generating...";
             throw std::runtime_error("out of memory");
         },
         {}});
    view.pdfPanels()->openChordList();
    ExportListModal* dialog = view.pdfPanels()->chordListDialog();
    dialog->exportButton()->click();
    settle();
    EXPECT_TRUE(generating);
    EXPECT_EQ(lastToast(), "Could not create the PDF.");
    EXPECT_EQ(toasts.back().second, "error");
    EXPECT_EQ(model.frame().pdfExportList.size(), 2u);
    EXPECT_EQ(dialog->exportButton()->text(), "Export to PDF");
    EXPECT_FALSE(dialog->isExporting());
}

TEST_F(ExportDialogsTest, ScaleListPlaysExportsAndSaves) {
    QTemporaryDir dir;
    model.frame().setScaleExportList({scaleItem("C", "Ionian"), scaleItem("A", "Aeolian")});
    FrameView view(model);
    view.pdfPanels()->viewScaleListButton()->click();
    ScaleExportListModal* dialog = view.pdfPanels()->scaleListDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Selected Scales for PDF Export");
    ASSERT_EQ(dialog->table()->rowCount(), 2);
    // Column 4 holds the combination, which reads "Open" for these items.
    auto* combination = qobject_cast<QLabel*>(dialog->table()->cellWidget(0, 4));
    EXPECT_EQ(combination->text(), "Open");

    // A playing row's button shows "..."; the other rows' buttons are disabled and keep their
    // "Play" text.
    dialog->playButtons()[1]->click();
    EXPECT_EQ(dialog->playButtons()[1]->text(), "...");
    EXPECT_FALSE(dialog->playButtons()[0]->isEnabled());
    EXPECT_EQ(dialog->playButtons()[0]->text(), "Play");

    // Up on row 1 moves A-Aeolian first, and the saved PDF lists it above Ionian.
    dialog->upButtons()[1]->click();
    settle();
    EXPECT_EQ(model.frame().scaleExportList[0].id, "A-Aeolian");

    // One press of the display button moves to intervals; the preview keeps one play button per
    // scale.
    dialog->displayButton()->click();
    EXPECT_EQ(dialog->displayMode(), "intervals");
    dialog->previewButton()->click();
    EXPECT_EQ(dialog->playButtons().size(), 2);

    platform.answer = dir.filePath("scales.pdf");
    dialog->exportButton()->click();
    settle();
    EXPECT_EQ(lastToast(), "Scales PDF saved successfully!");
    EXPECT_TRUE(model.frame().scaleExportList.empty());
    EXPECT_EQ(view.pdfPanels()->scaleListDialog(), nullptr);
    QFile file(*platform.answer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto words = testing::pdfWords(file.readAll());
    ASSERT_EQ(testing::wordsOn(words, 0, "Aeolian").size(), 1);
    ASSERT_EQ(testing::wordsOn(words, 0, "Ionian").size(), 1);
    EXPECT_LT(testing::wordsOn(words, 0, "Aeolian")[0].yMin,
              testing::wordsOn(words, 0, "Ionian")[0].yMin); // in the list's new order
}

TEST_F(ExportDialogsTest, VoiceLeaderDialogShowsTheProgressionAndHandsItOver) {
    // Two measures with a chord each; string 4 hidden.
    auto progression = found("E", "Major Triad", 1);
    const auto a = found("A", "Major Triad", 1);
    progression.push_back(a[0]);
    // Chords sit in measures 0 and 2, so the PDF labels M1 and M3 and has no M2. Masking string 4
    // hides its row on the cards.
    model.frame().updateVoiceLeader([](VoiceLeaderState& s) {
        s.maskedStrings = {4};
        s.noteDisplayMode = "note";
        s.measures = defaultMeasures();
        s.measures[0].slots[0].chord = ChordInSlot{"E", "Major Triad"};
        s.measures[2].slots[0].chord = ChordInSlot{"A", "Major Triad"};
    });
    FrameView view(model);
    // The progression passed here gives the dialog its two cards.
    view.pdfPanels()->onOpenVLExport(progression);
    VLExportModal* dialog = view.pdfPanels()->vlExportDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Exporting Arrangement to PDF");
    ASSERT_EQ(dialog->cards().size(), 2);
    for (const TabPreviewRow& row : dialog->cards()[0]->model().rows)
        if (row.stringId == 4) {
            EXPECT_FALSE(row.shown);
        }

    QTemporaryDir dir;
    platform.answer = dir.filePath("arrangement.pdf");
    dialog->titleField()->setText("Two Chords");
    dialog->exportButton()->click();
    settle();
    EXPECT_EQ(lastToast(), "PDF saved successfully!");
    EXPECT_EQ(view.pdfPanels()->vlExportDialog(), nullptr);
    QFile file(*platform.answer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto words = testing::pdfWords(file.readAll());
    EXPECT_EQ(testing::wordsOn(words, 0, "M1").size(), 1);
    EXPECT_EQ(testing::wordsOn(words, 0, "M3").size(), 1);
    EXPECT_EQ(testing::wordsOn(words, 0, "M2").size(), 0);

    // With an empty progression the dialog shows a notice and disables export.
    VLExportModal empty({}, DEFAULT_COPEDENTS().front(), {}, "none", false, {});
    ASSERT_NE(empty.emptyLabel(), nullptr);
    EXPECT_EQ(empty.emptyLabel()->text(), "No progression to export.");
    EXPECT_FALSE(empty.exportButton()->isEnabled());
}

} // namespace
} // namespace quendel::app

namespace quendel::app {
namespace {

// Control names are the player's own and may run to 40 characters: the small tablature card cuts
// them short instead of growing past its column, and tells the whole name in a tooltip.
TEST(TabPreviewCard, CutsLongControlNamesAndTellsThemWhole) {
    // Each pedal name is 40 W's plus its id, so every name runs past 40 characters.
    Copedent copedent = DEFAULT_COPEDENTS().front();
    const std::string longName(40, 'W');
    for (auto& pedal : copedent.pedals)
        pedal.name = longName + pedal.id;
    const ChordType* type = findChordType("Major Triad");
    std::optional<Voicing> chord;
    // The last voicing using exactly two pedals is kept, so its caption and rows name two long
    // controls.
    for (const Voicing& v :
         findChordVoicings(copedent, "B4", {type->intervals.begin(), type->intervals.end()}, 5))
        if (v.pedalCombo.size() == 2) chord = v;
    ASSERT_TRUE(chord);
    chord->chordName = "B Major Triad";

    TabPreview card(*chord, copedent, {});
    card.show();
    settle();
    EXPECT_LE(card.width(), 520);
    const QLabel* caption = card.captionLabel();
    // The caption is cut with an ellipsis (U+2026) and stays within 400 pixels, while its tooltip
    // holds the whole name.
    EXPECT_TRUE(caption->text().endsWith(QChar(0x2026))) << caption->text().toStdString();
    EXPECT_LE(caption->width(), 400);
    EXPECT_TRUE(caption->toolTip().contains(QString::fromStdString(longName)));

    int cut = 0;
    // Rows whose control text runs past 40 characters are cut with an ellipsis, and their tooltip
    // gives the full text; at least one such row must exist.
    for (const TabPreviewRow& row : card.model().rows) {
        if (row.controls.empty()) continue;
        const QLabel* entry = card.entryLabel(row.stringId);
        EXPECT_LE(entry->width(), 340);
        if (row.controls.size() > 40) {
            ++cut;
            EXPECT_TRUE(entry->text().contains(QChar(0x2026)));
            EXPECT_EQ(entry->toolTip(), QString::fromStdString(row.controls));
        }
    }
    EXPECT_GT(cut, 0);
}

} // namespace
} // namespace quendel::app
