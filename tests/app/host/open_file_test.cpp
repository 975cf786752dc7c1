/*
 * Drives MainWindow::openFile and the OpenRequests queue with copedent, favourites, backup and
 * unsupported files, then checks the library, the stored favourites and the toasts that follow.
 * SetUp installs a ScriptedPlatform and a silent log sink before the window is built, and TearDown
 * destroys the window before restoring both. openFile shows modal dialogs, so each test arms
 * answerWhen before the call. The poll then finds the dialog as the active modal widget, records
 * whether it became ready, and closes it so that openFile can return.
 */
#include "app/backup/app_migration_modal.h"
#include "app/backup/import_preview_dialog.h"
#include "app/dialogs/import_summary_dialog.h"
#include "app/favorites/favorite_chords_manager.h"
#include "app/frame/frame_model.h"
#include "app/frame/frame_view.h"
#include "app/host/main_window.h"
#include "app/host/open_requests.h"
#include "app/support/scripted_platform.h"
#include "app/support/wait.h"
#include "app/widgets/toast.h"
#include "core/backup/app_migration_system.h"
#include "core/copedent/cop_file.h"
#include "core/copedent/default_copedents.h"
#include "core/favorites/favorites.h"
#include "core/util/log.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quendel::app {
namespace {

// Answers the first modal dialog of the kind once `ready` holds for it (or after a few seconds,
// so that a fault ends the dialog instead of the test run), and records whether one came.
template <class Dialog>
std::shared_ptr<bool> answerWhen(std::function<bool(Dialog*)> ready,
                                 std::function<void(Dialog*)> answer) {
    // Shared so that the caller can still read it after the by-value poll lambda has run. It stays
    // false when the dialog was answered only because the deadline passed.
    auto seen = std::make_shared<bool>(false);
    // The clock starts when answerWhen is armed, not when the dialog appears, so the five seconds
    // (scaled by kDeadlineScale) include the wait for the dialog to open.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    pollUntil([=] {
        // A modal widget of another kind casts to null, and the poll keeps waiting for one of this
        // kind.
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return false;
        // When the dialog is not ready and time remains, keep polling. Past the deadline the
        // dialog is answered anyway so that its modal loop ends, and seen records false.
        if (!ready(dialog) && clock->elapsed() < 5000 * kDeadlineScale) return false;
        *seen = ready(dialog);
        answer(dialog);
        // Each armed poll handles one dialog. The queued-files test re-arms answerWhen from inside
        // its answer to catch the next one.
        return true;
    });
    return seen;
}

// Declaration order matters: store comes before model, which is built on it, and previousPlatform
// and previousLog hold what SetUp replaced so that TearDown can put it back.
struct OpenFileTest : ::testing::Test {
    MemoryStore store;
    FrameModel model{store};
    ScriptedPlatform platform;
    Platform* previousPlatform = nullptr;
    LogSink previousLog;
    // Every toast message the model requests, in order. Tests read last() to see the outcome of
    // the latest open.
    QStringList toasts;
    std::unique_ptr<MainWindow> window;
    // Files written here are removed together with the fixture.
    QTemporaryDir dir;

    void SetUp() override {
        // setInstance hands back the platform it replaced, which TearDown reinstalls.
        previousPlatform = Platform::setInstance(&platform);
        previousLog = setLogSink([](const std::string&) {});
        model.frame().start();
        // Only the message is kept; the second argument is dropped.
        QObject::connect(&model, &FrameModel::toastRequested,
                         [this](const QString& m, const QString&) { toasts << m; });
        window = std::make_unique<MainWindow>(model);
        window->resize(1400, 1000);
        window->show();
    }
    void TearDown() override {
        // The window is destroyed while the scripted platform is still installed, so nothing it
        // does on teardown reaches the restored one.
        window.reset();
        Platform::setInstance(previousPlatform);
        setLogSink(previousLog);
    }

    // EXPECT rather than ASSERT, so a failed open is reported but the path is still returned. The
    // QFile closes at scope end, flushing the bytes before openFile reads them.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Writes the second default copedent, renamed, as "<name>.cop"; for example "First" becomes
    // First.cop holding a copedent named First.
    QString copedentFile(const std::string& name) {
        Copedent copedent = DEFAULT_COPEDENTS()[1];
        copedent.name = name;
        return writeFile(QString::fromStdString(name) + ".cop",
                         QByteArray::fromStdString(copedentFileText(copedent)));
    }
    // Names of the frame's custom copedents in library order, used to see what an import appended.
    std::vector<std::string> customNames() const {
        std::vector<std::string> names;
        for (const auto& c : model.frame().customCopedents)
            names.push_back(c.name);
        return names;
    }
};

// In each of the three modes, a copedent file is appended to the library and selected, the summary
// dialog is accepted, and the app stays in the mode it was in.
TEST_F(OpenFileTest, ACopedentFileIsImportedIntoTheLibraryInAnyMode) {
    for (const char* mode : {kModeFinder, kModeDecipher, kModeVoiceLeader}) {
        SCOPED_TRACE(mode);
        model.frame().switchMode(mode);
        const std::string name = std::string("From ") + mode;
        auto summary = answerWhen<ImportSummaryDialog>([](auto*) { return true; },
                                                       [](auto* d) { d->accept(); });
        EXPECT_TRUE(window->openFile(copedentFile(name)));
        EXPECT_TRUE(*summary);
        EXPECT_EQ(model.frame().appMode, mode);
        ASSERT_FALSE(model.frame().customCopedents.empty());
        EXPECT_EQ(model.frame().customCopedents.back().name, name);
        EXPECT_EQ(model.frame().selectedCopedent.name, name);
    }
    // A damaged copedent is refused as its import button refuses it.
    EXPECT_TRUE(window->openFile(writeFile("broken.cop", "not json")));
    // openFile still returns true for the damaged file because it is a copedent by type; the
    // failure shows only in the toast.
    EXPECT_EQ(toasts.last(), "Import failed: The file does not appear to be a valid copedent.");
    // Three, one from each mode in the loop; the broken file added none.
    EXPECT_EQ(model.frame().customCopedents.size(), 3u);
}

TEST_F(OpenFileTest, AFavouritesFileOpensTheManagerWithTheImportedFavourites) {
    // A two-favourite file from the fuzz corpus is copied into the temporary folder as set.favs.
    QFile source(QUENDEL_TEST_SOURCE_DIR "/fuzz/corpus/favs_file/two_favourites.favs");
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QString path = writeFile("set.favs", source.readAll());
    // Favourites are stored under the copedent selected before the open, so the check below loads
    // them by this id.
    const std::string selected = model.frame().selectedCopedent.id;
    QString shownCount;
    // Ready only once the count label reads two, so the answer waits until the manager shows the
    // imported list rather than its first state.
    auto manager = answerWhen<FavoriteChordsManager>(
        [](FavoriteChordsManager* m) { return m->countLabel()->text() == "2 favorite chords"; },
        [&](FavoriteChordsManager* m) {
            shownCount = m->countLabel()->text();
            m->reject();
        });
    EXPECT_TRUE(window->openFile(path));
    EXPECT_TRUE(*manager);
    EXPECT_EQ(shownCount, "2 favorite chords");
    EXPECT_EQ(toasts.last(), "Imported 2 favorite chords successfully");
    const auto list = loadFavoriteChordList(store, selected);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->favorites.size(), 2u);
}

TEST_F(OpenFileTest, ABackupOpensItsPreviewAndMergesOnlyWhenConfirmed) {
    // A separate store and model produce the backup, so the window's own library starts without
    // Mine.
    MemoryStore sourceStore;
    FrameModel source{sourceStore};
    source.frame().start();
    Copedent mine = DEFAULT_COPEDENTS()[0];
    mine.id = "custom-1";
    mine.name = "Mine";
    ASSERT_TRUE(source.frame().setCustomCopedents({mine}).success);
    // The record is written out as JSON indented by two spaces in a .quendelbackup file.
    AppExport data = generateAppExportData(sourceStore, {"Setup", "", ""}, "test", 0);
    const QString path =
        writeFile("setup.quendelbackup",
                  QByteArray::fromStdString(createMigrationFile(std::move(data.record)).dump(2)));

    // The same file is opened twice. The cancelled run must leave the library empty, so the
    // confirmed run alone shows the merge.
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        auto preview = answerWhen<ImportPreviewDialog>(
            [](auto*) { return true; },
            [confirm](ImportPreviewDialog* d) { confirm ? d->accept() : d->reject(); });
        // Cancelled, the backup window stays on its Import tab with the file chosen.
        std::shared_ptr<bool> modal;
        // Armed only on cancel. Its ready check first waits for the preview to have been answered,
        // then for the backup window to be on its Import tab with setup.quendelbackup chosen.
        if (!confirm)
            modal = answerWhen<AppMigrationModal>(
                [preview](AppMigrationModal* m) {
                    return *preview && m->currentTab() == AppMigrationModal::Tab::Import &&
                           m->selectedFile() && m->selectedFile()->name == "setup.quendelbackup";
                },
                [](AppMigrationModal* m) { m->reject(); });
        EXPECT_TRUE(window->openFile(path));
        EXPECT_TRUE(*preview);
        // On the confirmed run no backup window is expected, and modal stays null.
        if (modal) {
            EXPECT_TRUE(*modal);
        }
        EXPECT_EQ(customNames(),
                  confirm ? std::vector<std::string>{"Mine"} : std::vector<std::string>{});
    }
}

TEST_F(OpenFileTest, QueuedFilesOpenOneAfterAnotherAndOthersAreNamed) {
    // Queued paths are opened in order through the window.
    OpenRequests requests(*window);
    std::size_t confirmations = 0;
    QString toastBeforeSecond;
    // Arms a poll for one summary dialog; its answer re-arms it until two dialogs have been
    // accepted.
    std::function<void()> answerNext = [&] {
        answerWhen<ImportSummaryDialog>([](auto*) { return true; },
                                        [&](ImportSummaryDialog* d) {
                                            ++confirmations;
                                            // The next file waits for this dialog to close.
                                            EXPECT_EQ(customNames().size(), confirmations);
                                            // By the second dialog, notes.txt has been handled
                                            // between the two copedents, so its refusal is the
                                            // toast on screen.
                                            if (confirmations == 2)
                                                toastBeforeSecond =
                                                    window->frameView()->toast()->message();
                                            d->accept();
                                            if (confirmations < 2) answerNext();
                                        });
    };
    answerNext();
    // notes.txt is never written; it is refused by its extension alone.
    requests.add({copedentFile("First"), dir.filePath("notes.txt"), copedentFile("Second")});
    // Waits until the queue is drained and both dialogs are accepted.
    waitUntil([&] { return requests.pending() == 0 && confirmations == 2; });
    EXPECT_EQ(customNames(), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(toastBeforeSecond, "Quendel does not open notes.txt: it opens .cop, .favs, .vlead, "
                                 ".cprog and .quendelbackup files");
    // Called directly, openFile returns false for an unsupported file.
    EXPECT_FALSE(window->openFile(dir.filePath("notes.txt")));
}

} // namespace
} // namespace quendel::app
