/*
 * Tests AppMigrationModal with a scripted platform answering the file dialogs and DialogScript
 * answering the modal dialogs. The fixture fills a source memory store with two custom copedents,
 * two progressions, one Voice Leader file and two favourite chords. Exports go through the modal
 * into a temporary folder, and the import and preview tests read that file into fresh target
 * stores. The checks cover toasts, label texts, the written JSON and the target store's keys,
 * including that a cancelled preview leaves the keys untouched.
 */
#include "app/backup/app_migration_modal.h"

#include "app/backup/import_preview_dialog.h"
#include "app/dialogs/export_metadata_dialog.h"
#include "app/frame/frame_model.h"
#include "app/frame/frame_view.h"
#include "app/host/platform.h"
#include "app/support/dialogs.h"
#include "app/support/scripted_platform.h"
#include "app/widgets/mode_tab_bar.h"
#include "core/backup/app_migration_system.h"
#include "core/copedent/default_copedents.h"
#include "core/favorites/favorites.h"
#include "core/util/log.h"
#include "core/voiceleader/cp_file.h"
#include "core/voiceleader/cp_file_storage.h"
#include "core/voiceleader/vl_file.h"
#include "core/voiceleader/vl_file_storage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quendel::app {
namespace {

// Short names, so the answer lists passed to DialogScript read as plain words.
constexpr auto accept = acceptDialog;
constexpr auto reject = rejectDialog;

// The texts of every label inside a widget.
QStringList labelsOf(const QWidget* widget) {
    QStringList texts;
    for (auto* label : widget->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

// The first default copedent is the base for the custom copedents and supplies the copedent id
// under which favourites are stored.
const Copedent& e9() {
    return DEFAULT_COPEDENTS()[0];
}

// A copy of the default copedent that differs only in id and name.
Copedent custom(const std::string& id, const std::string& name) {
    Copedent c = e9();
    c.id = id;
    c.name = name;
    return c;
}

FavoriteChordData chord(const std::string& name, std::vector<std::string> pedals) {
    FavoriteChordData d;
    d.chordName = name;
    d.pedalCombo = std::move(pedals);
    return d;
}

// Puts chords in the first slot of the first two measures of the default grid.
VoiceLeaderState someChords() {
    VoiceLeaderState state;
    state.measures[0].slots[0].chord = ChordInSlot{"C", "Major Triad"};
    state.measures[1].slots[0].chord = ChordInSlot{"G", "7"};
    return state;
}

FileMetadata named(const std::string& name) {
    FileMetadata metadata;
    metadata.name = name;
    return metadata;
}

// ASSERT_TRUE inside a void helper only leaves the helper on failure; the calling test carries on.
void saveProgression(KeyValueStore& store, const std::string& name) {
    ASSERT_TRUE(
        CPFileStorage(store).saveCPFile(createCPFileData(someChords(), named(name), 1000)).success);
}

void saveVoiceLeaderFile(KeyValueStore& store, const std::string& name) {
    ASSERT_TRUE(VLFileStorage(store)
                    .saveVLFileToStorage(createVLFileData(someChords(), e9(), named(name), 1000))
                    .success);
}

// Stores the chord as a favourite under the default copedent's id.
void addFavorite(KeyValueStore& store, const std::string& name, const std::string& pedal) {
    ASSERT_TRUE(
        toggleFavoriteStatus(store, e9().id, chord(name, {pedal}), {"", e9().name}).success);
}

// The source store is declared before `sourceModel`, so it is constructed first and outlives the
// model.
struct AppMigrationModalTest : ::testing::Test {
    // The setup being backed up: two copedents, two progressions, one Voice Leader file and
    // one favourites collection of two chords.
    MemoryStore source;
    FrameModel sourceModel{source};
    ScriptedPlatform platform;
    // The previous platform and log sink are kept so TearDown can put them back.
    Platform* previousPlatform = nullptr;
    LogSink previousLog;
    QStringList toasts; // "type: message"
    QTemporaryDir dir;

    void SetUp() override {
        previousPlatform = Platform::setInstance(&platform);
        // Swallows log output for the length of the test.
        previousLog = setLogSink([](const std::string&) {});
        sourceModel.frame().start();
        sourceModel.frame().setCustomCopedents(
            {custom("custom-1", "Mine A"), custom("custom-2", "Mine B")});
        // Seven items in all: 2 copedents + 2 progressions + 1 Voice Leader file + 2 favourite
        // chords, the total the export toast and `totalItems` expect.
        saveProgression(source, "Blues");
        saveProgression(source, "Ballad");
        saveVoiceLeaderFile(source, "Song");
        addFavorite(source, "C Major Triad", "P1");
        addFavorite(source, "C Minor Triad", "P2");
    }
    void TearDown() override {
        Platform::setInstance(previousPlatform);
        setLogSink(previousLog);
    }

    // The signal passes the message first and the type second; the toast is stored as "type:
    // message".
    void collectToasts(FrameModel& model) {
        QObject::connect(&model, &FrameModel::toastRequested,
                         [this](const QString& m, const QString& t) { toasts << t + ": " + m; });
    }

    // Runs the export with the metadata dialog answered by `answer`.
    void exportWith(AppMigrationModal& modal, std::function<void(ExportMetadataDialog*)> answer) {
        // A dialog other than the metadata dialog is recorded as a failure and rejected, so the
        // test cannot hang on it.
        DialogScript script({[answer](QDialog* d) {
            auto* dialog = qobject_cast<ExportMetadataDialog*>(d);
            if (!dialog) {
                ADD_FAILURE() << "not the metadata dialog: " << d->metaObject()->className();
                d->reject();
                return;
            }
            answer(dialog);
        }});
        modal.exportButton()->click();
    }

    // The source setup exported through the modal into the temporary folder.
    QString exportedBackup() {
        AppMigrationModal modal(sourceModel);
        // The path the scripted save dialog answers with.
        platform.saveAnswer = dir.filePath("setup.quendelbackup");
        exportWith(modal, [](ExportMetadataDialog* d) { d->exportButton()->click(); });
        return *platform.saveAnswer;
    }

    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        // EXPECT instead of ASSERT, because this helper returns a value.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

TEST_F(AppMigrationModalTest, ExportWritesTheWholeSetupAndShowsItsSummary) {
    collectToasts(sourceModel);
    AppMigrationModal modal(sourceModel);
    EXPECT_EQ(modal.windowTitle(), QString::fromUtf8("💾 App Migration System"));
    EXPECT_EQ(modal.currentTab(), AppMigrationModal::Tab::Export);
    // The summary box stays hidden until an export has succeeded.
    EXPECT_FALSE(modal.exportSummaryBox()->isVisibleTo(&modal));

    // The metadata dialog offers the dated default name; a cancelled save writes nothing.
    QString defaultName;
    // With no save answer the save dialog acts as cancelled.
    platform.saveAnswer.reset();
    exportWith(modal, [&defaultName](ExportMetadataDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Export App Backup");
        defaultName = d->nameField()->text();
        EXPECT_EQ(d->descriptionField()->toPlainText(),
                  "Complete backup of all app data and customizations");
        d->exportButton()->click();
    });
    EXPECT_TRUE(defaultName.startsWith("Quendel_Backup_"));
    EXPECT_FALSE(defaultName.contains('/'));
    // A cancelled save gives only the gathering toast, with no success or error after it.
    EXPECT_EQ(toasts, QStringList{"info: Gathering app data..."});
    EXPECT_FALSE(modal.lastExportSummary());
    EXPECT_FALSE(modal.isExporting());

    // A failed write says why and shows no summary.
    toasts.clear();
    // The folder does not exist, so the write fails.
    platform.saveAnswer = dir.filePath("missing/folder/setup.quendelbackup");
    exportWith(modal, [](ExportMetadataDialog* d) { d->exportButton()->click(); });
    // The gathering toast, then the error.
    ASSERT_EQ(toasts.size(), 2);
    EXPECT_TRUE(toasts[1].startsWith("error: Export failed: ")) << toasts[1].toStdString();
    EXPECT_FALSE(modal.lastExportSummary());

    // The export itself: busy while the file is being saved.
    toasts.clear();
    const QString path = dir.filePath("setup.quendelbackup");
    platform.saveAnswer = path;
    QString buttonWhileSaving;
    // Runs while the file is being saved, catching the button text during the export.
    platform.whileSaving = [&] { buttonWhileSaving = modal.exportButton()->text(); };
    exportWith(modal, [](ExportMetadataDialog* d) {
        d->nameField()->setText("My Setup: <b>2025</b>");
        d->authorField()->setText("Ann");
        d->exportButton()->click();
    });
    EXPECT_EQ(buttonWhileSaving, "Exporting App Data...");
    EXPECT_EQ(modal.exportButton()->text(), QString::fromUtf8("📦 Export Complete App Data"));
    // The expected default name shows how the entered name is reduced: the colon-and-space run
    // becomes one underscore, and the angle brackets and slash are dropped.
    EXPECT_EQ(platform.savedDefaultName, "My_Setup_b2025b.quendelbackup");
    EXPECT_EQ(toasts, (QStringList{"info: Gathering app data...",
                                   "success: Export successful: 7 items exported"}));

    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const Json file = Json::parse(written.readAll().toStdString());
    EXPECT_EQ(file["_migrationFileSignature"], kMigrationFileSignature);
    // The metadata keeps the name exactly as entered; only the file name is reduced.
    EXPECT_EQ(file["metadata"]["name"], "My Setup: <b>2025</b>");
    EXPECT_EQ(file["metadata"]["author"], "Ann");
    EXPECT_EQ(file["metadata"]["totalItems"], 7);
    EXPECT_EQ(file["userCopedents"].size(), 2u);
    EXPECT_EQ(file["chordProgressions"].size(), 2u);
    EXPECT_EQ(file["voiceLeaderFiles"].size(), 1u);
    // The two favourite chords are written as a single collection, while `totalItems` counts both
    // chords.
    EXPECT_EQ(file["favoriteChords"].size(), 1u);

    ASSERT_TRUE(modal.lastExportSummary());
    const QStringList summary = labelsOf(modal.exportSummaryBox());
    // The file size is shown in KB to one decimal, taken from the summary's byte count.
    const QString size = QString::number(modal.lastExportSummary()->size / 1024.0, 'f', 1);
    EXPECT_EQ(summary,
              (QStringList{"Last Export Summary", "Total Items: 7", "File Size: " + size + " KB",
                           "Copedents: 2", "Progressions: 2", "VL Files: 1", "Favorites: 1"}));

    // The summary stays while the modal is open, whichever tab is shown.
    modal.importTabButton()->click();
    EXPECT_EQ(modal.currentTab(), AppMigrationModal::Tab::Import);
    modal.exportTabButton()->click();
    EXPECT_EQ(labelsOf(modal.exportSummaryBox()), summary);
}

TEST_F(AppMigrationModalTest, AnUnreadableStoreValueIsNamedInTheExportToast) {
    // Spoils the stored progressions. The export still goes on with 5 of the 7 items, and the
    // warning names the unreadable key.
    ASSERT_TRUE(source.set(CP_STORAGE_KEY, "{not json").success);
    collectToasts(sourceModel);
    exportedBackup();
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_EQ(toasts.last(), "warning: Export finished with problems: 5 items exported; could "
                             "not read: savedProgressions");
}

// What the preview shows for a target store prepared by `prepare`; `damage` may spoil records
// of the exported file first.
struct PreviewCase {
    const char* name;
    std::function<void(KeyValueStore&, FrameModel&)> prepare;
    std::function<void(Json&)> damage;
    // Texts the preview must contain, and texts it must not.
    QStringList shown;
    QStringList absent;
};

TEST_F(AppMigrationModalTest, ThePreviewSaysWhatTheImportWillDo) {
    const QString backup = exportedBackup();
    QFile exported(backup);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const Json file = Json::parse(exported.readAll().toStdString());
    // For cases that need no preparation of the target.
    const auto nothing = [](KeyValueStore&, FrameModel&) {};

    const std::vector<PreviewCase> cases = {
        {"everything new",
         nothing,
         {},
         {"File Information", "Name:", "Description:", "Export Date:",
          "Review what will be imported from the migration file:",
          QString::fromUtf8("✅ User Copedents (2 items)"), QString::fromUtf8("• 2 new items"),
          QString::fromUtf8("✅ Chord Progressions (2 items)"),
          QString::fromUtf8("✅ Voice Leader Files (1 item)"), QString::fromUtf8("• 1 new item"),
          QString::fromUtf8("✅ Favorite Chords (2 items)"), "No conflicts detected",
          "All items can be imported without issues.", "[Cancel]", "[Import]"},
         {"Author:"}},
        {"progression and file of the same name",
         [](KeyValueStore& store, FrameModel&) {
             // Names differing only in case count as the same, so these will be overwritten.
             saveProgression(store, "BLUES");
             saveVoiceLeaderFile(store, "song");
         },
         {},
         {QString::fromUtf8("⚠️ Chord Progressions (2 items)"),
          QString::fromUtf8("• 1 new item"), QString::fromUtf8("• 1 will overwrite existing"),
          QString::fromUtf8("⚠️ Voice Leader Files (1 item)"), "2 conflicts detected",
          "Some items have naming conflicts with your existing data.",
          QString::fromUtf8("• 1 Chord Progression will be overwritten"),
          QString::fromUtf8("• 1 Voice Leader file will be overwritten")},
         {"No conflicts detected", QString::fromUtf8("• 1 Copedent will be skipped")}},
        {"copedent of the same name",
         [](KeyValueStore&, FrameModel& model) {
             // A copedent whose name matches only when case is ignored is skipped, not
             // overwritten.
             model.frame().setCustomCopedents({custom("custom-9", "mine a")});
         },
         {},
         {QString::fromUtf8("⚠️ User Copedents (2 items)"), QString::fromUtf8("• 1 new item"),
          QString::fromUtf8("• 1 conflict (will skip)"), "1 conflict detected",
          QString::fromUtf8("• 1 Copedent will be skipped")},
         {QString::fromUtf8("• 1 Chord Progression will be overwritten")}},
        {"favourite already stored",
         [](KeyValueStore& store, FrameModel&) { addFavorite(store, "C Major Triad", "P1"); },
         {},
         {QString::fromUtf8("⚠️ Favorite Chords (2 items)"),
          QString::fromUtf8("• 1 duplicate (will skip)"), "No conflicts detected"},
         {QString::fromUtf8("✅ Favorite Chords (2 items)")}},
        {"damaged copedent",
         nothing,
         [](Json& f) {
             // A copy of the first copedent under a new id and name, with `strings` as text
             // instead of a list, so the preview refuses it as damaged and counts 3 copedents.
             Json broken = f["userCopedents"][0];
             broken["id"] = "custom-3";
             broken["name"] = "Broken";
             broken["strings"] = "none";
             f["userCopedents"].push_back(broken);
         },
         {QString::fromUtf8("⚠️ User Copedents (3 items)"),
          QString::fromUtf8("• 1 refused (damaged)"), "No conflicts detected",
          "1 damaged item will not be imported; everything else can be imported without "
          "issues."},
         {"All items can be imported without issues."}},
    };

    for (const PreviewCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh target store and frame.
        MemoryStore target;
        FrameModel model{target};
        model.frame().start();
        c.prepare(target, model);
        // The keys are taken before the preview, to show afterwards that a cancelled preview
        // writes nothing.
        const auto keysBefore = target.keys();
        Json damaged = file;
        if (c.damage) c.damage(damaged);
        // Damaged cases are written to a temporary file; the others read the exported backup
        // directly.
        platform.openAnswer =
            c.damage ? writeFile("damaged.quendelbackup", QByteArray::fromStdString(damaged.dump()))
                     : backup;

        AppMigrationModal modal(model);
        modal.importTabButton()->click();
        modal.chooseFileButton()->click();
        ASSERT_TRUE(modal.selectedFile());
        ASSERT_TRUE(modal.importButton()->isVisibleTo(&modal));
        // The preview is rejected, and its texts are captured for the checks below.
        DialogScript preview({reject});
        modal.importButton()->click();
        for (const QString& text : c.shown)
            EXPECT_TRUE(preview.texts->contains(text)) << text.toStdString();
        for (const QString& text : c.absent)
            EXPECT_FALSE(preview.texts->contains(text)) << text.toStdString();
        // Cancelling the preview changes nothing and keeps the chosen file.
        EXPECT_EQ(target.keys(), keysBefore);
        EXPECT_TRUE(modal.selectedFile());
    }
}

TEST_F(AppMigrationModalTest, ImportMergesTheFileAndReloadsTheWindow) {
    const QString backup = exportedBackup();
    MemoryStore target;
    FrameModel model{target};
    model.frame().start();
    // Gives the model a data directory, so the backup made before the import has a place under
    // data/backups.
    model.setDataDirectory(dir.filePath("data"));
    collectToasts(model);
    int reloaded = 0;
    QObject::connect(&model, &FrameModel::storeReloaded, [&reloaded] { ++reloaded; });

    AppMigrationModal modal(model);
    platform.openAnswer = backup;
    modal.chooseFileButton()->click();
    const QStringList fileBox = labelsOf(modal.selectedFileBox());
    EXPECT_EQ(fileBox.mid(0, 2),
              (QStringList{"File Ready for Import", "File: setup.quendelbackup"}));
    // The size varies with the content, so only its form is checked.
    EXPECT_TRUE(fileBox[2].startsWith("Size: ") && fileBox[2].endsWith(" KB"));
    EXPECT_EQ(fileBox.mid(3), (QStringList{"Total Items: 7", QString::fromUtf8("Status: ✅ Valid"),
                                           "Copedents: 2", "Favorites: 1"}));
    EXPECT_EQ(modal.importButton()->text(), QString::fromUtf8("📥 Import App Data"));

    DialogScript preview({accept});
    modal.importButton()->click();
    ASSERT_EQ(toasts.size(), 2);
    EXPECT_EQ(toasts[0], "info: Importing migration file...");
    // Only the start is checked; the rest of the message is not fixed here.
    EXPECT_TRUE(toasts[1].startsWith("success: Import successful: 7 items imported"))
        << toasts[1].toStdString();
    EXPECT_EQ(reloaded, 1);
    ASSERT_EQ(model.frame().customCopedents.size(), 2u);
    // The imported copedents keep the order they had in the source.
    EXPECT_EQ(model.frame().customCopedents[1].name, "Mine B");
    EXPECT_EQ(CPFileStorage(target).getSavedCPFiles().size(), 2u);
    // A successful import closes the modal as accepted.
    EXPECT_EQ(modal.result(), QDialog::Accepted);
    // The store was backed up beside it before the import.
    EXPECT_EQ(QDir(dir.filePath("data/backups")).entryList({"*.quendelbackup"}).size(), 1);
}

TEST_F(AppMigrationModalTest, AFileThatIsNoBackupIsRefused) {
    collectToasts(sourceModel);
    AppMigrationModal modal(sourceModel);
    const QString good = exportedBackup();
    toasts.clear();

    // Not JSON, or JSON that is no object: refused at once and the earlier choice is cleared.
    for (const QByteArray& text : {QByteArray("not json at all"), QByteArray("[1, 2]")}) {
        platform.openAnswer = good;
        modal.chooseFileButton()->click();
        ASSERT_TRUE(modal.selectedFile());
        platform.openAnswer = writeFile("bad.quendelbackup", text);
        modal.chooseFileButton()->click();
        EXPECT_EQ(toasts.last(), "error: Invalid JSON file");
        EXPECT_FALSE(modal.selectedFile());
        EXPECT_FALSE(modal.selectedFileBox()->isVisibleTo(&modal));
        EXPECT_FALSE(modal.importButton()->isVisibleTo(&modal));
    }

    // An object without the backup's signature is only refused by the import.
    toasts.clear();
    // An empty object passes the choose step; the signature is only checked by the import.
    platform.openAnswer = writeFile("plain.quendelbackup", "{}");
    modal.chooseFileButton()->click();
    ASSERT_TRUE(modal.selectedFile());
    EXPECT_TRUE(labelsOf(modal.selectedFileBox()).contains("Total Items: Unknown"));
    DialogScript preview({accept});
    modal.importButton()->click();
    EXPECT_EQ(toasts, (QStringList{"info: Importing migration file...",
                                   "error: Import failed: Invalid migration file format"}));
    // A failed import leaves the modal open and resets the import button's text.
    EXPECT_NE(modal.result(), QDialog::Accepted);
    EXPECT_EQ(modal.importButton()->text(), QString::fromUtf8("📥 Import App Data"));
}

TEST_F(AppMigrationModalTest, TheButtonUnderTheTabsOpensTheModal) {
    FrameView view(sourceModel);
    view.resize(1200, 800);
    view.show();
    QPushButton* button = view.backupButton();
    EXPECT_EQ(button->text(), QString::fromUtf8("💾 Export/Import"));
    // Both rectangles are mapped into the view's coordinates so they can be compared.
    const QRect tabs(view.tabBar()->mapTo(&view, QPoint(0, 0)), view.tabBar()->size());
    const QRect place(button->mapTo(&view, QPoint(0, 0)), button->size());
    EXPECT_GE(place.top(), tabs.bottom());
    // The button counts as centred within 20 pixels.
    EXPECT_NEAR(place.center().x(), view.width() / 2, 20);

    QString opened;
    // The migration modal is closed with its own close button; any other dialog is rejected.
    answerNextDialog([&opened](QDialog* dialog) {
        if (auto* modal = qobject_cast<AppMigrationModal*>(dialog)) {
            opened = modal->windowTitle();
            modal->closeButton()->click();
        } else {
            dialog->reject();
        }
    });
    button->click();
    EXPECT_EQ(opened, QString::fromUtf8("💾 App Migration System"));
}

} // namespace
} // namespace quendel::app
