/*
 * Tests the two store-maintenance dialogs and the menu entries that open them. The store is in
 * memory, and the FrameModel's data directory is a temporary folder. Each test scripts its
 * message-box answers in advance with answerInOrder, then drives a dialog through its buttons. It
 * checks the labels, the store contents, the count of storeReloaded signals and the files written
 * under "backups". A fixed clock keeps file names predictable, and SavingPlatform answers the
 * save-file chooser without showing it. SetUp installs the clock and the platform, and TearDown
 * restores both.
 */
#include "app/backup/copedent_id_migration_dialog.h"
#include "app/backup/store_cleanup_dialog.h"
#include "app/frame/frame_model.h"
#include "app/host/main_window.h"
#include "app/host/platform.h"

#include "app/support/dialogs.h"
#include "app/support/wait.h"

#include "core/copedent/copedent.h"
#include "core/copedent/default_copedents.h"
#include "core/store/key_value_store.h"
#include "core/util/clock.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace quendel::app {
namespace {

// Two ids of one E9 copedent: the migration test seeds its data under kOldE9 and expects to find
// kNewE9 after applying.
constexpr const char* kOldE9 = "default-varo_e9_3p_5kl";
constexpr const char* kNewE9 = "default-varo_e9_3p_5kl_1hs";

// Platform whose save chooser shows nothing: it records the default name the caller proposes and
// returns savePath, which stays nullopt unless a test sets it.
class SavingPlatform : public Platform {
public:
    std::optional<QString> savePath;
    QString suggested;
    std::optional<QString> saveFileName(QWidget*, const QString&, const QString& defaultName,
                                        const FileFilter&) override {
        suggested = defaultName;
        return savePath;
    }
};

// What a message box said.
struct Message {
    // Set only when the box actually appears, so a test can tell a question never asked from one
    // whose text was empty.
    bool shown = false;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
};
using Answer = std::pair<Message*, QMessageBox::StandardButton>;

// Answers the next message boxes in turn, each with its button.
void answerInOrder(std::vector<Answer> answers) {
    // An empty list installs no handler, which ends the chain of handlers built below.
    if (answers.empty()) return;
    // Only one dialog is awaited at a time; the lambda holds its own copy of the list, so it
    // outlives this call.
    answerNextDialog([answers](QDialog* dialog) {
        auto [message, button] = answers.front();
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_TRUE(box) << "a message box is shown";
        message->shown = true;
        message->text = box->text();
        message->format = box->textFormat();
        // The handler for the next box is installed before clicking, so a box the click opens in
        // turn (a result after a confirmation) is answered too.
        answerInOrder({answers.begin() + 1, answers.end()});
        box->button(button)->click();
    });
}
void answerNext(Message& message, QMessageBox::StandardButton button) {
    answerInOrder({{&message, button}});
}

// Joins the non-empty text of every QLabel under widget, one per line, so tests can search it with
// indexOf whatever the layout.
QString labelsOf(QWidget* widget) {
    QStringList texts;
    for (QLabel* label : widget->findChildren<QLabel*>())
        if (!label->text().isEmpty()) texts << label->text();
    return texts.join('\n');
}

// Yields an empty array when the file cannot be opened.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Fixture pairing an in-memory store with a FrameModel; tests read it back directly to see what a
// dialog changed.
struct MaintenanceDialogsTest : ::testing::Test {
    MemoryStore store;
    FrameModel model{store};
    QTemporaryDir dataDir;
    SavingPlatform platform;
    Platform* previous = nullptr;
    // Counts storeReloaded signals, so tests can check that each change to the store makes the
    // model reload exactly once and a declined change not at all.
    int reloads = 0;

    void SetUp() override {
        // Fixed at 1,700,000,000,000 ms, which turns into the suggested manual backup name
        // quendel-backup-1700000000000.json.
        setClockForTesting([] { return 1'700'000'000'000; });
        // setInstance returns the platform it replaced, kept so TearDown can put it back.
        previous = Platform::setInstance(&platform);
        // Automatic backups land in this directory's "backups" folder, which automaticBackups
        // lists.
        model.setDataDirectory(dataDir.path());
        QObject::connect(&model, &FrameModel::storeReloaded, [this] { ++reloads; });
    }
    void TearDown() override {
        Platform::setInstance(previous);
        setClockForTesting({});
    }

    // Lists only files; a missing folder gives an empty list.
    QStringList automaticBackups() const {
        return QDir(dataDir.filePath("backups")).entryList(QDir::Files);
    }
};

// Runs the migration steps in order: preview before scan is refused, scan finds 2 items, preview
// enables Apply, No changes nothing, Yes migrates with one backup and one reload, Verify rescans,
// and a manual backup is saved.
TEST_F(MaintenanceDialogsTest, MigrationScansPreviewsAndAppliesAfterConfirmation) {
    store.set("favoriteChords",
              Json{{kOldE9,
                    {{"copedentId", kOldE9},
                     {"favorites", Json::array({{{"id", "1"}}, {{"id", "2"}}, {{"id", "3"}}})}}}}
                  .dump());
    // The tagged name checks that store text is escaped when shown in the rich-text preview.
    store.set(
        "savedVLFiles",
        Json::array({{{"name", "<b>Tune</b>"}, {"arrangement", {{"copedentId", kOldE9}}}}}).dump());
    model.frame().start();
    CopedentIdMigrationDialog dialog(model);
    auto* previewButton = dialog.findChild<QPushButton*>("previewButton");
    auto* applyButton = dialog.findChild<QPushButton*>("applyButton");
    auto* verifyButton = dialog.findChild<QPushButton*>("verifyButton");
    // The known id mappings are listed as soon as the dialog opens, before any scan.
    EXPECT_NE(labelsOf(&dialog).indexOf("default-12-string-universal → default-gfi_12u_7p_5kl"),
              -1);

    Message notScanned;
    answerNext(notScanned, QMessageBox::Ok);
    // Preview before any scan only shows a plain-text warning.
    dialog.preview();
    EXPECT_EQ(notScanned.text, "Please run scan first!");
    EXPECT_EQ(notScanned.format, Qt::PlainText);

    dialog.scan();
    const QString scanned = labelsOf(dialog.findChild<QWidget*>("scanResults"));
    EXPECT_NE(scanned.indexOf("<b>Favorite Chords</b>: Found (1 need update)"), -1)
        << scanned.toStdString();
    EXPECT_NE(scanned.indexOf("<b>Saved V L Files</b>: Found (1 need update)"), -1)
        << scanned.toStdString();
    EXPECT_NE(scanned.indexOf("⚠️ Found 2 items that need updating."), -1);
    EXPECT_TRUE(previewButton->isEnabled());
    // Apply stays disabled until a preview has shown what would change.
    EXPECT_FALSE(applyButton->isEnabled()) << "nothing is applied unseen";
    auto* debug = dialog.findChild<QPlainTextEdit*>("debugInfo");
    ASSERT_TRUE(debug);
    // The debug log is hidden until its toggle is clicked.
    EXPECT_FALSE(debug->isVisibleTo(&dialog));
    dialog.findChild<QPushButton*>("debugToggle")->click();
    EXPECT_TRUE(debug->isVisibleTo(&dialog));
    EXPECT_NE(debug->toPlainText().indexOf("Examining savedVLFiles: found"), -1);

    dialog.preview();
    const QString preview = dialog.findChild<QLabel*>("previewResults")->text();
    EXPECT_NE(preview.indexOf("Changes to be applied:"), -1);
    EXPECT_NE(preview.indexOf("(3 favorites)"), -1);
    EXPECT_NE(preview.indexOf("&lt;b&gt;Tune&lt;/b&gt;"), -1) << "store text is escaped";
    EXPECT_EQ(preview.indexOf("<b>Tune</b>"), -1);
    EXPECT_TRUE(applyButton->isEnabled());

    // Snapshot proving that answering No leaves the store untouched.
    const std::string before = *store.get("favoriteChords");
    Message declined;
    answerNext(declined, QMessageBox::No);
    dialog.applyMigration();
    EXPECT_EQ(declined.text,
              "Are you sure you want to apply these changes? Make sure you have a backup!");
    EXPECT_EQ(*store.get("favoriteChords"), before);
    EXPECT_EQ(reloads, 0);

    Message confirmed;
    answerNext(confirmed, QMessageBox::Yes);
    applyButton->click();
    ASSERT_TRUE(confirmed.shown);
    const QString outcome = dialog.findChild<QLabel*>("applyResults")->text();
    EXPECT_TRUE(outcome.startsWith("✅ Migration Complete!")) << outcome.toStdString();
    EXPECT_NE(outcome.indexOf("Updated 2 items"), -1);
    // Applying writes exactly one automatic backup, and the outcome names its file.
    ASSERT_EQ(automaticBackups().size(), 1);
    EXPECT_NE(outcome.indexOf(automaticBackups()[0]), -1) << "the backup is named";
    EXPECT_NE(outcome.indexOf("You can now return to Quendel - your files should appear!"), -1);
    EXPECT_TRUE(Json::parse(*store.get("favoriteChords")).contains(kNewE9));
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(verifyButton->isEnabled());
    EXPECT_FALSE(applyButton->isEnabled());

    // Verify reruns the scan; scanNothing appears once no old ids remain.
    verifyButton->click();
    EXPECT_TRUE(dialog.findChild<QWidget*>("scanNothing"));
    EXPECT_EQ(dialog.findChild<QLabel*>("verifyResults")->text(),
              "Verification scan completed. Check Step 1 results above.");

    // The chooser returns this path; the proposed name comes from the fixed clock.
    platform.savePath = dataDir.filePath("backup.json");
    Message saved;
    answerNext(saved, QMessageBox::Ok);
    dialog.findChild<QPushButton*>("createBackupButton")->click();
    EXPECT_EQ(saved.text, "✅ Backup created and downloaded!");
    EXPECT_EQ(platform.suggested, "quendel-backup-1700000000000.json");
    const Json backup = Json::parse(readFile(*platform.savePath).toStdString());
    // Each key's value is compared with the store's raw string, and a key the store lacks, like
    // customCopedents here, is left out of the backup.
    EXPECT_EQ(backup["savedVLFiles"], *store.get("savedVLFiles"));
    EXPECT_FALSE(backup.contains("customCopedents"));
}

// Cleanup removes the item the user saw even after the store has changed. It backs up before each
// deletion, makes the model reload, and shows a key's JSON in a read-only window.
TEST_F(MaintenanceDialogsTest, CleanupDeletesWhatWasShownAndTheWindowFollows) {
    Copedent mine = DEFAULT_COPEDENTS()[0];
    mine.id = "custom-1";
    mine.name = "Mine";
    store.set("customCopedents", Json::array({toJson(mine)}).dump());
    store.set("savedVLFiles", Json::array({{{"name", "A"}}, {{"name", "B"}}}).dump());
    store.set("elsewhere", "plain text");
    model.frame().start();
    // Backups are named by their time: each deletion comes a second later.
    setClockForTesting([t = std::int64_t{1'700'000'000'000}]() mutable { return t += 1000; });
    ASSERT_EQ(model.frame().customCopedents.size(), 1u);

    StoreCleanupDialog dialog(model);
    // Three keys are stored; of them only "elsewhere" counts under Other.
    EXPECT_EQ(dialog.findChild<QLabel*>("statTotal")->text(), "3");
    EXPECT_EQ(dialog.findChild<QLabel*>("statOther")->text(), "1");
    // Finds the card for a store key by its storeKey property, or null.
    const auto card = [&](const QString& key) {
        for (QWidget* w : dialog.findChildren<QWidget*>())
            if (w->property("storeKey").toString() == key) return w;
        return static_cast<QWidget*>(nullptr);
    };
    // Finds an item row by its itemTitle property, or null.
    const auto itemRow = [&](const QString& title) {
        for (QWidget* w : dialog.findChildren<QWidget*>("cleanupItem"))
            if (w->property("itemTitle").toString() == title) return w;
        return static_cast<QWidget*>(nullptr);
    };
    ASSERT_TRUE(card("elsewhere"));
    // A key holding plain text rather than a JSON list gets a card but no item rows.
    EXPECT_NE(labelsOf(card("elsewhere")).indexOf("No item-level view available."), -1);

    // The store changed after the list was shown: "B" is still the one deleted.
    QPushButton* deleteB = itemRow("B")->findChild<QPushButton*>("deleteItemButton");
    // B moves from index 1 to index 2 and C is new; deleting by the old index 1 would remove A
    // instead.
    store.set("savedVLFiles",
              Json::array({{{"name", "C"}}, {{"name", "A"}}, {{"name", "B"}}}).dump());
    Message question, done;
    answerInOrder({{&question, QMessageBox::Yes}, {&done, QMessageBox::Ok}});
    deleteB->click();
    EXPECT_EQ(question.text, "Are you sure you want to delete \"B\"?");
    EXPECT_TRUE(done.text.startsWith("✅ Deleted \"B\"")) << done.text.toStdString();
    // Only B is gone, and C and A keep their new order.
    EXPECT_EQ(Json::parse(*store.get("savedVLFiles")),
              Json::array({{{"name", "C"}}, {{"name", "A"}}}));
    // The page rebuilds after the deletion, so the test waits until the row for C exists.
    waitUntil([&] { return itemRow("C") != nullptr; });
    EXPECT_TRUE(itemRow("C")) << "the page shows the store as it is now";

    Message keyQuestion, keyDone;
    answerInOrder({{&keyQuestion, QMessageBox::Yes}, {&keyDone, QMessageBox::Ok}});
    card("customCopedents")->findChild<QPushButton*>("deleteKeyButton")->click();
    EXPECT_EQ(keyQuestion.text,
              "Are you sure you want to delete the entire \"customCopedents\" key and all its "
              "data?");
    EXPECT_TRUE(keyDone.text.startsWith("✅ Deleted key \"customCopedents\""))
        << keyDone.text.toStdString();
    EXPECT_FALSE(store.get("customCopedents"));
    EXPECT_TRUE(model.frame().customCopedents.empty()) << "the window re-read the store";
    // One reload per deletion: the item and the key.
    EXPECT_EQ(reloads, 2);
    EXPECT_EQ(automaticBackups().size(), 2) << "a backup before each deletion";
    EXPECT_NE(keyDone.text.indexOf("Automatic backup: Quendel-Auto-Backup-"), -1);

    // The loop keeps the last storeTextWindow found under the dialog.
    dialog.viewKey("savedVLFiles");
    QDialog* window = nullptr;
    for (QDialog* d : dialog.findChildren<QDialog*>("storeTextWindow"))
        window = d;
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "View JSON - savedVLFiles");
    auto* text = window->findChild<QPlainTextEdit*>();
    EXPECT_TRUE(text->isReadOnly());
    // The window shows the stored JSON pretty-printed with an indent of 2.
    EXPECT_EQ(text->toPlainText().toStdString(), Json::parse(*store.get("savedVLFiles")).dump(2));
}

// The last menu-bar entry holds the maintenance submenu, which offers the two tools in this order;
// the storage_cleanup event opens the cleanup dialog, and its return button closes it.
TEST_F(MaintenanceDialogsTest, HelpMenuOffersTheMaintenanceTools) {
    model.frame().start();
    MainWindow window(model);
    QMenu* maintenance = nullptr;
    for (QAction* a : window.menuBar()->actions().last()->menu()->actions())
        if (a->objectName() == "maintenance") maintenance = a->menu();
    ASSERT_TRUE(maintenance);
    QStringList items;
    for (QAction* a : maintenance->actions())
        items << a->objectName() + ":" + a->text();
    EXPECT_EQ(items, (QStringList{"copedent_id_migration:Copedent ID Migration…",
                                  "storage_cleanup:Storage Cleanup…"}));

    // Registered before handleMenuEvent, which opens the dialog this handler answers.
    answerNextDialog([](QDialog* dialog) {
        EXPECT_EQ(dialog->objectName(), "storeCleanupDialog");
        dialog->findChild<QPushButton*>("returnButton")->click();
    });
    window.handleMenuEvent("storage_cleanup");
}

} // namespace
} // namespace quendel::app
