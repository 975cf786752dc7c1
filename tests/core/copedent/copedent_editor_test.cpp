/*
 * Exercises CopedentEditor, which edits a copedent across several pages: strings, pedals and
 * levers first, then detected splits, then mechanisms and their combinations. The tests cover the
 * defaults of a new copedent, loading a copy of an existing one, size limits and their messages,
 * and id numbering. They also cover cleaning typed notes and change cells, and keeping split
 * decisions when splits are detected again. Saving is checked with the clock fixed by
 * setClockForTesting, which the last test resets.
 */
#include "core/copedent/copedent_editor.h"
#include "core/copedent/default_copedents.h"
#include "core/util/clock.h"

#include <gtest/gtest.h>

namespace quendel {
namespace {

// Open notes in string order.
std::vector<std::string> openNotes(const CopedentEditor& e) {
    std::vector<std::string> out;
    for (const auto& s : e.strings)
        out.push_back(s.openNote);
    return out;
}

// Control ids in list order.
std::vector<std::string> ids(const std::vector<Control>& controls) {
    std::vector<std::string> out;
    for (const auto& c : controls)
        out.push_back(c.id);
    return out;
}

TEST(CopedentEditor, ANewCopedentStartsWithThreeStringsOnePedalAndNoActiveLevers) {
    CopedentEditor e;
    EXPECT_TRUE(e.isNewCopedent());
    EXPECT_EQ(e.currentPage, 1);
    EXPECT_EQ(e.copedentName, "New Copedent");
    EXPECT_EQ(openNotes(e), (std::vector<std::string>{"E3", "G#3", "B3"}));
    EXPECT_EQ(e.strings[2].id, 3);
    ASSERT_EQ(e.pedals.size(), 1u);
    EXPECT_EQ(e.pedals[0].id, "P1");
    EXPECT_EQ(e.pedals[0].name, "P1");
    // Every lever slot exists from the start in kneeLeverIds order, though none is active.
    EXPECT_EQ(ids(e.kneeLevers), kneeLeverIds());
    EXPECT_TRUE(e.activeLevers().empty());
    EXPECT_TRUE(e.mechanisms.empty());
    EXPECT_TRUE(e.detectedSplits.empty());
    EXPECT_TRUE(e.description.empty() && e.author.empty() && e.socialMedia.empty());
}

TEST(CopedentEditor, EditsACopyAndFillsMissingLeverSlots) {
    Copedent c = DEFAULT_COPEDENTS()[0];
    // The editor restores the removed slot as an inactive lever, so all twelve slots are present.
    c.kneeLevers.erase(c.kneeLevers.begin() + 1); // a file without the 'VL' slot
    c.metadata.author = "Someone";
    CopedentEditor e(c);
    EXPECT_FALSE(e.isNewCopedent());
    EXPECT_EQ(e.copedentName, "Varo E9 3P-5KL-1HS");
    EXPECT_EQ(e.author, "Someone");
    EXPECT_EQ(e.strings.size(), 10u);
    EXPECT_EQ(ids(e.kneeLevers), kneeLeverIds());
    EXPECT_FALSE(e.kneeLevers[1].active);
    EXPECT_EQ(e.kneeLevers[11].name, "RKRHS");
    // Splits are detected as soon as the default copedent is loaded; it has seven.
    EXPECT_EQ(e.detectedSplits.size(), 7u);
}

TEST(CopedentEditor, LimitsAreRefusedWithTheirToastAndChangeNothing) {
    CopedentEditor e;
    // 3 default strings + 17 = 20, the maximum.
    for (int i = 0; i < 17; ++i)
        ASSERT_TRUE(e.addString().ok);
    EXPECT_EQ(e.strings.size(), 20u);
    EXPECT_EQ(e.strings.back().id, 20);
    EXPECT_EQ(e.strings.back().openNote, "A4");
    EXPECT_EQ(e.addString().message, "Maximum of 20 strings reached.");
    EXPECT_EQ(e.strings.size(), 20u);
    // 20 - 17 = 3, the minimum; the next removal is refused and leaves 3 strings.
    for (int i = 0; i < 17; ++i)
        ASSERT_TRUE(e.removeString().ok);
    const auto refused = e.removeString();
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, "Minimum of 3 strings required.");
    EXPECT_EQ(e.strings.size(), 3u);

    EXPECT_EQ(e.removePedal().message, "Minimum of 1 pedal required.");
    // 1 + 14 = 15 pedals, the maximum.
    for (int i = 0; i < 14; ++i)
        ASSERT_TRUE(e.addPedal().ok);
    EXPECT_EQ(e.pedals.back().id, "P15");
    EXPECT_EQ(e.addPedal().message, "Maximum of 15 pedals reached.");
    EXPECT_EQ(e.pedals.size(), 15u);

    // Removing a mechanism when there is none is reported as success.
    EXPECT_TRUE(e.removeMechanism().ok); // none: nothing happens
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(e.addMechanism().ok);
    EXPECT_EQ(e.mechanisms.back().id, "M10");
    EXPECT_EQ(e.addMechanism().message, "Maximum of 10 mechanisms reached.");
    EXPECT_EQ(e.mechanisms.size(), 10u);
}

TEST(CopedentEditor, NewControlsAndStringsFollowTheHighestNumber) {
    Copedent c = DEFAULT_COPEDENTS()[0];
    // With P1 and P3 left, the next pedal is P4, the highest number plus one, and not the count
    // plus one, which would give P3 again.
    c.pedals.erase(c.pedals.begin() + 1); // P1, P3
    // Strings still run up to id 10 after one is removed, so the new string gets 11.
    c.strings.erase(c.strings.begin() + 4);
    CopedentEditor e(c);
    e.addPedal();
    EXPECT_EQ(e.pedals.back().id, "P4");
    EXPECT_EQ(e.pedals.back().name, "P4");
    e.addString();
    EXPECT_EQ(e.strings.back().id, 11);
}

TEST(CopedentEditor, RemovingTheLastStringRemovesItsChangesFromEveryControl) {
    CopedentEditor e;
    e.addString(); // string 4
    e.addMechanism();
    e.setChange(ControlKind::Pedal, "P1", 4, 2);
    e.setChange(ControlKind::Pedal, "P1", 1, 1);
    e.setChange(ControlKind::Lever, "LKL", 4, 1); // inactive levers keep changes too
    e.setChange(ControlKind::Mechanism, "M1", 4, -1);
    // The removed string is the last one, number 4; its changes go from every pedal, lever and
    // mechanism, while P1's change on string 1 stays.
    ASSERT_TRUE(e.removeString().ok);
    EXPECT_EQ(e.pedals[0].changes, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_TRUE(e.kneeLevers[0].changes.empty());
    EXPECT_TRUE(e.mechanisms[0].changes.empty());
}

TEST(CopedentEditor, TypedOpenNotesAreCleanedAndRespelledOnLeavingTheField) {
    struct Case {
        const char* typed;
        const char* stored;
        const char* afterLeaving;
    };
    // Case is fixed, spaces are dropped and the flat symbol becomes 'b'; leaving the field
    // respells flats as sharps, as Bb3 to A#3 and Cb4 to B4. Characters that cannot be part of a
    // note are dropped, so H3 stores "3", and a result without an octave is left alone on leaving.
    const Case cases[] = {
        {"bb3", "Bb3", "A#3"}, {"B\u266D3", "Bb3", "A#3"}, // the field shows music symbols
        {"f#4", "F#4", "F#4"}, {" g #  2 ", "G#2", "G#2"},
        {"Cb4", "Cb4", "B4"},  {"Bx", "B", "B"}, // not a note: kept as typed
        {"H3", "3", "3"},      {"", "", ""},
    };
    for (const auto& c : cases) {
        CopedentEditor e;
        e.typeOpenNote(2, c.typed);
        EXPECT_EQ(e.strings[1].openNote, c.stored) << c.typed;
        e.leaveOpenNote(2);
        EXPECT_EQ(e.strings[1].openNote, c.afterLeaving) << c.typed;
    }
}

TEST(CopedentEditor, SemitoneButtonsActOnlyOnAValidNote) {
    CopedentEditor e;
    // B3 + 1 semitone crosses into the next octave as C4, and E3 - 1 gives D#3.
    e.shiftOpenNote(3, 1);
    EXPECT_EQ(e.strings[2].openNote, "C4");
    e.shiftOpenNote(1, -1);
    EXPECT_EQ(e.strings[0].openNote, "D#3");
    e.typeOpenNote(2, "G");
    // "G" has no octave, so it is not a valid note and the button leaves it unchanged.
    e.shiftOpenNote(2, 1);
    EXPECT_EQ(e.strings[1].openNote, "G");
    EXPECT_FALSE(e.hasValidOpenNote(2));
}

TEST(CopedentEditor, ChangeCellsReadWholeNumbersAndShowTheResultingNote) {
    CopedentEditor e;
    const struct {
        const char* text;
        int stored;
    } cases[] = {{"2", 2},    {"-1", -1}, {"+3", 3},
                 {"4abc", 4}, {"0", 0},   {"", 0},
                 {"-", 0},    {"x2", 0},  {"99999999999", kMaxEditorChange}};
    for (const auto& c : cases) {
        // Each case starts from a stored 5, so cases that read as 0 prove the entry is removed and
        // not merely left alone.
        e.setChangeText(ControlKind::Pedal, "P1", 1, "5");
        // The leading whole number is read: "+3" gives 3 and "4abc" gives 4. Text with no leading
        // digits gives 0, and a number too large is clamped to kMaxEditorChange.
        e.setChangeText(ControlKind::Pedal, "P1", 1, c.text);
        EXPECT_EQ(e.pedals[0].changeFor(1), c.stored) << c.text;
        EXPECT_EQ(e.pedals[0].changes.size(), c.stored ? 1u : 0u) << c.text;
    }
    // String 1 is E3, and E3 + 2 = F#3; string 3 is B3, and B3 - 1 = A#3.
    EXPECT_EQ(e.resultingNote(1, 2), "F#3");
    EXPECT_EQ(e.resultingNote(3, -1), "A#3");
    e.typeOpenNote(1, "E");
    // Without a valid open note there is no resulting note.
    EXPECT_EQ(e.resultingNote(1, 2), std::nullopt);
}

TEST(CopedentEditor, RenamingTrimsAndRefusesAnEmptyName) {
    CopedentEditor e;
    // The name is trimmed and the id stays P1.
    EXPECT_TRUE(e.renameControl(ControlKind::Pedal, "P1", "  A  ").ok);
    EXPECT_EQ(e.pedals[0].name, "A");
    EXPECT_EQ(e.pedals[0].id, "P1");
    const auto refused = e.renameControl(ControlKind::Lever, "LKL", "   ");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, "Name cannot be empty.");
    // A name that is empty after trimming is refused and the old name stays.
    EXPECT_EQ(e.kneeLevers[0].name, "LKL");
}

TEST(CopedentEditor, ASplitIsDetectedDecidedAndKeptByItsIdsAfterAChange) {
    CopedentEditor e;
    e.setChangeText(ControlKind::Pedal, "P1", 1, "2");
    e.setLeverActive("LKL", true);
    e.setChangeText(ControlKind::Lever, "LKL", 1, "1");
    ASSERT_TRUE(e.acceptAndNext().ok);
    EXPECT_EQ(e.currentPage, 2);
    ASSERT_EQ(e.detectedSplits.size(), 1u);
    const Split& s = e.detectedSplits[0];
    EXPECT_EQ(s.stringId, 1);
    EXPECT_EQ(s.conflictingControls[0].id, "P1");
    EXPECT_EQ(s.conflictingControls[1].id, "LKL");
    // The split's manual change starts as the sum of the conflicting changes: 2 + 1 = 3. It stays
    // undecided ("DEFINE") until the player decides.
    EXPECT_EQ(s.manualSemitoneChange, 3);
    EXPECT_EQ(s.isIncludedInCalculation, "DEFINE");

    auto refused = e.acceptAndSave();
    EXPECT_FALSE(refused.result.ok);
    EXPECT_EQ(refused.result.message,
              "You must define all splits as 'Include' or 'Exclude' before saving.");
    // Saving is refused while any split is undecided, and no copedent is returned.
    EXPECT_FALSE(refused.copedent);

    e.setSplitDecision(0, "include");
    e.setSplitChangeText(0, "2");
    e.back();
    EXPECT_EQ(e.currentPage, 1);
    // The lever's value and name change, but its id does not.
    e.setChangeText(ControlKind::Lever, "LKL", 1, "2");
    e.renameControl(ControlKind::Lever, "LKL", "A");
    ASSERT_TRUE(e.acceptAndNext().ok);
    ASSERT_EQ(e.detectedSplits.size(), 1u);
    // Detecting again finds the split for the same string and control ids, so the decision and
    // manual change are kept while the lever's new name is taken.
    EXPECT_EQ(e.detectedSplits[0].isIncludedInCalculation, "include");
    EXPECT_EQ(e.detectedSplits[0].manualSemitoneChange, 2);
    EXPECT_EQ(e.detectedSplits[0].conflictingControls[1].name, "A");
    EXPECT_TRUE(e.acceptAndSave().result.ok);

    // A split no longer detected is dropped; a new one starts undecided.
    e.back();
    // Clearing LKL on string 1 removes the old conflict; LKL +1 and P1 -1 on string 2 form a new
    // split whose change is 1 + (-1) = 0.
    e.setChange(ControlKind::Lever, "LKL", 1, 0);
    e.setChange(ControlKind::Lever, "LKL", 2, 1);
    e.setChange(ControlKind::Pedal, "P1", 2, -1);
    ASSERT_TRUE(e.acceptAndNext().ok);
    ASSERT_EQ(e.detectedSplits.size(), 1u);
    EXPECT_EQ(e.detectedSplits[0].stringId, 2);
    EXPECT_EQ(e.detectedSplits[0].manualSemitoneChange, 0);
    EXPECT_EQ(e.detectedSplits[0].isIncludedInCalculation, "DEFINE");
}

TEST(CopedentEditor, PedalsThatAreNotNeighboursNeverSplit) {
    CopedentEditor e;
    e.addPedal();
    e.addPedal();
    e.setChange(ControlKind::Pedal, "P1", 2, 1);
    // P2 lies between P1 and P3, so their changes on string 2 do not split.
    e.setChange(ControlKind::Pedal, "P3", 2, 2);
    ASSERT_TRUE(e.acceptAndNext().ok);
    EXPECT_TRUE(e.detectedSplits.empty());
}

TEST(CopedentEditor, AcceptAndNextRefusesAnInvalidOpenNote) {
    CopedentEditor e;
    e.typeOpenNote(2, "G");
    // An invalid open note keeps the editor on page 1 and names the string in the message.
    const auto refused = e.acceptAndNext();
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, "String 2 has no valid open note.");
    EXPECT_EQ(e.currentPage, 1);
    e.typeOpenNote(2, "G3");
    EXPECT_TRUE(e.acceptAndNext().ok);
}

TEST(CopedentEditor, IncludeAllAndExcludeAllDecideEverySplit) {
    // The default copedent yields splits, so the loops below check something.
    CopedentEditor e(DEFAULT_COPEDENTS()[0]);
    e.acceptAndNext();
    e.includeAll();
    for (const auto& s : e.detectedSplits)
        EXPECT_EQ(s.isIncludedInCalculation, "include");
    e.excludeAll();
    for (const auto& s : e.detectedSplits)
        EXPECT_EQ(s.isIncludedInCalculation, "exclude");
    EXPECT_FALSE(e.hasUndecidedSplits());
}

TEST(CopedentEditor, PagesMoveOnlyAlongTheirPath) {
    CopedentEditor e;
    // Mechanisms can only be reached from page 2.
    e.goToMechanisms(); // not from page 1
    EXPECT_EQ(e.currentPage, 1);
    e.acceptAndNext();
    e.goToMechanisms();
    EXPECT_EQ(e.currentPage, 3);
    e.addMechanism();
    e.setChange(ControlKind::Mechanism, "M1", 1, 1);
    e.setChange(ControlKind::Pedal, "P1", 1, 2);
    // Although M1 and P1 now both change string 1, going back from page 3 leaves the split list
    // empty.
    e.back(); // page 3 to 2 does not detect again
    EXPECT_TRUE(e.detectedSplits.empty());
    e.goToMechanisms();
    e.goToCombinations();
    EXPECT_EQ(e.currentPage, 4);
    // After M1 and P1 are allowed together, returning from page 4 runs detection again and finds a
    // split whose second control is the mechanism.
    e.toggleCombination("M1", "P1");
    e.finishAndReturnToSplits();
    EXPECT_EQ(e.currentPage, 2);
    ASSERT_EQ(e.detectedSplits.size(), 1u);
    EXPECT_EQ(e.detectedSplits[0].conflictingControls[1].type, "mechanism");
}

TEST(CopedentEditor, MechanismPairsStaySymmetricWhilePedalCellsChangeOneList) {
    CopedentEditor e;
    e.addMechanism();
    e.addMechanism();
    e.setLeverActive("LKL", true);
    e.setLeverActive("RKR", true);
    // Toggling a pair writes it in both directions, and toggling from either side removes both.
    e.toggleCombination("M1", "M2");
    EXPECT_TRUE(e.isCombinationAllowed("M1", "M2"));
    EXPECT_TRUE(e.isCombinationAllowed("M2", "M1"));
    e.toggleCombination("M2", "M1");
    EXPECT_FALSE(e.isCombinationAllowed("M1", "M2"));
    EXPECT_FALSE(e.isCombinationAllowed("M2", "M1"));
    // A mechanism cannot be combined with itself.
    e.toggleCombination("M1", "M1");
    EXPECT_FALSE(e.isCombinationAllowed("M1", "M1"));

    e.toggleCombination("M1", "P1");
    EXPECT_TRUE(e.isCombinationAllowed("M1", "P1"));
    EXPECT_EQ(e.mechanismCombinations.size(), 2u); // M1 and M2 only; nothing under P1

    // "All Levers": the active ones; once all are allowed, a second press removes them again.
    e.toggleAllLevers("M2");
    EXPECT_TRUE(e.isCombinationAllowed("M2", "LKL"));
    EXPECT_TRUE(e.isCombinationAllowed("M2", "RKR"));
    EXPECT_FALSE(e.isCombinationAllowed("M2", "VL"));
    EXPECT_TRUE(e.isCombinationAllowed("LKL", "M2")); // kept under the lever's id as well
    e.toggleAllLevers("M2");
    EXPECT_FALSE(e.isCombinationAllowed("M2", "LKL"));
    EXPECT_FALSE(e.isCombinationAllowed("LKL", "M2"));

    // "All Pedals" with one of two allowed adds the missing one.
    e.addPedal();
    // P1 was already allowed and P2 was not, so the press adds P2 instead of removing P1.
    e.toggleAllPedals("M1");
    EXPECT_TRUE(e.isCombinationAllowed("M1", "P1"));
    EXPECT_TRUE(e.isCombinationAllowed("M1", "P2"));

    e.toggleCombination("M1", "M2");
    // The last mechanism, M2, is removed, but the combinations recorded with it remain.
    e.removeMechanism();
    EXPECT_TRUE(e.isCombinationAllowed("M1", "M2")); // entries of a removed one stay
}

TEST(CopedentEditor, SavingBuildsTheRecordWithItsDates) {
    // The fixed clock makes dateCreated and lastModified predictable; the value is in milliseconds
    // and is written out as the ISO-8601 text expected below.
    setClockForTesting([] { return std::int64_t{1741944413589}; });
    CopedentEditor fresh;
    fresh.copedentName = "Mine ";
    fresh.author = "Me";
    auto saved = fresh.acceptAndSave();
    ASSERT_TRUE(saved.copedent);
    EXPECT_TRUE(saved.copedent->id.empty());
    // A new copedent has an empty id, which is written as JSON null.
    EXPECT_TRUE(toJson(*saved.copedent)["id"].is_null());
    // The check for an empty name trims, but the saved name keeps its trailing space.
    EXPECT_EQ(saved.copedent->name, "Mine "); // as typed
    EXPECT_EQ(saved.copedent->metadata.author, "Me");
    EXPECT_EQ(saved.copedent->metadata.dateCreated, "2025-03-14T09:26:53.589Z");
    EXPECT_EQ(saved.copedent->metadata.lastModified, "2025-03-14T09:26:53.589Z");
    EXPECT_EQ(saved.copedent->kneeLevers.size(), 12u);

    Copedent original = DEFAULT_COPEDENTS()[1];
    original.metadata.dateCreated = "2020-01-01T00:00:00.000Z";
    CopedentEditor edit(original);
    auto again = edit.acceptAndSave();
    ASSERT_TRUE(again.copedent);
    EXPECT_EQ(again.copedent->id, "default-varo_c6_5p_4kl");
    // Saving an existing copedent keeps its id and creation date and sets only lastModified from
    // the clock.
    EXPECT_EQ(again.copedent->metadata.dateCreated, "2020-01-01T00:00:00.000Z");
    EXPECT_EQ(again.copedent->metadata.lastModified, "2025-03-14T09:26:53.589Z");

    edit.copedentName = "  ";
    // The name is checked first; the open notes are checked once the name is valid.
    EXPECT_EQ(edit.acceptAndSave().result.message, "Copedent name cannot be empty.");
    edit.copedentName = "C6";
    edit.typeOpenNote(4, "Q");
    EXPECT_EQ(edit.acceptAndSave().result.message, "String 4 has no valid open note.");
    // Restores the default clock so later tests are not affected by the fixed time.
    setClockForTesting({});
}

} // namespace
} // namespace quendel
