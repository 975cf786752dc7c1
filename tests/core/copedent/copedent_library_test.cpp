/*
 * Tests the copedent library handlers on an AppFrame backed by a MemoryStore: creating, editing,
 * saving, overwriting, deleting, importing and exporting copedents. Each test runs with the clock
 * pinned to kNow, logging silenced and toasts captured, so generated ids, timestamps and messages
 * can be compared exactly. Handlers are called in the order the UI would call them: open the
 * editor with handleCreateNewCopedent or handleEditCurrentCopedent, then save or cancel; import
 * first, then resolve any conflict. Checks cover both the frame's in-memory state and what the
 * store holds under kCustomCopedentsKey and kLastSelectedCopedentKey, including that a refused
 * write leaves both as they were.
 */
#include "core/copedent/cop_file.h"
#include "core/copedent/copedent_library.h"
#include "core/copedent/default_copedents.h"
#include "core/engine/chord_cache.h"
#include "core/util/clock.h"
#include "core/util/log.h"

#include <gtest/gtest.h>

#include <functional>

namespace quendel {
namespace {

constexpr std::int64_t kNow = 1741944413589; // 2025-03-14T09:26:53.589Z

// Fixture wiring one frame to an in-memory store; the frame's toast callback appends each
// (message, type) pair, so a test can check the latest toast or every one.
struct CopedentLibrary : ::testing::Test {
    MemoryStore store;
    std::vector<std::pair<std::string, std::string>> toasts;
    // Declared after store and toasts because members are initialized in declaration order and the
    // frame refers to both when it is built.
    AppFrame frame{
        store, [this](const std::string& m, const std::string& t) { toasts.emplace_back(m, t); }};
    // Holds the sink replaced in SetUp so that TearDown can put it back.
    LogSink previousLog;

    void SetUp() override {
        // With the clock fixed, the first generated id is "custom-" followed by kNow, and metadata
        // timestamps are predictable.
        setClockForTesting([] { return kNow; });
        previousLog = setLogSink([](const std::string&) {});
        // Started only after the clock and log sink are replaced, so start-up already sees the
        // test clock.
        frame.start();
    }
    void TearDown() override {
        // Clearing the test clock and restoring the previous sink keeps these settings from
        // leaking into later tests.
        setClockForTesting({});
        setLogSink(previousLog);
    }

    // Copies default number base and clears its id so the library treats it as new; base 1 gives
    // content whose first string opens on D4, base 2 gives twelve strings.
    Copedent named(const std::string& name, std::size_t base = 0) {
        Copedent c = DEFAULT_COPEDENTS()[base];
        c.id.clear();
        c.name = name;
        return c;
    }
    // Saves through the library and answers the stored copedent.
    Copedent saved(const std::string& name) {
        // Opens the editor for a new copedent first, as the UI does; back() is the stored copy
        // carrying its generated id.
        handleCreateNewCopedent(frame, std::nullopt);
        EXPECT_TRUE(handleSaveCopedent(frame, named(name)).saved);
        return frame.customCopedents.back();
    }
    // Answers an empty string when no toast was shown, so comparisons need no guard.
    std::string lastToast() const { return toasts.empty() ? "" : toasts.back().first; }
    // nullopt once the remembered selection has been cleared.
    std::optional<std::string> remembered() const { return store.get(kLastSelectedCopedentKey); }
};

TEST_F(CopedentLibrary, CancellingTheEditorRestoresTheSelectionItOpenedOn) {
    const Copedent c6 = DEFAULT_COPEDENTS()[1];
    frame.selectCopedent(c6);
    handleEditCurrentCopedent(frame);
    EXPECT_EQ(frame.currentAppView, "copedentEditor");
    ASSERT_TRUE(frame.copedentBeingEdited);
    EXPECT_EQ(frame.copedentBeingEdited->id, c6.id);
    // Showing another copedent while the editor is open changes the selection; cancelling must
    // still go back to the one selected when editing began.
    frame.showCopedent(DEFAULT_COPEDENTS()[2]);
    handleCancelCopedentCreation(frame);
    EXPECT_EQ(frame.selectedCopedent.id, c6.id);
    EXPECT_EQ(frame.currentAppView, "main");
    EXPECT_FALSE(frame.copedentBeingEdited);
    EXPECT_FALSE(frame.previousSelectedCopedent);

    // With the edit state cleared by cancel, creating opens the editor with no
    // copedentBeingEdited, which marks a new copedent rather than an edit.
    handleCreateNewCopedent(frame, std::nullopt);
    EXPECT_FALSE(frame.copedentBeingEdited); // a new copedent
    EXPECT_EQ(frame.currentAppView, "copedentEditor");
}

TEST_F(CopedentLibrary, SavingStoresANewCustomCopedentAndSelectsIt) {
    handleCreateNewCopedent(frame, std::nullopt);
    const SaveOutcome outcome = handleSaveCopedent(frame, named("My C6", 1));
    EXPECT_TRUE(outcome.saved);
    ASSERT_EQ(frame.customCopedents.size(), 1u);
    const Copedent& c = frame.customCopedents[0];
    // "custom-" followed by the pinned clock value kNow.
    EXPECT_EQ(c.id, "custom-1741944413589");
    EXPECT_EQ(frame.selectedCopedent.id, c.id);
    EXPECT_EQ(remembered(), c.id);
    EXPECT_EQ(lastToast(), "Copedent \"My C6\" saved!");
    EXPECT_EQ(frame.currentAppView, "main");
    // Four defaults plus the new custom copedent; index 1 is still the C6 default, so the new
    // entry does not push the defaults along.
    EXPECT_EQ(frame.allCopedents().size(), 5u);
    EXPECT_EQ(frame.allCopedents()[1].id, "default-varo_c6_5p_4kl");

    // Stored for the next start.
    AppFrame next(store, {});
    next.start();
    ASSERT_EQ(next.customCopedents.size(), 1u);
    EXPECT_EQ(next.selectedCopedent.id, c.id);

    // Two saves within one millisecond get distinct ids.
    saved("Second");
    // The clock still answers kNow, so the taken id is passed over and kNow + 1 ends in 590.
    EXPECT_EQ(frame.customCopedents[1].id, "custom-1741944413590");
}

TEST_F(CopedentLibrary, SavingUnderAnExistingCustomNameAsksAndOverwritesInPlace) {
    const Copedent first = saved("Mine");
    saved("Other");
    // Moving the selection to a default shows that the overwrite itself reselects the overwritten
    // copedent.
    frame.selectCopedent(DEFAULT_COPEDENTS()[0]);

    // The cache holds a search of the old content.
    findChordVoicingsWithCache(first, "C4", {0, 4, 7}, 1);
    ASSERT_EQ(chordCache().entry(ChordCache::keyFor(first, "C4", {0, 4, 7}, 1)).has_value(), true);

    handleCreateNewCopedent(frame, first);
    Copedent edited = named("Mine", 1);
    // Same name as a stored custom copedent: nothing is saved, existingId names the match, and the
    // stored copy keeps its ten strings until the caller confirms.
    const SaveOutcome outcome = handleSaveCopedent(frame, edited);
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(outcome.existingId, first.id);
    EXPECT_EQ(frame.currentAppView, "copedentEditor"); // cancelling the question returns here
    EXPECT_EQ(frame.customCopedents[0].strings.size(), 10u);

    // Overwriting keeps the id and position 0, replaces the content with the C6 copy, and removes
    // cache entries keyed by the old content.
    executeCopedentOverwrite(frame, edited, *outcome.existingId);
    ASSERT_EQ(frame.customCopedents.size(), 2u);
    EXPECT_EQ(frame.customCopedents[0].id, first.id);
    EXPECT_EQ(frame.customCopedents[0].strings[0].openNote, "D4"); // the C6 content now
    EXPECT_EQ(frame.customCopedents[1].name, "Other");
    EXPECT_EQ(frame.selectedCopedent.id, first.id);
    EXPECT_EQ(remembered(), first.id);
    EXPECT_EQ(lastToast(), "Copedent \"Mine\" overwritten successfully!");
    EXPECT_EQ(frame.currentAppView, "main");
    EXPECT_FALSE(chordCache().entry(ChordCache::keyFor(first, "C4", {0, 4, 7}, 1)));
}

TEST_F(CopedentLibrary, DeletingKeepsDefaultsAndMovesTheSelectionOnlyWhenNeeded) {
    // Defaults are refused with an error toast, and so is a copedent without an id; a true answer
    // means the caller goes on to confirmDeleteCopedent.
    EXPECT_FALSE(handleDeleteCopedent(frame, DEFAULT_COPEDENTS()[0]));
    EXPECT_EQ(toasts.back(), (std::pair<std::string, std::string>{
                                 "Default copedents cannot be deleted.", "error"}));
    Copedent nameless = named("x");
    EXPECT_FALSE(handleDeleteCopedent(frame, nameless)); // no id

    const Copedent a = saved("A");
    const Copedent b = saved("B"); // selected
    // Deleting a copedent that is not selected leaves the selection and the remembered id on b.
    ASSERT_TRUE(handleDeleteCopedent(frame, a));
    confirmDeleteCopedent(frame, a);
    EXPECT_EQ(toasts.back(),
              (std::pair<std::string, std::string>{"Copedent \"A\" has been deleted.", "info"}));
    ASSERT_EQ(frame.customCopedents.size(), 1u);
    EXPECT_EQ(frame.selectedCopedent.id, b.id);
    EXPECT_EQ(remembered(), b.id);

    // Deleting the selected copedent moves the selection to the first default, clears the
    // remembered id, and leaves the stored list as an empty JSON array.
    confirmDeleteCopedent(frame, b);
    EXPECT_TRUE(frame.customCopedents.empty());
    EXPECT_EQ(frame.selectedCopedent.id, DEFAULT_COPEDENTS()[0].id);
    EXPECT_EQ(remembered(), std::nullopt);
    EXPECT_EQ(store.get(kCustomCopedentsKey), "[]");
}

TEST_F(CopedentLibrary, MalformedCopedentFilesAreRefusedAndChangeNothing) {
    Json good = toJson(named("Good"));
    Json outdated = good;
    // An old "resolution" field, or a split without manualSemitoneChange, counts as an outdated
    // split format rather than just invalid.
    outdated["detectedSplits"][0]["resolution"] = "include";
    Json noChange = good;
    noChange["detectedSplits"][0].erase("manualSemitoneChange");
    Json badNote = good;
    badNote["strings"][2]["openNote"] = "<b>H4</b>";
    Json hugeChange = good;
    // A change too large to be a semitone count makes the whole file invalid.
    hugeChange["pedals"][0]["changes"]["5"] = 1e300;
    Json wrongShape = good;
    wrongShape["pedals"] = "P1";

    const std::string invalid = "Import failed: The file does not appear to be a valid copedent.";
    const std::string old = "Import failed: Copedent has an outdated split format.";
    // Null, a bare array, a list without a name and strings given as text are all plain invalid
    // shapes.
    const std::pair<Json, std::string> cases[] = {
        {Json(), invalid},
        {Json::array(), invalid},
        {Json{{"strings", Json::array()}}, invalid},
        {Json{{"name", "x"}, {"strings", "E3"}}, invalid},
        {outdated, old},
        {noChange, old},
        {badNote, "Import failed: String 3 has no valid open note."},
        {hugeChange, invalid},
        {wrongShape, invalid},
    };
    const auto before = store.get(kCustomCopedentsKey);
    for (const auto& [object, message] : cases) {
        toasts.clear();
        const ImportOutcome outcome = handleImportCopedent(frame, object);
        EXPECT_TRUE(outcome.refused) << object.dump();
        // A shape the reader refuses adds its reason in parentheses before the full stop.
        const std::string stem = message.substr(0, message.size() - 1);
        EXPECT_EQ(lastToast().substr(0, stem.size()), stem) << object.dump();
        EXPECT_TRUE(frame.customCopedents.empty());
        // Each refusal leaves the stored list text exactly as it was before the loop.
        EXPECT_EQ(store.get(kCustomCopedentsKey), before);
    }
}

TEST_F(CopedentLibrary, ImportingStoresACopyUnderANewIdWithItsUnknownFields) {
    Json file = toJson(named("Imported"));
    // The file's own id, here a default's, is replaced by a fresh custom id from the clock.
    file["id"] = "default-varo_e9_3p_5kl_1hs";
    file["maker"] = "someone";
    // Known metadata fields are rebuilt, with empty strings and kNow timestamps filling the gaps,
    // while the unknown "color" is dropped.
    file["metadata"] = {{"author", "A"}, {"color", "red"}};
    file.erase("mechanisms");
    const ImportOutcome outcome = handleImportCopedent(frame, file);
    ASSERT_TRUE(outcome.imported);
    EXPECT_EQ(outcome.imported->id, "custom-1741944413589");
    EXPECT_EQ(frame.selectedCopedent.id, outcome.imported->id);
    EXPECT_EQ(remembered(), outcome.imported->id);
    const Json stored = toJson(frame.customCopedents.at(0));
    // Unknown top-level fields such as "maker" are kept on the stored copy.
    EXPECT_EQ(stored["maker"], "someone");
    EXPECT_EQ(stored["metadata"], (Json{{"description", ""},
                                        {"author", "A"},
                                        {"authorBio", ""},
                                        {"socialMedia", ""},
                                        {"dateCreated", "2025-03-14T09:26:53.589Z"},
                                        {"lastModified", "2025-03-14T09:26:53.589Z"}}));
    EXPECT_EQ(stored["mechanisms"], Json::array()); // a missing list reads as empty
}

TEST_F(CopedentLibrary, ImportConflictsAreAnsweredBySkipReplaceOrRename) {
    const Copedent mine = saved("Mine");
    // The same name as the saved copedent but with C6 content, so importing asks instead of
    // storing.
    Json file = toJson(named("Mine", 1));
    file["fileName"] = "mine.cop";
    ImportOutcome outcome = handleImportCopedent(frame, file, "chosen.cop");
    ASSERT_TRUE(outcome.conflict);
    const ImportConflict& conflict = *outcome.conflict;
    EXPECT_EQ(conflict.existing.name, "Mine");
    using Rows = std::vector<std::pair<std::string, std::string>>;
    // Each side of the conflict is summarized as rows of string count and pedal plus lever count,
    // 15 for the stored copedent and 17 for the import.
    EXPECT_EQ(conflict.existing.details, (Rows{{"Strings", "10"}, {"Pedals/Levers", "15"}}));
    EXPECT_EQ(conflict.importing.details, (Rows{{"Strings", "10"}, {"Pedals/Levers", "17"}}));
    EXPECT_EQ(conflict.importing.fileName, "mine.cop");
    EXPECT_EQ(frame.customCopedents.size(), 1u); // nothing stored yet

    // The name the file carries wins; without it the name passed by the caller is used, and
    // without both "Unknown file".
    file.erase("fileName");
    EXPECT_EQ(handleImportCopedent(frame, file, "chosen.cop").conflict->importing.fileName,
              "chosen.cop");
    EXPECT_EQ(handleImportCopedent(frame, file).conflict->importing.fileName, "Unknown file");

    // Skipping stores nothing and answers no copedent, with an info toast.
    EXPECT_FALSE(resolveImportConflict(frame, conflict, {"skip", ""}));
    EXPECT_EQ(toasts.back(), (std::pair<std::string, std::string>{"Import cancelled", "info"}));

    // A cached search on the old content, which the replace must drop.
    findChordVoicingsWithCache(mine, "C4", {0, 4, 7}, 1);
    auto replaced = resolveImportConflict(frame, conflict, {"replace", ""});
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->id, mine.id);
    ASSERT_EQ(frame.customCopedents.size(), 1u);
    EXPECT_EQ(frame.customCopedents[0].strings[0].openNote, "D4");
    EXPECT_FALSE(chordCache().entry(ChordCache::keyFor(mine, "C4", {0, 4, 7}, 1)));

    // Renaming trims surrounding spaces and stores a second copedent under a new id, which becomes
    // selected; the same conflict can still be resolved after the replace.
    auto renamed = resolveImportConflict(frame, conflict, {"rename", "  Mine 2 "});
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->name, "Mine 2");
    EXPECT_NE(renamed->id, mine.id);
    EXPECT_EQ(frame.customCopedents.size(), 2u);
    EXPECT_EQ(frame.selectedCopedent.id, renamed->id);
}

TEST_F(CopedentLibrary, ReplacingADefaultOnImportIsRefused) {
    // A default's name with C6 content conflicts with the E9 default itself.
    const ImportOutcome outcome =
        handleImportCopedent(frame, toJson(named("Varo E9 3P-5KL-1HS", 1)));
    ASSERT_TRUE(outcome.conflict);
    const auto before = frame.allCopedents();
    // Replacing a default is refused: the list keeps its size and the E9 default still opens on
    // F#4.
    EXPECT_FALSE(resolveImportConflict(frame, *outcome.conflict, {"replace", ""}));
    EXPECT_EQ(toasts.back(),
              (std::pair<std::string, std::string>{"Cannot replace default copedent", "error"}));
    EXPECT_EQ(frame.allCopedents().size(), before.size());
    EXPECT_EQ(frame.allCopedents()[0].strings[0].openNote, "F#4");
}

TEST_F(CopedentLibrary, ExportedCopFilesKeepTheirFieldsAndImportBack) {
    Json source = toJson(named("My E9 (custom)!"));
    source["maker"] = "kept";
    source["strings"][0]["gauge"] = 11;
    source["metadata"]["authorBio"] = "Old bio";
    // Reading keeps the unknown "maker" field and the string's "gauge".
    Copedent copedent = *copedentFromJson(source);
    copedent.id = "custom-5";

    // Export defaults come from the copedent's name and metadata; an empty name falls back to "My
    // Copedent".
    ExportMetadata defaults = copedentExportDefaults(copedent);
    EXPECT_EQ(defaults.name, "My E9 (custom)!");
    EXPECT_EQ(defaults.authorBio, "Old bio");
    EXPECT_EQ(copedentExportDefaults(named("")).name, "My Copedent");

    // Answers name, description, author, bio and social media, leaving the last field unset.
    ExportMetadata answer{"Set 1", "Desc", "Me", "Bio", "@me", std::nullopt};
    const CopedentExport file = prepareCopedentExport(copedent, answer);
    // The file name comes from the answered name with the space turned into an underscore; "!!!"
    // leaves nothing usable, so the fallback name is used.
    EXPECT_EQ(file.fileName, "Set_1.cop");
    EXPECT_EQ(prepareCopedentExport(copedent, {"!!!", "", "", "", "", {}}).fileName,
              "My_Copedent.cop");
    const Json written = Json::parse(file.text);
    // The file text is the JSON dumped with two-space indentation.
    EXPECT_EQ(file.text, written.dump(2));
    EXPECT_EQ(written["name"], "My E9 (custom)!"); // the copedent keeps its own name
    EXPECT_EQ(written["id"], "custom-5");
    EXPECT_EQ(written["maker"], "kept");
    EXPECT_EQ(written["strings"][0]["gauge"], 11);
    EXPECT_EQ(written["metadata"]["socialMedia"], "@me");
    EXPECT_EQ(written["metadata"]["lastModified"], "2025-03-14T09:26:53.589Z");
    std::vector<std::string> keys;
    for (const auto& [key, _] : written.items())
        keys.push_back(key);
    // Documented keys in their fixed order, then the unknown "maker".
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "metadata", "strings", "pedals",
                                              "kneeLevers", "detectedSplits", "mechanisms",
                                              "mechanismCombinations", "maker"}));

    // Importing the written file gives back the same JSON except for the newly generated id.
    const ImportOutcome back = handleImportCopedent(frame, written);
    ASSERT_TRUE(back.imported);
    Json again = toJson(*back.imported);
    again["id"] = "custom-5";
    EXPECT_EQ(again, written);
}

TEST_F(CopedentLibrary, AFailedWriteIsReportedAndLeavesEverythingAsStored) {
    const Copedent mine = saved("Mine");
    const auto stored = store.get(kCustomCopedentsKey);
    // From here every write to the store fails.
    store.setFailWrites(true);
    // Each case names the action, runs it against the failing store, and gives the error toast it
    // must end with.
    struct Case {
        const char* what;
        std::function<void()> act;
        std::string toast;
    };
    const Case cases[] = {
        {"save",
         [&] {
             handleCreateNewCopedent(frame, std::nullopt);
             EXPECT_FALSE(handleSaveCopedent(frame, named("Other")).saved);
             EXPECT_EQ(frame.currentAppView, "copedentEditor"); // the work stays open
             // Leaves the editor so the next case starts from the main view.
             handleCancelCopedentCreation(frame);
         },
         "Could not save copedent \"Other\": the store refused the write."},
        {"overwrite",
         [&] {
             Copedent changed = named("Mine", 1);
             EXPECT_FALSE(executeCopedentOverwrite(frame, changed, mine.id));
         },
         "Could not save copedent \"Mine\": the store refused the write."},
        {"delete", [&] { confirmDeleteCopedent(frame, mine); },
         "Could not delete copedent \"Mine\": the store refused the write."},
        {"import", [&] { EXPECT_TRUE(handleImportCopedent(frame, toJson(named("New"))).refused); },
         "Could not save copedent \"New\": the store refused the write."},
    };
    // After each action: the last toast is an error, no toast claimed success, and both the stored
    // text and the in-memory list still match the saved "Mine".
    for (const auto& c : cases) {
        toasts.clear();
        c.act();
        ASSERT_FALSE(toasts.empty()) << c.what;
        EXPECT_EQ(toasts.back(), (std::pair<std::string, std::string>{c.toast, "error"})) << c.what;
        for (const auto& [message, type] : toasts)
            EXPECT_NE(type, "success") << c.what;
        EXPECT_EQ(store.get(kCustomCopedentsKey), stored) << c.what;
        ASSERT_EQ(frame.customCopedents.size(), 1u) << c.what;
        EXPECT_EQ(toJson(frame.customCopedents[0]).dump(), toJson(mine).dump()) << c.what;
    }
}

TEST_F(CopedentLibrary, NamesAreUniqueWithoutRegardToCaseAndNeverADefaults) {
    const Copedent mine = saved("My E9");
    // Saving under another case of a custom name asks to overwrite that copedent.
    handleCreateNewCopedent(frame, std::nullopt);
    // Names match without regard to case, so "my e9" finds the stored "My E9" and asks to
    // overwrite it.
    const SaveOutcome again = handleSaveCopedent(frame, named("my e9"));
    EXPECT_FALSE(again.saved);
    EXPECT_EQ(again.existingId, mine.id);
    // A default's name is refused outright.
    toasts.clear();
    // A default's name in any case is refused with no overwrite offer, and the toast spells the
    // name as the default does.
    const SaveOutcome asDefault = handleSaveCopedent(frame, named("VARO E9 3P-5KL-1HS"));
    EXPECT_FALSE(asDefault.saved);
    EXPECT_FALSE(asDefault.existingId);
    EXPECT_EQ(lastToast(), "\"Varo E9 3P-5KL-1HS\" is the name of a default copedent. Choose "
                           "another name.");
    handleCancelCopedentCreation(frame);

    // An import conflicts with the custom copedent first, even one that an older version let
    // the user save under a default's name, so that it can be replaced.
    Copedent shadow = named("Varo C6 5P-4KL");
    shadow.id = "custom-7";
    ASSERT_TRUE(frame.setCustomCopedents({mine, shadow}).success);
    // A differently cased name with twelve-string content matches custom-7 before the default, so
    // replace is allowed and overwrites custom-7.
    const ImportOutcome outcome = handleImportCopedent(frame, toJson(named("varo c6 5p-4kl", 2)));
    ASSERT_TRUE(outcome.conflict);
    const auto replaced = resolveImportConflict(frame, *outcome.conflict, {"replace", ""});
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->id, "custom-7");
    EXPECT_EQ(frame.customCopedents[1].strings.size(), 12u);

    // "Rename and import as" takes only a free, valid name.
    const std::pair<std::string, std::string> renames[] = {
        {"MY E9", "A copedent named \"My E9\" already exists. Choose another name."},
        {"GFI 12U 7P-5KL", "\"GFI 12U 7P-5KL\" is the name of a default copedent. Choose "
                           "another name."},
        {"  ", "Copedent name cannot be empty."},
        {std::string(51, 'x'), "Copedent name must be 50 characters or less."},
    };
    for (const auto& [name, message] : renames) {
        toasts.clear();
        EXPECT_FALSE(resolveImportConflict(frame, *outcome.conflict, {"rename", name})) << name;
        EXPECT_EQ(lastToast(), message) << name;
    }
    EXPECT_EQ(frame.customCopedents.size(), 2u);
    // A free name is accepted with the same conflict after all the refusals.
    EXPECT_TRUE(resolveImportConflict(frame, *outcome.conflict, {"rename", "Twelve"}));
}

} // namespace
} // namespace quendel
