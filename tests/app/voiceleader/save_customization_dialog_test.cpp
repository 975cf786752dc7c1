/*
 * Checks that SaveCustomizationDialog allows saving only with a name that is not blank once
 * trimmed and only below five saved customizations, trims the returned name and caps the field at
 * 50 characters.
 */
#include "app/voiceleader/save_customization_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace quendel::app {
namespace {

TEST(SaveCustomizationDialog, ANameIsNeededAndAFreeSlot) {
    SaveCustomizationDialog dialog(nullptr, "C", "Bass Focus", 2);
    EXPECT_EQ(dialog.nameField()->text(), "Bass Focus");
    EXPECT_TRUE(dialog.saveButton()->isEnabled());
    // The counter shows the current length against the cap: "Bass Focus" is 10 characters.
    EXPECT_EQ(dialog.counter()->text(), "10/50 characters");

    dialog.nameField()->setText("   ");
    EXPECT_FALSE(dialog.saveButton()->isEnabled());
    EXPECT_TRUE(dialog.counter()->text().contains("Name cannot be empty"));
    dialog.nameField()->setText("  Soft top  ");
    EXPECT_EQ(dialog.name(), "Soft top");
    dialog.nameField()->setText(QString(80, 'x'));
    EXPECT_EQ(dialog.nameField()->text().size(), 50);

    // The last constructor argument is the number already saved; at 5 Save is disabled and a limit
    // message is shown.
    SaveCustomizationDialog full(nullptr, "C", "Treble Focus", 5);
    EXPECT_FALSE(full.saveButton()->isEnabled()) << "five are saved already";
    const auto labels = full.findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel* l) {
        return l->text().startsWith("Maximum customizations reached.");
    }));
}

} // namespace
} // namespace quendel::app
