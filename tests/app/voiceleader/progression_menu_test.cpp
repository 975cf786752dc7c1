/*
 * Tests the progression selection menu and the save and edit dialogs against an in-memory store
 * wrapped by CPFileStorage. Helpers read widget state by object name, such as label texts,
 * analysis chips and card facts. Modal dialogs are scripted with answerNextDialog: its callback
 * receives the next dialog shown, so a test can record the dialog's title and text and then accept
 * or reject it. The fixture collects every toastRequested signal as a "type: message" string, so
 * each step's outcome can be checked with takeLast. Store writes can be made to fail with
 * setFailWrites, which drives the error paths.
 */
#include "app/voiceleader/edit_cp_dialog.h"
#include "app/voiceleader/progression_menu.h"
#include "app/voiceleader/save_cp_dialog.h"

#include "app/support/dialogs.h"

#include "core/progression/default_progressions.h"
#include "core/progression/measure_json.h"
#include "core/store/key_value_store.h"
#include "core/util/clock.h"
#include "core/voiceleader/cp_file_storage.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace quendel::app {
namespace {

// Every label text under a widget, joined by new lines.
QString labelsOf(const QWidget* widget) {
    // Labels with empty text are skipped, so the joined result has no blank lines. Callers check
    // it with contains() rather than with equality.
    QStringList texts;
    for (const QLabel* label : widget->findChildren<QLabel*>())
        if (!label->text().isEmpty()) texts << label->text();
    return texts.join('\n');
}

// Returns the texts in findChildren order, and it keeps empty ones, unlike labelsOf. A null widget
// gives an empty list, so a failed findChild lookup can be passed straight in.
QStringList labelTexts(const QWidget* widget, const QString& objectName) {
    QStringList texts;
    if (!widget) return texts;
    for (const QLabel* label : widget->findChildren<QLabel*>(objectName))
        texts << label->text();
    return texts;
}

// The numerals of a card's analysis block ("cardRoman" or "cardNashville"), then its "+N more".
QStringList chipsOf(const QWidget* card, const QString& block) {
    // The "+N more" label comes after the chips, so last() reads it. For example, a 12-chord card
    // that lists eight chips gives nine entries, the last being "+4 more".
    const auto* host = card->findChild<QWidget*>(block);
    if (!host) return {};
    return labelTexts(host, "analysisChip") + labelTexts(host, "analysisMore");
}

QString factOf(const QWidget* card, const QString& objectName) {
    const auto* label = card->findChild<QLabel*>(objectName);
    return label ? label->text() : QStringLiteral("<none>");
}

// What a dialog showed, answered with `confirm`.
struct Question {
    bool asked = false;
    QString title;
    QString text;
};
// Must be called before the action that opens the dialog. The handler captures question by
// reference, so the Question has to outlive that dialog. The recorded text is every non-empty
// label of the dialog, which is why tests check it with contains().
void answerNext(Question& question, bool confirm) {
    answerNextDialog([&question, confirm](QDialog* dialog) {
        question.asked = true;
        question.title = dialog->windowTitle();
        question.text = labelsOf(dialog);
        confirm ? dialog->accept() : dialog->reject();
    });
}

// Types names into the next category name dialog one after another, pressing its confirm
// button after each; records whether the dialog was still open after each attempt.
struct NameAttempts {
    QString title;
    QString initial;
    QString placeholder;
    int maxLength = 0;
    QList<bool> stayedOpen;
};
// Each typed name adds one entry to stayedOpen: true when the dialog refused the name and stayed
// visible, false once it was accepted and closed. If every name is refused, the dialog is rejected
// at the end so it still closes.
void typeCategoryNames(NameAttempts& seen, const QStringList& names) {
    answerNextDialog([&seen, names](QDialog* dialog) {
        auto* field = dialog->findChild<QLineEdit*>("cpCategoryNameField");
        auto* confirm = dialog->findChild<QPushButton*>("cpCategoryConfirm");
        seen.title = dialog->windowTitle();
        seen.initial = field->text();
        seen.placeholder = field->placeholderText();
        seen.maxLength = field->maxLength();
        for (const QString& name : names) {
            field->setText(name);
            confirm->click();
            seen.stayedOpen << dialog->isVisible();
        }
        if (dialog->isVisible()) dialog->reject();
    });
}

// Sends a left-button press and release at (4, 4) in the widget's own coordinates straight to the
// widget, so no real pointer is needed. The button is held on press and none is held on release,
// as in a real click.
void click(QWidget* widget) {
    const QPointF at(4, 4);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Searches every catalogue category for an exact name match. It throws logic_error when nothing
// matches, so a misspelt fixture name fails loudly instead of returning a dangling reference.
const DefaultProgression& builtIn(const std::string& name) {
    for (const auto& category : PROGRESSION_CATEGORIES())
        for (const auto& progression : category.progressions)
            if (progression.name == name) return progression;
    throw std::logic_error("no built-in progression " + name);
}

// A stored progression made from a built-in one's grid.
Json savedRecord(const std::string& name, const std::string& category = "Custom",
                 const std::string& from = "12-Bar Blues (Basic)") {
    // The grid, time signature, tonal centre and tempo are copied from the built-in named by
    // `from`, so the card's analysis chips match that built-in's. The two tags produce the two tag
    // chips that the tests expect.
    const DefaultProgression& source = builtIn(from);
    return Json{{"name", name},
                {"description", ""},
                {"author", "Ann"},
                {"tags", Json::array({"blues", "slow"})},
                {"category", category},
                {"measures", toJson(source.measures)},
                {"timeSignature", source.timeSignature},
                {"tonalCenter", source.tonalCenter},
                {"tempo", source.tempo},
                {"timestamp", "2024-05-17T12:00:00.000Z"},
                {"version", "1.0"}};
}

// A record without a "name" key gives an empty string, so the result keeps one entry per record.
QStringList namesOf(const std::vector<Json>& records) {
    QStringList names;
    for (const Json& record : records)
        names << QString::fromStdString(record.value("name", ""));
    return names;
}

struct ProgressionMenuTest : ::testing::Test {
    // store must be declared before storage, because members are built in declaration order and
    // storage is constructed from store.
    MemoryStore store;
    CPFileStorage storage{store};
    QStringList toasts; // "type: message"

    // Works for any widget with a toastRequested(message, type) signal. The type is written first,
    // so a success reads "success: Category \"Hymns\" created successfully".
    template <typename Widget> void listen(Widget& widget) {
        QObject::connect(&widget, &Widget::toastRequested,
                         [this](const QString& message, const QString& type) {
                             toasts << type + ": " + message;
                         });
    }
    // The ASSERT fails the test when the name is missing, but from inside a void helper it only
    // returns from the helper.
    void selectCategory(ProgressionSelectionMenu& menu, const QString& name) {
        const auto index = menu.categoryNames().indexOf(name);
        ASSERT_GE(index, 0) << name.toStdString();
        menu.selectCategory(static_cast<int>(index));
    }
};

// The default source lists the catalogue categories in catalogue order, with the first one
// selected. It offers no add or rename controls, and its cards have no tool buttons.
TEST_F(ProgressionMenuTest, TheDefaultSourceShowsTheCatalogueWithItsAnalyses) {
    ProgressionSelectionMenu menu(storage);
    QStringList catalogue;
    for (const auto& category : PROGRESSION_CATEGORIES())
        catalogue << QString::fromStdString(category.name);
    EXPECT_EQ(menu.categoryNames(), catalogue);
    EXPECT_EQ(menu.selectedCategoryIndex(), 0);
    EXPECT_FALSE(menu.addCategoryButton()->isVisibleTo(&menu));
    EXPECT_EQ(menu.categoryCount("Blues"), 6);
    EXPECT_TRUE(menu.findChildren<QToolButton*>("cpRenameCategory").isEmpty());

    selectCategory(menu, "Blues");
    EXPECT_EQ(menu.categoryHeading()->text(), "Blues");
    EXPECT_EQ(menu.availableLabel()->text(), "6 progressions available");
    ASSERT_EQ(menu.shownCardNames().size(), 6);

    const QFrame* eightBar = menu.cardFor("8-Bar Blues");
    ASSERT_NE(eightBar, nullptr);
    // Comparing the whole list proves that an eight-chord progression gets no overflow label.
    EXPECT_EQ(chipsOf(eightBar, "cardRoman"),
              QStringList({"I", "V", "IV", "IV", "I", "V", "I", "V"}))
        << "eight chords: every one shown, nothing more";
    EXPECT_EQ(chipsOf(eightBar, "cardNashville"),
              QStringList({"1", "5", "4", "4", "1", "5", "1", "5"}));
    EXPECT_EQ(factOf(eightBar, "cardDescription"),
              "Shorter blues form popular in early blues and folk music");
    EXPECT_TRUE(eightBar->findChildren<QToolButton*>().isEmpty()) << "built-ins cannot change";

    const QFrame* twelveBar = menu.cardFor("12-Bar Blues (Basic)");
    ASSERT_NE(twelveBar, nullptr);
    const QStringList roman = chipsOf(twelveBar, "cardRoman");
    // Nine entries are eight numerals plus "+4 more" for the remaining 4 of the 12 chords.
    EXPECT_EQ(roman.size(), 9);
    EXPECT_EQ(roman.first(), "I");
    EXPECT_EQ(roman.last(), "+4 more");
    EXPECT_EQ(chipsOf(twelveBar, "cardNashville").last(), "+4 more");
    EXPECT_EQ(factOf(twelveBar, "cardChordCount"), "12 chords");
    EXPECT_EQ(factOf(twelveBar, "cardKey"), "Key: C");
    EXPECT_EQ(factOf(twelveBar, "cardTempo"), "120 BPM");
    EXPECT_EQ(factOf(twelveBar, "cardTimeSignature"), "4/4");
    EXPECT_EQ(factOf(twelveBar, "cardAuthor"), "Traditional");

    // A minor-key progression is numbered in its own key.
    const QFrame* minor = menu.cardFor("Minor Blues");
    ASSERT_NE(minor, nullptr);
    EXPECT_EQ(factOf(minor, "cardKey"), "Key: Cm");
    EXPECT_EQ(chipsOf(minor, "cardRoman").first(), "vi");
    EXPECT_EQ(chipsOf(minor, "cardNashville").first(), "6m");

    selectCategory(menu, "Jazz");
    const QFrame* song = menu.cardFor("Someday My Prince Will Come");
    ASSERT_NE(song, nullptr);
    // The card joins author and year as "Author (year)". The next test shows that the record keeps
    // them as separate "author" and "year" fields.
    EXPECT_EQ(factOf(song, "cardAuthor"), "Frank Churchill (1937)");
    EXPECT_EQ(factOf(song, "cardTimeSignature"), "3/4");
}

// Clicking a built-in card emits progressionSelected with its catalogue record and accepts the
// menu. The record carries no category. For saved cards, the delete button does not choose the
// card but the load button does.
TEST_F(ProgressionMenuTest, ChoosingABuiltInCardHandsOverItsCatalogueRecord) {
    ProgressionSelectionMenu menu(storage);
    selectCategory(menu, "Jazz");
    std::optional<Json> chosen;
    QObject::connect(&menu, &ProgressionSelectionMenu::progressionSelected,
                     [&chosen](const Json& record) { chosen = record; });
    const QFrame* card = menu.cardFor("Someday My Prince Will Come");
    ASSERT_NE(card, nullptr);
    // A press on a child label of the card is enough to choose the card.
    click(card->findChild<QLabel*>("cardName")); // anywhere on the card body
    ASSERT_TRUE(chosen);
    EXPECT_EQ(menu.result(), QDialog::Accepted);

    const Json& record = *chosen;
    EXPECT_EQ(record["name"], "Someday My Prince Will Come");
    EXPECT_EQ(record["author"], "Frank Churchill");
    EXPECT_EQ(record["year"], 1937);
    EXPECT_EQ(record["timeSignature"], "3/4");
    EXPECT_EQ(record["tonalCenter"], "Bb");
    EXPECT_EQ(record["tempo"], 145);
    // Thirty-two measures of three slots each, in line with the record's 3/4 signature.
    ASSERT_EQ(record["measures"].size(), 32u);
    for (const Json& measure : record["measures"])
        EXPECT_EQ(measure["slots"].size(), 3u);
    EXPECT_FALSE(record.contains("category"));

    // A tool button on a card does not choose it.
    ASSERT_TRUE(storage.saveCPFile(savedRecord("Mine")).success);
    ProgressionSelectionMenu again(storage);
    std::optional<Json> none;
    QObject::connect(&again, &ProgressionSelectionMenu::progressionSelected,
                     [&none](const Json& record) { none = record; });
    again.setSource(ProgressionSelectionMenu::Source::User);
    QFrame* mine = again.cardFor("Mine");
    ASSERT_NE(mine, nullptr);
    Question question;
    // The delete is declined, so the card is still there for the load click below.
    answerNext(question, false);
    mine->findChild<QToolButton*>("cardDelete")->click();
    EXPECT_TRUE(question.asked);
    EXPECT_FALSE(none);
    mine->findChild<QPushButton*>("cardLoad")->click();
    ASSERT_TRUE(none);
    EXPECT_EQ((*none)["name"], "Mine");
    EXPECT_EQ((*none)["category"], "Custom");
}

// A user source with nothing saved shows the add button, the "no custom progressions" note, a
// Custom heading and the empty state.
TEST_F(ProgressionMenuTest, UserCategoriesAreCreatedRenamedAndErased) {
    ProgressionSelectionMenu menu(storage);
    listen(menu);
    menu.setSource(ProgressionSelectionMenu::Source::User);
    EXPECT_TRUE(menu.addCategoryButton()->isVisibleTo(&menu));
    EXPECT_TRUE(menu.noSavedNote()->isVisibleTo(&menu));
    EXPECT_TRUE(labelsOf(menu.noSavedNote()).contains("No custom progressions found"));
    EXPECT_EQ(menu.categoryHeading()->text(), "Custom");
    EXPECT_EQ(menu.availableLabel()->text(), "0 progressions available");
    EXPECT_TRUE(menu.emptyState()->isVisibleTo(&menu));
    EXPECT_EQ(menu.emptyTitle()->text(), "No progressions in this category");
    EXPECT_EQ(menu.emptyHint()->text(), "Save some progressions to see them here");

    NameAttempts create;
    typeCategoryNames(create, {"Hymns"});
    menu.addCategoryButton()->click();
    EXPECT_EQ(create.title, "Create New Category");
    EXPECT_EQ(create.placeholder, "Category name (max 35 characters)");
    EXPECT_EQ(create.maxLength, 35);
    // A single accepted name gives {false}: the dialog closed on the first try.
    EXPECT_EQ(create.stayedOpen, QList<bool>{false});
    EXPECT_EQ(toasts.takeLast(), "success: Category \"Hymns\" created successfully");
    EXPECT_FALSE(menu.noSavedNote()->isVisibleTo(&menu));
    EXPECT_EQ(menu.categoryNames(), QStringList({"Custom", "Hymns"}));
    // Only one rename button exists after Hymns is created, because the Custom category never gets
    // one.
    EXPECT_EQ(menu.findChildren<QToolButton*>("cpRenameCategory").size(), 1) << "not on Custom";
    selectCategory(menu, "Hymns");
    EXPECT_EQ(menu.availableLabel()->text(), "1 progression available");
    // A new category holds a "Welcome to <name>" card. It counts as one progression and has no
    // analysis block.
    const QFrame* welcome = menu.cardFor("Welcome to Hymns");
    ASSERT_NE(welcome, nullptr);
    EXPECT_TRUE(labelsOf(welcome).contains("Empty category - add progressions here"));
    EXPECT_TRUE(labelsOf(welcome).contains("Start saving progressions to this category"));
    EXPECT_EQ(welcome->findChild<QWidget*>("cardRoman"), nullptr);

    // Refused names keep the dialog open with the reason.
    NameAttempts refused;
    // "custom" clashes with Custom whatever its case, and the blank name counts as empty, so both
    // keep the dialog open. "Gospel" is accepted and is listed between Custom and Hymns.
    typeCategoryNames(refused, {"custom", "  ", "Gospel"});
    menu.addCategory();
    EXPECT_EQ(refused.stayedOpen, QList<bool>({true, true, false}));
    EXPECT_TRUE(toasts.contains("error: A category with this name already exists"));
    EXPECT_TRUE(toasts.contains("error: Category name cannot be empty"));
    EXPECT_EQ(menu.categoryNames(), QStringList({"Custom", "Gospel", "Hymns"}));

    // Rename: the index stays where it was.
    menu.selectCategory(1);
    NameAttempts rename;
    typeCategoryNames(rename, {"hymns", "Sacred"});
    menu.renameCategory("Gospel");
    EXPECT_EQ(rename.title, "Rename Category");
    EXPECT_EQ(rename.initial, "Gospel");
    EXPECT_EQ(rename.stayedOpen, QList<bool>({true, false}));
    EXPECT_EQ(menu.categoryNames(), QStringList({"Custom", "Hymns", "Sacred"}));
    EXPECT_EQ(menu.selectedCategoryIndex(), 1);
    EXPECT_EQ(menu.categoryHeading()->text(), "Hymns");

    // Erase: never the Custom category; another one's progressions move to Custom.
    toasts.clear();
    // Index 0 is Custom. Erasing it gives only an error toast, with no confirmation dialog.
    menu.selectCategory(0);
    menu.eraseCategory();
    EXPECT_EQ(toasts, QStringList{"error: Cannot delete the Custom category"});
    // Index 2 is Sacred. Declining the confirmation leaves all three categories.
    menu.selectCategory(2);
    Question cancelled;
    answerNext(cancelled, false);
    menu.eraseCategoryButton()->click();
    EXPECT_EQ(cancelled.title, "Delete Category");
    EXPECT_TRUE(cancelled.text.contains(
        "Are you sure you want to delete the \"Sacred\" category? This action cannot be undone "
        "and all progressions in this category will be moved to the \"Custom\" category."));
    EXPECT_EQ(menu.categoryNames().size(), 3);
    Question erase;
    answerNext(erase, true);
    // Once confirmed, Sacred is gone and the selection returns to 0. Its welcome card, still
    // titled with the old name Gospel, now counts in Custom.
    menu.eraseCategory();
    EXPECT_EQ(menu.categoryNames(), QStringList({"Custom", "Hymns"}));
    EXPECT_EQ(menu.selectedCategoryIndex(), 0);
    EXPECT_EQ(menu.categoryCount("Custom"), 1);
    EXPECT_NE(menu.cardFor("Welcome to Gospel"), nullptr);

    // Switching the source starts again at the first category.
    menu.selectCategory(1);
    // Choosing the default source resets the selection to 0 and hides the add button again.
    menu.defaultSourceButton()->click();
    EXPECT_EQ(menu.source(), ProgressionSelectionMenu::Source::Default);
    EXPECT_EQ(menu.selectedCategoryIndex(), 0);
    EXPECT_FALSE(menu.addCategoryButton()->isVisibleTo(&menu));
}

// Cards for saved records show the saved date, tags and author. The tests then cover the reload on
// show, duplicate, delete with confirmation, edit through EditCPModal, and a failed write.
TEST_F(ProgressionMenuTest, SavedCardsAreEditedDuplicatedAndDeleted) {
    ASSERT_TRUE(storage.saveCPFile(savedRecord("Blue Monday")).success);
    ProgressionSelectionMenu menu(storage);
    listen(menu);
    menu.setSource(ProgressionSelectionMenu::Source::User);
    const QFrame* card = menu.cardFor("Blue Monday");
    ASSERT_NE(card, nullptr);
    const QString date = factOf(card, "cardDate");
    EXPECT_FALSE(date.isEmpty());
    // With an empty description, the card's description reads "Saved <date>", using the same date
    // text as the cardDate label.
    EXPECT_EQ(factOf(card, "cardDescription"), "Saved " + date) << "no description of its own";
    EXPECT_EQ(labelTexts(card, "tagChip"), QStringList({"blues", "slow"}));
    EXPECT_EQ(factOf(card, "cardAuthor"), "Ann");
    EXPECT_EQ(chipsOf(card, "cardRoman").last(), "+4 more");

    // The library is read again when the menu opens.
    ASSERT_TRUE(storage.saveCPFile(savedRecord("Second", "Custom", "8-Bar Blues")).success);
    menu.show();
    EXPECT_EQ(menu.shownCardNames(), QStringList({"Blue Monday", "Second"}));

    // The duplicate is named "<name> (Copy)" and is listed last.
    menu.duplicateProgression("Blue Monday");
    EXPECT_EQ(toasts.takeLast(), "success: CP file duplicated as \"Blue Monday (Copy)\"");
    EXPECT_EQ(menu.shownCardNames(), QStringList({"Blue Monday", "Second", "Blue Monday (Copy)"}));

    Question keep;
    answerNext(keep, false);
    // deleteProgression asks first. The declined answer leaves all three cards, and the confirmed
    // delete through the card's button below removes the copy.
    menu.deleteProgression("Blue Monday (Copy)");
    EXPECT_EQ(keep.title, "Delete Progression");
    EXPECT_TRUE(keep.text.contains("Are you sure you want to delete \"Blue Monday (Copy)\"? This "
                                   "action cannot be undone."));
    EXPECT_EQ(menu.shownCardNames().size(), 3);
    Question remove;
    answerNext(remove, true);
    menu.cardFor("Blue Monday (Copy)")->findChild<QToolButton*>("cardDelete")->click();
    EXPECT_EQ(toasts.takeLast(), "success: CP file \"Blue Monday (Copy)\" deleted successfully");
    EXPECT_EQ(menu.shownCardNames(), QStringList({"Blue Monday", "Second"}));

    // Editing opens the edit dialog on the stored record; the menu shows the change.
    answerNextDialog([](QDialog* dialog) {
        auto* edit = qobject_cast<EditCPModal*>(dialog);
        ASSERT_NE(edit, nullptr);
        edit->fields()->nameField()->setText("Blue Tuesday");
        edit->updateButton()->click();
    });
    menu.cardFor("Blue Monday")->findChild<QToolButton*>("cardEdit")->click();
    EXPECT_EQ(toasts.takeLast(), "success: CP file \"Blue Tuesday\" updated successfully");
    EXPECT_EQ(menu.shownCardNames(), QStringList({"Blue Tuesday", "Second"}));

    // A failed write is reported as an error.
    store.setFailWrites(true);
    menu.duplicateProgression("Second");
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_TRUE(toasts.last().startsWith("error: Error: ")) << toasts.last().toStdString();
    EXPECT_EQ(menu.shownCardNames(), QStringList({"Blue Tuesday", "Second"}));
    menu.hide();
}

struct CPFileDialogsTest : ProgressionMenuTest {
    // Makes the record the Voice Leader would, from the 8-bar blues grid.
    std::function<Json(const FileMetadata&)> makeRecord = [](const FileMetadata& info) {
        // The name and category go into savedRecord. Description, author and tags are then copied
        // from the form's metadata over the defaults.
        Json record = savedRecord(info.name, info.category, "8-Bar Blues");
        record["description"] = info.description;
        record["author"] = info.author;
        record["tags"] = info.tags;
        return record;
    };
};

// The save dialog offers the given name and defaults to the Custom category. It validates and
// trims its fields, and it asks before overwriting. It keeps the form for the next opening, shows
// write failures, and forgets the form on cancel.
TEST_F(CPFileDialogsTest, SavingChecksTheFieldsAndKeepsTheFormForTheNextOpening) {
    // createCategory also stores a "Welcome to Hymns" record. That is why one file exists before
    // any save, and why the category box holds two entries.
    ASSERT_TRUE(storage.createCategory("Hymns", 1).success);
    SaveCPModal dialog(storage, makeRecord, "My Tune");
    listen(dialog);
    CPFormFields* fields = dialog.fields();
    EXPECT_EQ(fields->nameField()->text(), "My Tune");
    EXPECT_EQ(fields->categoryField()->currentText(), "Custom");
    EXPECT_EQ(fields->categoryField()->count(), 2);
    EXPECT_EQ(fields->descriptionField()->placeholderText(),
              "Brief description of the progression");

    // A name of only spaces is refused with "Name is required", and nothing is written.
    fields->nameField()->setText("   ");
    EXPECT_FALSE(dialog.save());
    EXPECT_EQ(fields->nameError()->text(), "Name is required");
    EXPECT_TRUE(storage.getSavedCPFiles().size() == 1) << "only the placeholder";

    // Saving trims the name and description and splits the tags on commas, dropping empty parts.
    // For example, " jazz, , ballad ," is stored as ["jazz", "ballad"].
    fields->nameField()->setText(" Slow Blues ");
    fields->descriptionField()->setPlainText("  For the ballad set ");
    fields->authorField()->setText("Ann");
    fields->categoryField()->setCurrentText("Hymns");
    fields->tagsField()->setText(" jazz, , ballad ,");
    QStringList saved;
    QObject::connect(&dialog, &SaveCPModal::saved, [&saved](const QString& n) { saved << n; });
    EXPECT_TRUE(dialog.save());
    EXPECT_EQ(saved, QStringList{"Slow Blues"});
    EXPECT_EQ(toasts.takeLast(), "success: CP file \"Slow Blues\" saved successfully");
    const Json stored = storage.getSavedCPFiles().back();
    EXPECT_EQ(stored["description"], "For the ballad set");
    EXPECT_EQ(stored["category"], "Hymns");
    EXPECT_EQ(stored["tags"], Json::array({"jazz", "ballad"}));
    // The kept form holds the trimmed description but the tags text exactly as typed.
    const SaveCPModal::Form kept = dialog.form();
    EXPECT_EQ(kept, (SaveCPModal::Form{"For the ballad set", "Ann", "Hymns", "jazz, , ballad ,"}));

    // The next opening: the offered name again, the rest as last saved. The name is taken.
    SaveCPModal next(storage, makeRecord, "Slow Blues");
    listen(next);
    next.setForm(kept);
    EXPECT_EQ(next.fields()->authorField()->text(), "Ann");
    EXPECT_EQ(next.fields()->categoryField()->currentText(), "Hymns");
    next.fields()->descriptionField()->setPlainText("Second take");
    Question declined;
    answerNext(declined, false);
    EXPECT_FALSE(next.save());
    EXPECT_EQ(declined.title, "Overwrite Existing File?");
    EXPECT_TRUE(declined.text.contains(
        "A progression named \"Slow Blues\" already exists. Do you want to overwrite it?"));
    EXPECT_EQ(storage.getSavedCPFiles().back()["description"], "For the ballad set");
    Question overwrite;
    answerNext(overwrite, true);
    EXPECT_TRUE(next.save());
    EXPECT_EQ(toasts.takeLast(), "success: CP file \"Slow Blues\" saved successfully");
    EXPECT_EQ(namesOf(storage.getSavedCPFiles()), QStringList({"Welcome to Hymns", "Slow Blues"}));
    EXPECT_EQ(storage.getSavedCPFiles().back()["description"], "Second take");

    // A write that fails: the reason in the dialog and as a toast.
    store.setFailWrites(true);
    SaveCPModal failing(storage, makeRecord, "Another");
    listen(failing);
    EXPECT_FALSE(failing.save());
    EXPECT_TRUE(failing.failureBox()->isVisibleTo(&failing));
    EXPECT_FALSE(failing.failureBox()->text().isEmpty());
    EXPECT_EQ(toasts.takeLast(), "error: Error: " + failing.failureBox()->text());
    EXPECT_EQ(failing.saveButton()->text(), "Save Progression");

    // Cancel forgets the form.
    failing.setForm(kept);
    failing.cancelButton()->click();
    EXPECT_EQ(failing.form(), SaveCPModal::Form{});
    EXPECT_TRUE(failing.fields()->authorField()->text().isEmpty());
}

// The edit dialog is filled from the record. The last category entry opens a new-category field,
// which is validated before any write. A successful update keeps the record's position, grid and
// timestamp.
TEST_F(CPFileDialogsTest, EditingUpdatesTheRecordInPlace) {
    ASSERT_TRUE(storage.saveCPFile(savedRecord("Blue Monday")).success);
    ASSERT_TRUE(storage.saveCPFile(savedRecord("Second")).success);
    ASSERT_TRUE(storage.createCategory("Hymns", 1).success);
    // The first stored record, used both to fill the dialog and to show later that failed checks
    // left it unchanged.
    const Json original = storage.getSavedCPFiles()[0];

    EditCPModal dialog(storage, original);
    listen(dialog);
    CPFormFields* fields = dialog.fields();
    EXPECT_EQ(dialog.windowTitle(), "Edit Chord Progression");
    EXPECT_EQ(fields->nameField()->text(), "Blue Monday");
    EXPECT_EQ(fields->authorField()->text(), "Ann");
    EXPECT_EQ(fields->tagsField()->text(), "blues, slow");
    QComboBox* category = fields->categoryField();
    EXPECT_EQ(category->currentText(), "Custom");
    EXPECT_EQ(category->itemText(category->count() - 1), EditCPModal::createCategoryEntry());

    // A new category's name is checked before anything is written.
    EXPECT_FALSE(dialog.newCategoryArea()->isVisibleTo(&dialog));
    // Choosing the last entry, createCategoryEntry, is what reveals the new-category area.
    category->setCurrentIndex(category->count() - 1);
    EXPECT_TRUE(dialog.newCategoryArea()->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.newCategoryField()->placeholderText(), "Enter new category name");
    // Blank names are refused as required, and existing names are refused whatever their case,
    // before anything is stored.
    const struct {
        QString name;
        QString error;
    } checks[] = {
        {"", "Category name is required"},
        {"  ", "Category name is required"},
        {"HYMNS", "Category already exists"},
        {"custom", "Category already exists"},
    };
    for (const auto& check : checks) {
        dialog.newCategoryField()->setText(check.name);
        EXPECT_FALSE(dialog.update()) << check.name.toStdString();
        EXPECT_EQ(dialog.newCategoryError()->text(), check.error) << check.name.toStdString();
    }
    EXPECT_EQ(storage.getSavedCPFiles()[0], original);

    // The name and the new category are both trimmed, so the record lands in "Practice" and the
    // updated signal fires once.
    fields->nameField()->setText("  Blue Tuesday ");
    fields->tagsField()->setText("blues");
    dialog.newCategoryField()->setText(" Practice ");
    int updates = 0;
    QObject::connect(&dialog, &EditCPModal::updated, [&updates] { ++updates; });
    EXPECT_TRUE(dialog.update());
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(toasts.takeLast(), "success: CP file \"Blue Tuesday\" updated successfully");
    const std::vector<Json> records = storage.getSavedCPFiles();
    // The edited record keeps index 0. Unlike createCategory, the update adds no welcome record
    // for Practice. The record gains "lastModified" but keeps its original timestamp.
    EXPECT_EQ(namesOf(records), QStringList({"Blue Tuesday", "Second", "Welcome to Hymns"}));
    EXPECT_EQ(records[0]["category"], "Practice");
    EXPECT_EQ(records[0]["tags"], Json::array({"blues"}));
    EXPECT_EQ(records[0]["measures"], original["measures"]);
    EXPECT_EQ(records[0]["timestamp"], original["timestamp"]);
    EXPECT_TRUE(records[0].contains("lastModified"));

    // Another progression's name is refused: the reason in the dialog and as a toast.
    EditCPModal clash(storage, records[1]);
    listen(clash);
    clash.fields()->nameField()->setText("blue tuesday");
    EXPECT_FALSE(clash.update());
    const QString reason = "A progression with the name \"blue tuesday\" already exists";
    EXPECT_EQ(clash.failureBox()->text(), reason);
    EXPECT_EQ(toasts.takeLast(), "error: Error: " + reason);
    EXPECT_EQ(clash.updateButton()->text(), "Update Progression");
    EXPECT_EQ(namesOf(storage.getSavedCPFiles())[1], "Second");
}

} // namespace
} // namespace quendel::app
