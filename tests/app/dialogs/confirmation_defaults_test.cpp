// Enter in a dialog that deletes, overwrites or drops work answers with the safe button.
#include "app/backup/import_preview_dialog.h"
#include "app/dialogs/confirmation_modal.h"
#include "app/voiceleader/unsaved_changes_dialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace quendel::app {
namespace {

// Sends a synthetic Return press straight to the dialog with sendEvent, so the dialog's own key
// handling picks the button synchronously, before the assertions run.
void pressEnter(QDialog& dialog) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &press);
}

TEST(ConfirmationDefaults, EnterCancelsEveryDestructiveQuestion) {
    WorkSummary work;
    work.measureCount = 4;
    work.chordCount = 6;
    work.hasWork = true;
    // Each entry pairs a label, printed on failure, with a factory, so every dialog is built fresh
    // inside the loop; the "replace work" lambda captures work by reference, which stays alive for
    // the whole test.
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<QDialog>()>>> dialogs{
        {"delete copedent",
         [] {
             return std::make_unique<ConfirmationModal>(
                 nullptr, "Delete Copedent", QVector<BodyLine>{{"Delete \"Mine\"?"}}, "Delete",
                 "Cancel", ConfirmationModal::Variant::Danger);
         }},
        {"replace work",
         [&] {
             return std::make_unique<UnsavedChangesDialog>(
                 nullptr, "Load VL File", "Loading replaces your work.", work, "Load Anyway",
                 "Cancel", UnsavedChangesDialog::Style::Danger);
         }},
        {"import backup",
         [] {
             return std::make_unique<ImportPreviewDialog>(nullptr, Json::object(),
                                                          ConflictReport{});
         }},
    };
    for (const auto& [name, make] : dialogs) {
        const auto dialog = make();
        dialog->show();
        pressEnter(*dialog);
        // Being hidden alone could mean either answer, so result() is checked too: it shows that
        // Enter chose the cancel side, not the destructive one.
        EXPECT_FALSE(dialog->isVisible()) << name;
        EXPECT_EQ(dialog->result(), QDialog::Rejected) << name;
    }
}

// The second button label is empty here, so the test expects Enter to still close a dialog whose
// close button stands alone.
TEST(ConfirmationDefaults, ALoneCloseButtonStillAnswersEnter) {
    UnsavedChangesDialog blocked(nullptr, "Cannot Load", "Save your work first.", WorkSummary{},
                                 "OK", "", UnsavedChangesDialog::Style::Blocked);
    blocked.show();
    pressEnter(blocked);
    EXPECT_FALSE(blocked.isVisible());
}

} // namespace
} // namespace quendel::app
