/*
 * Checks that describeEditorChange names the difference between two CopedentEditor states after
 * what the player did, and flags whether that edit came from typing in a field. sameEditorRecord
 * decides whether two states differ as a record, so page moves count as no edit.
 */
#include "core/copedent/copedent_editor_change.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace quendel {
namespace {

// One edit applied to a copy of a default editor, with the step name expected for it and whether
// it counts as typing.
struct ChangeCase {
    const char* what;
    std::function<void(CopedentEditor&)> edit;
    std::string name;
    bool typing;
};

TEST(CopedentEditorChange, EachEditIsNamedAfterWhatThePlayerDid) {
    const ChangeCase cases[] = {
        {"string added", [](CopedentEditor& e) { e.addString(); }, "Add String", false},
        {"pedal added", [](CopedentEditor& e) { e.addPedal(); }, "Add Pedal", false},
        {"mechanism added", [](CopedentEditor& e) { e.addMechanism(); }, "Add Mechanism", false},
        {"name typed", [](CopedentEditor& e) { e.copedentName = "My E9"; }, "Rename Copedent",
         true},
        {"author typed", [](CopedentEditor& e) { e.author = "Me"; }, "Edit Copedent Information",
         true},
        {"open note typed", [](CopedentEditor& e) { e.typeOpenNote(2, "A"); },
         "Change Open Note of String 2", true},
        {"lever switched on", [](CopedentEditor& e) { e.setLeverActive("LKL", true); },
         "Activate LKL", false},
        {"change typed",
         [](CopedentEditor& e) { e.setChangeText(ControlKind::Pedal, "P1", 3, "1"); },
         "Change P1 on String 3", true},
        {"pedal renamed", [](CopedentEditor& e) { e.renameControl(ControlKind::Pedal, "P1", "A"); },
         "Rename P1", false},
        // A string added while its pedal change was typed: the larger edit names the step.
        {"two things at once",
         [](CopedentEditor& e) {
             // This change and the added string land in the same step; the expected name is the
             // string addition's.
             e.setChange(ControlKind::Pedal, "P1", 1, 2);
             e.addString();
         },
         "Add String", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh default editor for every case keeps the cases independent of each other.
        const CopedentEditor before;
        CopedentEditor after = before;
        c.edit(after);
        // Guards against an edit that changes nothing, which would make the name comparison
        // meaningless.
        ASSERT_FALSE(sameEditorRecord(before, after));
        const EditorChange change = describeEditorChange(before, after);
        EXPECT_EQ(change.name, c.name);
        EXPECT_EQ(change.typing, c.typing);
    }
}

TEST(CopedentEditorChange, MovingBetweenPagesIsNoEdit) {
    const CopedentEditor before;
    CopedentEditor after = before;
    // Two identical states give an empty name.
    EXPECT_EQ(describeEditorChange(before, after).name, "");
    // The page number is ignored by sameEditorRecord, so moving between pages produces no step.
    after.currentPage = 3;
    EXPECT_TRUE(sameEditorRecord(before, after));
    EXPECT_EQ(describeEditorChange(before, after).name, "");
}

TEST(CopedentEditorChange, SplitDecisionsAreNamedOneByOneOrAllTogether) {
    CopedentEditor editor;
    // P1 and the activated LKL both change strings 1 and 2, so acceptAndNext finds one split on
    // each string.
    editor.setLeverActive("LKL", true);
    editor.setChange(ControlKind::Pedal, "P1", 1, 2);
    editor.setChange(ControlKind::Lever, "LKL", 1, 1);
    editor.setChange(ControlKind::Pedal, "P1", 2, 1);
    editor.setChange(ControlKind::Lever, "LKL", 2, -1);
    CopedentEditor detected = editor;
    ASSERT_TRUE(detected.acceptAndNext().ok);
    ASSERT_EQ(detected.detectedSplits.size(), 2u);
    // Detection itself is named as the step.
    EXPECT_EQ(describeEditorChange(editor, detected).name, "Detect Splits");

    CopedentEditor one = detected;
    // Split index 1 is named after string 2, since split indexes count from zero and string
    // numbers from one.
    one.setSplitDecision(1, "exclude");
    EXPECT_EQ(describeEditorChange(detected, one).name, "Exclude Split on String 2");
    CopedentEditor all = detected;
    all.includeAll();
    EXPECT_EQ(describeEditorChange(detected, all).name, "Include All Splits");
    CopedentEditor typed = detected;
    typed.setSplitChangeText(0, "4");
    EXPECT_EQ(describeEditorChange(detected, typed).name, "Change Split on String 1");
    // Typing the split's manual change is flagged as typing, unlike the include and exclude
    // decisions.
    EXPECT_TRUE(describeEditorChange(detected, typed).typing);
}

} // namespace
} // namespace quendel
