/*
 * Drives ExportMetadataDialog through its accessors for the fields, subtitle and export button, by
 * setting text, clicking and sending key events. progressionOptions supplies defaults the tests
 * compare against, and press delivers a key to a chosen widget at once. The tests cover trimming
 * and tag splitting on export, the reset to defaults on each show, when Export and Ctrl+Enter
 * yield metadata, and how fileType and the show flags choose the subtitle, the optional fields and
 * the optional metadata members. In these tests metadata() holds a value only after an export
 * succeeds, so each test reads it after a click or key press.
 */
#include "app/dialogs/export_metadata_dialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace quendel::app {
namespace {

// Several tests assert these exact strings after reopening or after a fallback, so changing one
// here means changing those expectations; the tags show in the field joined as "jazz, practice".
ExportMetadataOptions progressionOptions() {
    ExportMetadataOptions options;
    options.title = "Export Chord Progression";
    options.defaultName = "Progression_3-14-2025";
    options.defaultDescription = "Turnaround";
    options.defaultAuthor = "Ann";
    options.defaultTags = {"jazz", "practice"};
    options.fileType = "CP";
    return options;
}

// sendEvent delivers the key to the target widget at once, so the assertions after it see the
// outcome; the modifiers let a test send Ctrl+Enter or keypad Enter.
void press(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &event);
}

TEST(ExportMetadataDialog, ExportTrimsTheFieldsAndSplitsTheTags) {
    ExportMetadataDialog dialog(nullptr, progressionOptions());
    dialog.show();
    // The name, description and tags carry leading and trailing spaces, a trailing newline and an
    // empty entry between commas, so the export must trim each value and drop blanks: " jazz,
    // ,ballad " becomes {"jazz", "ballad"}.
    dialog.nameField()->setText("  Blue Bossa ");
    dialog.descriptionField()->setPlainText(" Slow one\n");
    dialog.tagsField()->setText(" jazz, ,ballad ");
    dialog.exportButton()->click();

    ASSERT_TRUE(dialog.metadata().has_value());
    const ExportMetadata& metadata = *dialog.metadata();
    EXPECT_EQ(metadata.name, "Blue Bossa");
    EXPECT_EQ(metadata.description, "Slow one");
    // The author was never edited, so the default "Ann" comes through; authorBio stays empty
    // because progressionOptions does not set showExtendedFields.
    EXPECT_EQ(metadata.author, "Ann");
    EXPECT_EQ(metadata.tags, (std::vector<std::string>{"jazz", "ballad"}));
    EXPECT_FALSE(metadata.authorBio.has_value());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(ExportMetadataDialog, EveryOpeningStartsFromTheDefaults) {
    ExportMetadataDialog dialog(nullptr, progressionOptions());
    dialog.show();
    EXPECT_EQ(dialog.tagsField()->text(), "jazz, practice");
    dialog.nameField()->setText("Changed");
    dialog.descriptionField()->setPlainText("Changed");
    dialog.authorField()->setText("Changed");
    dialog.tagsField()->setText("changed");
    // Escape sent to a field rather than to the dialog still rejects the dialog and keeps no
    // metadata.
    press(dialog.authorField(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.metadata().has_value());

    // Showing the same dialog object again must bring back every default and put focus on the name
    // field, dropping the edits made before Escape.
    dialog.show();
    EXPECT_EQ(dialog.nameField()->text(), "Progression_3-14-2025");
    EXPECT_EQ(dialog.descriptionField()->toPlainText(), "Turnaround");
    EXPECT_EQ(dialog.authorField()->text(), "Ann");
    EXPECT_EQ(dialog.tagsField()->text(), "jazz, practice");
    EXPECT_EQ(dialog.focusWidget(), dialog.nameField());
}

TEST(ExportMetadataDialog, ExportNeedsANameButCtrlEnterFallsBackToTheDefault) {
    ExportMetadataDialog dialog(nullptr, progressionOptions());
    dialog.show();
    EXPECT_TRUE(dialog.exportButton()->isEnabled());
    // A name of only spaces counts as empty once trimmed, so Export is disabled and clicking it
    // produces no metadata.
    dialog.nameField()->setText("   ");
    EXPECT_FALSE(dialog.exportButton()->isEnabled());
    dialog.exportButton()->click();
    EXPECT_FALSE(dialog.metadata().has_value());
    // Plain Enter in a field does not export.
    press(dialog.nameField(), Qt::Key_Return);
    // Plain Return has been sent to the name field, and the dialog must stay open with nothing
    // exported.
    EXPECT_FALSE(dialog.metadata().has_value());
    EXPECT_TRUE(dialog.isVisible());

    // Ctrl+Enter from any field, here the description's text area.
    press(dialog.descriptionField(), Qt::Key_Return, Qt::ControlModifier);
    // Ctrl+Enter exports even with a blank name, falling back to defaultName; the description
    // keeps its default because the key press adds no newline to the text area.
    ASSERT_TRUE(dialog.metadata().has_value());
    EXPECT_EQ(dialog.metadata()->name, "Progression_3-14-2025");
    EXPECT_EQ(dialog.metadata()->description, "Turnaround"); // no line break typed
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(ExportMetadataDialog, CtrlEnterWithoutAnyNameDoesNothing) {
    ExportMetadataOptions options = progressionOptions();
    // With defaultName cleared there is nothing to fall back on, so keypad Ctrl+Enter (Key_Enter
    // with KeypadModifier) must leave the dialog open until a name is typed.
    options.defaultName.clear();
    ExportMetadataDialog dialog(nullptr, options);
    dialog.show();
    press(dialog.nameField(), Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_FALSE(dialog.metadata().has_value());
    EXPECT_TRUE(dialog.isVisible());
    dialog.nameField()->setText("Mine");
    press(dialog.nameField(), Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    ASSERT_TRUE(dialog.metadata().has_value());
    EXPECT_EQ(dialog.metadata()->name, "Mine");
}

TEST(ExportMetadataDialog, FieldsAndSubtitleFollowTheExport) {
    // One row per fileType: whether the extended fields (author bio, social media) and tags are
    // expected to exist, and the exact subtitle.
    struct Case {
        const char* fileType;
        bool extended;
        bool tags;
        const char* subtitle;
    };
    const Case cases[] = {
        {"VL", false, true, "Configure metadata for your exported Voice Leader file"},
        {"CP", false, true, "Configure metadata for your exported Chord Progression file"},
        {"Copedent", true, false, "Configure metadata for your exported copedent file"},
        {"Favorites", false, false, "Configure metadata for your exported favorite chords file"},
        {"AppMigration", false, false, "Configure metadata for your exported app backup file"},
    };
    for (const auto& c : cases) {
        ExportMetadataOptions options;
        options.fileType = c.fileType;
        options.showExtendedFields = c.extended;
        options.showTags = c.tags;
        // A name holding HTML tags checks both that no label renders rich text and that the name
        // is exported exactly as written.
        options.defaultName = "<b>Mine</b>";
        options.defaultAuthorBio = "Bio";
        options.defaultSocialMedia = "site";
        ExportMetadataDialog dialog(nullptr, options);
        // The title is the same for every file type; only the subtitle names the kind of file.
        EXPECT_EQ(dialog.windowTitle(), "Export File");
        EXPECT_EQ(dialog.subtitleLabel()->text(), c.subtitle);
        EXPECT_EQ(dialog.tagsField() != nullptr, c.tags) << c.fileType;
        EXPECT_EQ(dialog.authorBioField() != nullptr, c.extended) << c.fileType;
        EXPECT_EQ(dialog.socialMediaField() != nullptr, c.extended) << c.fileType;
        // Every QLabel must use Qt::PlainText, so text such as the tagged name above shows as
        // written.
        for (QLabel* label : dialog.findChildren<QLabel*>())
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();

        dialog.show();
        // Exporting unchanged defaults: tags and authorBio appear in the metadata only when their
        // fields exist, so defaultAuthorBio is dropped whenever showExtendedFields is off.
        dialog.exportButton()->click();
        ASSERT_TRUE(dialog.metadata().has_value()) << c.fileType;
        EXPECT_EQ(dialog.metadata()->name, "<b>Mine</b>");
        EXPECT_EQ(dialog.metadata()->tags.has_value(), c.tags);
        EXPECT_EQ(dialog.metadata()->authorBio.has_value(), c.extended);
        if (c.extended) {
            EXPECT_EQ(dialog.metadata()->socialMedia, "site");
        }
    }
}

} // namespace
} // namespace quendel::app
