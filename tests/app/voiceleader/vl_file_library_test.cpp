/*
 * Exercises the saved VL file library through its save dialog, file manager and edit dialog, all
 * backed by a VLFileStorage over an in-memory store whose writes can be made to fail. The fixture
 * fixes the clock so stored timestamps are predictable, builds records with createVLFileData from
 * a chord count and metadata, and collects every dialog toast as "type: message". Confirmations
 * the dialogs raise are answered through answerNext, which records the next modal dialog's title
 * and label texts before accepting or rejecting it.
 */
#include "app/voiceleader/save_vl_dialog.h"
#include "app/voiceleader/vl_category_dialogs.h"
#include "app/voiceleader/vl_file_edit_dialog.h"
#include "app/voiceleader/vl_file_manager.h"

#include "app/support/dialogs.h"
#include "app/support/wait.h"

#include "core/copedent/default_copedents.h"
#include "core/store/key_value_store.h"
#include "core/util/clock.h"
#include "core/voiceleader/vl_file.h"
#include "core/voiceleader/vl_file_storage.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <optional>

namespace quendel::app {
namespace {

// A store whose writes can fail the way a full disk does.
class FullableStore : public MemoryStore {
public:
    // While set, every write returns failure with this message without calling the base store, so
    // stored data is left as it was; reset() lets writes through again.
    std::optional<std::string> failure;
    StoreResult set(const std::string& key, const std::string& value) override {
        if (failure) return {false, *failure};
        return MemoryStore::set(key, value);
    }
};

QString fromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

// Every label text of a dialog, joined by new lines.
QString labelsOf(QWidget* widget) {
    QStringList texts;
    // Empty labels are skipped so the joined text has no blank lines.
    for (QLabel* label : widget->findChildren<QLabel*>())
        if (!label->text().isEmpty()) texts << label->text();
    return texts.join('\n');
}

void typeKey(QWidget* widget, int key, const QString& text = {}) {
    // Sends only a press, with no matching release.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
}

// What a confirmation showed, answered with `confirm`.
struct Question {
    bool asked = false;
    QString title;
    QString text;
};
void answerNext(Question& question, bool confirm) {
    // The question is captured by reference, so it must outlive the dialog; each test keeps it on
    // its stack across the call that raises the dialog.
    answerNextDialog([&question, confirm](QDialog* dialog) {
        question.asked = true;
        question.title = dialog->windowTitle();
        question.text = labelsOf(dialog);
        confirm ? dialog->accept() : dialog->reject();
    });
}

struct VLFileLibraryTest : ::testing::Test {
    FullableStore store;
    VLFileStorage storage{store};
    QStringList toasts; // "type: message"
    const Copedent& e9 = DEFAULT_COPEDENTS()[0];
    const Copedent& c6 = DEFAULT_COPEDENTS()[1];

    void SetUp() override {
        // Every write is stamped with this one fixed time, which the edit test compares with
        // isoTime.
        setClockForTesting([] { return 1'700'000'000'000; });
    }
    // An empty function puts the normal clock back.
    void TearDown() override { setClockForTesting({}); }

    template <typename Dialog> void collectToasts(Dialog& dialog) {
        // The type comes first, e.g. "success: ...", so tests check kind and message together.
        QObject::connect(&dialog, &Dialog::toastRequested,
                         [this](const QString& m, const QString& t) { toasts << t + ": " + m; });
    }

    static Json record(const std::string& name, const Copedent& copedent, int chords,
                       FileMetadata metadata = {}, std::int64_t millis = 1000) {
        VoiceLeaderState state;
        // Chords fill slots in order, four per measure: with 6 chords, measure 0 is full and
        // measure 1 has slots 0 and 1, each holding C Major Triad.
        for (int i = 0; i < chords; ++i)
            state.measures[i / 4].slots[i % 4].chord = ChordInSlot{"C", "Major Triad"};
        metadata.name = name;
        // millis becomes the record's time; the manager tests use it to set the newest-first
        // order.
        return createVLFileData(state, copedent, metadata, millis);
    }

    // ASSERT in a void helper ends only this helper on failure, not the calling test.
    void add(const Json& file) { ASSERT_TRUE(storage.saveVLFileToStorage(file).success); }

    QStringList libraryNames() const {
        QStringList names;
        for (const Json& file : storage.getSavedVLFiles())
            names << fromUtf8(file["name"].get<std::string>());
        return names;
    }
};

// The save dialog.

TEST_F(VLFileLibraryTest, SaveDialogChecksTheFieldsAndSavesTheTrimmedInformation) {
    storage.addCustomCategory("Gigs");
    std::optional<FileMetadata> made;
    // The factory records the metadata it receives, so the test sees what the dialog passed and
    // whether it was called at all.
    const auto makeRecord = [&](const FileMetadata& metadata) {
        made = metadata;
        return record(metadata.name, e9, 2, metadata);
    };
    // A loaded file's longer name is offered whole and then refused, not cut to another name.
    const QString longName(60, 'n');
    // 60 characters against the 50-character limit named in the error below.
    SaveVLModal dialog(storage, makeRecord, longName);
    collectToasts(dialog);
    QStringList saved;
    QObject::connect(&dialog, &SaveVLModal::saved, [&](const QString& name) { saved << name; });
    EXPECT_EQ(dialog.nameField()->text(), longName);
    EXPECT_EQ(dialog.categoryField()->currentText(), "User Arrangements");
    EXPECT_NE(dialog.categoryField()->findText("Gigs"), -1);

    const auto nameError = [&] { return dialog.findChild<QLabel*>("vlNameError"); };
    EXPECT_FALSE(dialog.save());
    EXPECT_TRUE(nameError()->isVisibleTo(&dialog));
    EXPECT_EQ(nameError()->text(), "Name must be 50 characters or less");
    dialog.nameField()->setText("   ");
    EXPECT_FALSE(dialog.save());
    EXPECT_EQ(nameError()->text(), "Name is required");
    EXPECT_FALSE(made) << "nothing is made or saved while a check fails";
    typeKey(dialog.nameField(), Qt::Key_A, "a");
    EXPECT_FALSE(nameError()->isVisibleTo(&dialog)) << "typing clears the complaint";

    dialog.nameField()->setText("  Slow Waltz  ");
    dialog.descriptionField()->setPlainText(" for practice ");
    dialog.authorField()->setText(" Ann ");
    // Tags are split on commas, trimmed, and empty ones dropped: " jazz, ,ballad ," becomes jazz
    // and ballad.
    dialog.tagsField()->setText(" jazz, ,ballad ,");
    dialog.categoryField()->setCurrentText("Gigs");
    EXPECT_TRUE(dialog.save());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name, "Slow Waltz");
    EXPECT_EQ(made->description, "for practice");
    EXPECT_EQ(made->author, "Ann");
    EXPECT_EQ(made->tags, (std::vector<std::string>{"jazz", "ballad"}));
    EXPECT_EQ(made->category, "Gigs");
    EXPECT_EQ(libraryNames(), QStringList{"Slow Waltz"});
    EXPECT_EQ(toasts, QStringList{"success: VL file \"Slow Waltz\" saved successfully"});
    EXPECT_EQ(saved, QStringList{"Slow Waltz"});
    // A successful save also accepts the dialog.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(VLFileLibraryTest, SaveDialogOverwritesAnExistingNameInItsPlaceOnlyWhenConfirmed) {
    add(record("Alpha", e9, 1));
    add(record("Beta", e9, 1));
    add(record("Gamma", e9, 1));
    // "beta" differs from the stored "Beta" only in case and still counts as the same name, so
    // saving asks to overwrite.
    SaveVLModal dialog(
        storage,
        [&](const FileMetadata& metadata) { return record(metadata.name, e9, 5, metadata); },
        "beta");
    collectToasts(dialog);
    int savedCount = 0;
    QObject::connect(&dialog, &SaveVLModal::saved, [&] { ++savedCount; });

    Question question;
    answerNext(question, false);
    EXPECT_FALSE(dialog.save());
    EXPECT_EQ(question.title, "Overwrite Existing File?");
    EXPECT_TRUE(question.text.contains(
        "A file named \"beta\" already exists. Do you want to overwrite it?"));
    // Index 1 is Beta's place in the list; its single chord shows the declined overwrite left it
    // untouched.
    EXPECT_EQ(storage.getSavedVLFiles()[1]["statistics"]["totalChords"], 1) << "kept";
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    // A refused overwrite keeps the dialog and says why.
    store.failure = "The store refused the write.";
    // Answered again because every save asks anew; with the write failing, saved never fires.
    answerNext(question, true);
    EXPECT_FALSE(dialog.save());
    EXPECT_EQ(toasts.value(0), "error: The store refused the write.");
    EXPECT_EQ(savedCount, 0);

    store.failure.reset();
    toasts.clear();
    answerNext(question, true);
    EXPECT_TRUE(dialog.save());
    // The replacement stays at index 1 with the new spelling and five chords.
    EXPECT_EQ(libraryNames(), (QStringList{"Alpha", "beta", "Gamma"})) << "replaced in place";
    EXPECT_EQ(storage.getSavedVLFiles()[1]["statistics"]["totalChords"], 5);
    EXPECT_EQ(toasts, QStringList{"success: VL file \"beta\" saved successfully"});
    EXPECT_EQ(savedCount, 1);
}

TEST_F(VLFileLibraryTest, SaveDialogTellsAFullStoreFromOtherFailures) {
    // The store's message decides the toast: "The disk is full." becomes the quota advice, while
    // the other text is shown after a generic prefix.
    const struct {
        const char* storeError;
        const char* toast;
    } cases[] = {
        {"The disk is full.",
         "error: Storage quota exceeded. Try reducing the number of chords or use the Export VL "
         "function instead."},
        {"The store refused the write.",
         "error: Error saving VL file: The store refused the write."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storeError);
        toasts.clear();
        store.failure = c.storeError;
        // A fresh dialog for each case; "Tune" is not in the empty library, so no overwrite
        // question comes first.
        SaveVLModal dialog(
            storage, [&](const FileMetadata& m) { return record(m.name, e9, 1, m); }, "Tune");
        collectToasts(dialog);
        EXPECT_FALSE(dialog.save());
        EXPECT_EQ(toasts, QStringList{c.toast});
    }
}

// The file manager.

struct VLFileManagerTest : VLFileLibraryTest {
    // Five records: Blue Moon in Songs and three E9 files in User Arrangements stamped 2000, 3000
    // and 1500, plus one C6 file, the newest, which E9 views must not show; Gigs stays empty.
    void SetUp() override {
        VLFileLibraryTest::SetUp();
        storage.addCustomCategory("Gigs");
        FileMetadata songs;
        songs.category = "Songs";
        songs.author = "Ann";
        songs.tags = {"waltz", "<b>slow</b>"};
        add(record("Blue Moon", e9, 3, songs, 1000));
        add(record("alpha drill", e9, 6, {}, 2000));
        FileMetadata described;
        described.description = "moonlight";
        add(record("Zed", e9, 1, described, 3000));
        add(record("beta", e9, 9, {}, 1500));
        add(record("C6 Tune", c6, 2, {}, 4000));
    }

    std::unique_ptr<VLFileModal> open(const Copedent& selected,
                                      std::vector<Copedent> known = DEFAULT_COPEDENTS()) {
        // known lists the copedents the manager recognises; it defaults to the built-ins, which
        // the mismatch test relies on so that its custom id is unknown.
        auto manager = std::make_unique<VLFileModal>(storage, selected, std::move(known));
        collectToasts(*manager);
        return manager;
    }
};

TEST_F(VLFileManagerTest, ListsTheSelectedCopedentsFilesByCategorySearchAndSort) {
    auto manager = open(e9);
    EXPECT_EQ(manager->selectedCategory(), "User Arrangements");
    // Newest first by the stamps: Zed 3000, alpha drill 2000, beta 1500.
    EXPECT_EQ(manager->shownFileNames(), (QStringList{"Zed", "alpha drill", "beta"}))
        << "newest first";
    EXPECT_EQ(manager->categoryHeading()->text(), "User Arrangements");
    EXPECT_EQ(manager->availableLabel()->text(), "3 arrangements available");
    EXPECT_EQ(manager->footerLabel()->text(), "3 files in User Arrangements");
    EXPECT_EQ(manager->categoryCount("User Arrangements"), 3) << "the C6 file is not counted";
    EXPECT_EQ(manager->categoryCount("Songs"), 1);
    EXPECT_EQ(manager->categoryCount("Gigs"), 0);
    // Six entries, the categories storage lists later except Jams, which is not yet added.
    EXPECT_EQ(manager->categoryList()->count(), 6);

    manager->sortField()->setCurrentText("Name");
    // Name order ignores case, so Zed follows beta; Chord Count is descending: beta 9, alpha drill
    // 6, Zed 1.
    EXPECT_EQ(manager->shownFileNames(), (QStringList{"alpha drill", "beta", "Zed"}));
    manager->sortField()->setCurrentText("Chord Count");
    EXPECT_EQ(manager->shownFileNames(), (QStringList{"beta", "alpha drill", "Zed"}));

    // The search looks at names, descriptions and authors, and the counts follow it.
    manager->searchField()->setText("MOON");
    // MOON matches Zed's description "moonlight" and, in Songs, Blue Moon's name, ignoring case.
    EXPECT_EQ(manager->shownFileNames(), QStringList{"Zed"});
    EXPECT_EQ(manager->categoryCount("User Arrangements"), 1);
    EXPECT_EQ(manager->categoryCount("Songs"), 1);
    // ann matches only Blue Moon's author, which lies outside the selected category, so the list
    // is empty and the side note shows.
    manager->searchField()->setText("ann");
    EXPECT_TRUE(manager->shownFileNames().isEmpty());
    EXPECT_EQ(manager->emptyTitle()->text(), "No files match your search");
    EXPECT_EQ(manager->emptyHint()->text(), "Try a different search term");
    EXPECT_FALSE(manager->sideEmptyNote()->isHidden());
    manager->selectCategory("Songs");
    EXPECT_EQ(manager->shownFileNames(), QStringList{"Blue Moon"});
    EXPECT_EQ(manager->availableLabel()->text(), "1 arrangement available");
    EXPECT_EQ(manager->footerLabel()->text(), "1 file in Songs");
    EXPECT_TRUE(manager->sideEmptyNote()->isHidden());

    QFrame* card = manager->cardFor("Blue Moon");
    ASSERT_NE(card, nullptr);
    const QString shown = labelsOf(card);
    for (const char* part : {"by Ann", "120 BPM", "Copedent:", "<b>slow</b>"})
        EXPECT_TRUE(shown.contains(part)) << part;
    EXPECT_EQ(card->findChild<QLabel*>("cardChords")->text(), "3");
    EXPECT_EQ(card->findChild<QLabel*>("cardCopedent")->text(), fromUtf8(e9.name));
    // Every card label must be plain text, which is why the tag <b>slow</b> appears literally.
    for (QLabel* label : card->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();

    manager->searchField()->clear();
    manager->selectCategory("Gigs");
    EXPECT_EQ(manager->emptyTitle()->text(), "No files in Gigs");
    EXPECT_EQ(manager->emptyHint()->text(), "Create and save some arrangements to see them here");
}

TEST_F(VLFileManagerTest, DuplicateAndDeleteReadTheLibraryAgain) {
    auto manager = open(e9);
    manager->cardFor("Zed")->findChild<QToolButton*>("cardDuplicate")->click();
    // The copy takes the original name with " (1)" added.
    EXPECT_TRUE(manager->shownFileNames().contains("Zed (1)"));
    EXPECT_TRUE(toasts.isEmpty()) << "only a failed duplicate is reported";

    Question question;
    answerNext(question, false);
    manager->cardFor("Zed")->findChild<QToolButton*>("cardDelete")->click();
    EXPECT_EQ(question.title, "Delete VL File");
    for (const char* part : {"Are you sure you want to delete this file? This action cannot be "
                             "undone.",
                             "Name:\nZed", "Category:\nUser Arrangements", "Measures:\n4",
                             "Chords:\n1", "Description:\nmoonlight"})
        EXPECT_TRUE(question.text.contains(part)) << part;
    EXPECT_TRUE(libraryNames().contains("Zed")) << "cancelled";

    answerNext(question, true);
    manager->cardFor("Zed")->findChild<QToolButton*>("cardDelete")->click();
    EXPECT_FALSE(libraryNames().contains("Zed"));
    // With Zed gone its copy heads the newest-first list, and the category still counts three
    // files.
    EXPECT_EQ(manager->shownFileNames(), (QStringList{"Zed (1)", "alpha drill", "beta"}));
    EXPECT_EQ(manager->categoryCount("User Arrangements"), 3);

    store.failure = "The store refused the write.";
    // With writes failing, the duplicate reports the store's message and the shown list keeps its
    // three files.
    manager->duplicateFile("alpha drill");
    EXPECT_EQ(toasts, QStringList{"error: The store refused the write."});
    EXPECT_EQ(manager->shownFileNames().size(), 3);
}

TEST_F(VLFileManagerTest, AsksBeforeLoadingAFileWhoseCopedentDoesNotMatch) {
    // Both copies keep c6's tuning: mine gets an id the known list lacks and a new name, unnamed
    // loses its id.
    Copedent mine = c6;
    mine.id = "custom-42";
    mine.name = "My Tuning";
    Copedent unnamed = c6;
    unnamed.id.clear();
    add(record("Mine", mine, 1));
    add(record("Nameless", unnamed, 1));
    const struct {
        const Copedent& selected;
        const char* file;
        const char* question; // empty: loads without asking
    } cases[] = {
        {e9, "Zed", ""},
        // Not among the copedents the program knows.
        {mine, "Mine", "This file was created for copedent \"My Tuning\". Load anyway?"},
        {unnamed, "Nameless", "This file has no copedent information. Load anyway?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto manager = open(c.selected);
        std::vector<QString> loaded;
        QObject::connect(manager.get(), &VLFileModal::loadRequested, [&](const Json& record) {
            loaded.push_back(fromUtf8(record["name"].get<std::string>()));
        });
        QFrame* card = manager->cardFor(c.file);
        ASSERT_NE(card, nullptr);
        auto* load = card->findChild<QPushButton*>("cardLoad");
        Question question;
        // An empty question means the file's copedent matches and loading asks nothing.
        if (*c.question) {
            answerNext(question, false);
            load->click();
            EXPECT_EQ(question.title, "Copedent Mismatch Warning");
            EXPECT_TRUE(question.text.contains(c.question)) << question.text.toStdString();
            EXPECT_TRUE(loaded.empty());
            // Declining leaves nothing loaded and the manager not accepted; the second click,
            // confirmed, loads the file.
            EXPECT_EQ(manager->result(), QDialog::Rejected);
            answerNext(question, true);
            manager->cardFor(c.file)->findChild<QPushButton*>("cardLoad")->click();
        } else {
            load->click();
            EXPECT_FALSE(question.asked);
        }
        EXPECT_EQ(loaded, std::vector<QString>{c.file});
        EXPECT_EQ(manager->result(), QDialog::Accepted);
    }
}

TEST_F(VLFileManagerTest, AddsAndDeletesCategories) {
    auto manager = open(e9);

    // A blank name does nothing; a refused one keeps the dialog open; an added one closes it.
    answerNextDialog([](QDialog* dialog) {
        auto* add = qobject_cast<AddVLCategoryDialog*>(dialog);
        add->nameField()->setText("   ");
        typeKey(add->nameField(), Qt::Key_Return);
        add->nameField()->setText("songs");
        add->addButton()->click();
        EXPECT_TRUE(add->isVisible());
        add->nameField()->setText("  Jams ");
        typeKey(add->nameField(), Qt::Key_Return);
    });
    // The handler runs inside the add dialog: the blank name raises nothing, "songs" is refused as
    // a default category whatever its case and keeps the dialog open, and "  Jams " is trimmed and
    // added, which closes it.
    manager->addCategoryButton()->click();
    EXPECT_EQ(toasts, (QStringList{"error: \"songs\" is a default category",
                                   "success: Category \"Jams\" created successfully"}));
    EXPECT_EQ(manager->categoryCount("Jams"), 0);

    // Default categories are refused before anything is asked.
    toasts.clear();
    manager->selectCategory("Songs");
    bool asked = false;
    // The timer checks for a modal dialog after 30 ms; waitUntil gets a condition that never
    // holds, so the test waits out the 60 and the timer gets its chance to fire.
    QTimer::singleShot(30, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            asked = true;
            dialog->reject();
        }
    });
    manager->deleteCategoryButton()->click();
    waitUntil([] { return false; }, 60);
    EXPECT_FALSE(asked);
    EXPECT_EQ(toasts, QStringList{"error: Cannot delete the default category"});
    // Gigs survives because the refusal came before any question; Jams is present from the step
    // above.
    EXPECT_TRUE(storage.getAllCategories() ==
                std::vector<std::string>({"Exercises", "Experiments", "Gigs", "Jams", "Songs",
                                          "Templates", "User Arrangements"}));

    // A custom category's files move to the default one.
    FileMetadata gig;
    gig.category = "Gigs";
    add(record("Friday Set", e9, 2, gig));
    // reload picks up the file added straight into storage.
    manager->reload();
    manager->selectCategory("Gigs");
    EXPECT_EQ(manager->shownFileNames(), QStringList{"Friday Set"});
    toasts.clear();
    Question question;
    answerNext(question, true);
    manager->deleteCategoryButton()->click();
    EXPECT_EQ(question.title, "Delete Category?");
    EXPECT_TRUE(question.text.contains(
        "Delete \"Gigs\" category? Files will be moved to \"User Arrangements\"."));
    EXPECT_EQ(toasts, QStringList{"success: Category \"Gigs\" deleted successfully"});
    EXPECT_EQ(manager->selectedCategory(), "User Arrangements");
    // -1 is the count the manager gives for a category that no longer exists.
    EXPECT_EQ(manager->categoryCount("Gigs"), -1);
    // Friday Set now shows under User Arrangements, which is selected after the delete.
    EXPECT_TRUE(manager->shownFileNames().contains("Friday Set"));
}

// The edit dialog.

TEST_F(VLFileLibraryTest, EditDialogRefusesAnotherFilesNameIgnoringCaseAndChangesInPlace) {
    add(record("Alpha", e9, 1));
    FileMetadata info;
    info.description = "old";
    info.tags = {"one"};
    add(record("Beta", e9, 1, info));
    add(record("Gamma", e9, 1));
    // The raw stored text before editing, to prove that a refused save writes nothing.
    const std::string before = *store.get(kSavedVLFilesKey);

    VLFileEditDialog dialog(storage, *storage.findVLFile("Beta"));
    collectToasts(dialog);
    EXPECT_EQ(dialog.nameField()->text(), "Beta");
    // Counters show current size against the limits: "old" is 3 of 500 characters, and one tag of
    // 10.
    EXPECT_EQ(dialog.descriptionCounter()->text(), "3/500");
    EXPECT_EQ(dialog.tagCounter()->text(), "1/10");
    EXPECT_EQ(dialog.categoryField()->currentText(), "User Arrangements");

    // " alpha " trims to alpha, which matches Alpha ignoring case, so it is refused, and the
    // message quotes the trimmed text.
    dialog.nameField()->setText(" alpha ");
    EXPECT_FALSE(dialog.saveChanges());
    EXPECT_EQ(dialog.nameError()->text(), "A file with the name \"alpha\" already exists");
    EXPECT_EQ(*store.get(kSavedVLFilesKey), before) << "nothing changed";
    typeKey(dialog.nameField(), Qt::Key_X, "x");
    EXPECT_TRUE(dialog.nameError()->isHidden());

    // Tags: Enter, comma and Tab add a new trimmed tag; a repeated one is not added again.
    dialog.tagField()->setText(" two ");
    typeKey(dialog.tagField(), Qt::Key_Return);
    dialog.tagField()->setText("three");
    typeKey(dialog.tagField(), Qt::Key_Comma, ",");
    dialog.tagField()->setText("one");
    typeKey(dialog.tagField(), Qt::Key_Tab);
    // Tab with one adds nothing because one is already there, leaving three tags in entry order.
    EXPECT_EQ(dialog.tags(), (QStringList{"one", "two", "three"}));
    dialog.removeTag("one");
    // After removing one, two tags remain; nine more, t0 to t8, would make eleven, so t8 is
    // refused and the cap of 10 is reported.
    for (int i = 0; i < 9; ++i) {
        dialog.tagField()->setText(QString("t%1").arg(i));
        dialog.addTagButton()->click();
    }
    EXPECT_EQ(dialog.tags().size(), 10);
    EXPECT_EQ(dialog.tagsError()->text(), "Maximum 10 tags allowed");
    EXPECT_EQ(dialog.tagCounter()->text(), "10/10");

    // A refused write shows at the top and changes nothing.
    dialog.nameField()->setText("Delta");
    store.failure = "The store refused the write.";
    EXPECT_FALSE(dialog.saveChanges());
    EXPECT_EQ(dialog.generalError()->text(), "The store refused the write.");
    EXPECT_FALSE(dialog.generalError()->isHidden());
    // The save button's label is back to normal after the failed attempt.
    EXPECT_EQ(dialog.saveButton()->text(), "Save Changes");
    store.failure.reset();

    // A change of letter case alone is the file's own name.
    dialog.nameField()->setText(" BETA ");
    dialog.descriptionField()->setPlainText(" new words ");
    dialog.categoryField()->setCurrentText("Songs");
    // BETA differs from the file's own Beta only in case, so it is accepted and the file keeps
    // index 1.
    EXPECT_TRUE(dialog.saveChanges());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(libraryNames(), (QStringList{"Alpha", "BETA", "Gamma"}));
    const Json edited = *storage.findVLFile("BETA");
    EXPECT_EQ(edited["description"], "new words");
    EXPECT_EQ(edited["category"], "Songs");
    EXPECT_EQ(edited["tags"].size(), 10u);
    // one was removed earlier, so two comes first; the timestamp takes the fixed clock time.
    EXPECT_EQ(edited["tags"][0], "two");
    EXPECT_EQ(edited["timestamp"], isoTime(1'700'000'000'000));
    EXPECT_EQ(toasts, QStringList{"success: VL file \"BETA\" saved successfully"});
}

} // namespace
} // namespace quendel::app
