#pragma once

#include "core/copedent/copedent.h"
#include "core/copedent/copedent_rules.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendel {

inline constexpr std::size_t kMinEditorStrings = kMinCopedentStrings;
inline constexpr std::size_t kMaxEditorStrings = kMaxCopedentStrings;
inline constexpr std::size_t kMinEditorPedals = kMinCopedentPedals;
inline constexpr std::size_t kMaxEditorPedals = kMaxCopedentPedals;
inline constexpr std::size_t kMaxEditorMechanisms = kMaxCopedentMechanisms;
// The largest change the editor accepts, up or down: eight octaves.
inline constexpr int kMaxEditorChange = kMaxCopedentChange;

// What an editor operation answers: done, or refused with the error toast to show. A refused
// operation leaves the editor unchanged.
struct EditorResult {
    bool ok = true;
    std::string message;

    static EditorResult done() { return {}; }
    static EditorResult refused(std::string text) { return {false, std::move(text)}; }
};

enum class ControlKind { Pedal, Lever, Mechanism };

// The state of the four-page copedent editor and everything the pages do with it. Page 1 holds
// the name, strings, pedals and knee levers; page 2 the splits; page 3 the mechanisms; page 4
// which controls each mechanism may be combined with. The pages are views on this record.
class CopedentEditor {
public:
    // An editor on a copy of the copedent, or on a new copedent when none is given.
    explicit CopedentEditor(const std::optional<Copedent>& copedentToEdit = std::nullopt);

    int currentPage = 1;
    std::string copedentName;
    std::string description;
    std::string author;
    std::string authorBio;
    std::string socialMedia;
    std::vector<StringRecord> strings;
    std::vector<Control> pedals;
    std::vector<Control> kneeLevers; // the twelve slots, in their fixed order
    std::vector<Split> detectedSplits;
    std::vector<Control> mechanisms;
    MechanismCombinations mechanismCombinations;

    bool isNewCopedent() const { return !original_.has_value(); }
    const std::optional<Copedent>& original() const { return original_; }

    const StringRecord* findString(int stringId) const;
    const Control* findControl(ControlKind kind, const std::string& controlId) const;
    // The active knee levers in slot order: the lever columns of page 1.
    std::vector<const Control*> activeLevers() const;

    // --- strings and open notes ---
    EditorResult addString();
    EditorResult removeString();
    // Stores the typed text cleaned up (symbols to ASCII, only note characters, first letter
    // upper-cased), even when it is not a note yet.
    void typeOpenNote(int stringId, std::string_view typed);
    // Leaving the field: a valid note takes its sharp spelling; anything else stays as typed.
    void leaveOpenNote(int stringId);
    // The semitone buttons; they act only on a valid note.
    void shiftOpenNote(int stringId, int semitones);
    bool hasValidOpenNote(int stringId) const;
    // The first string whose open note is not a valid note, if any.
    std::optional<int> firstStringWithInvalidOpenNote() const;

    // --- controls ---
    EditorResult addPedal();
    EditorResult removePedal();
    EditorResult addMechanism();
    EditorResult removeMechanism();
    void setLeverActive(const std::string& leverId, bool active);
    // A change cell: the text read as a whole number; 0 or no number removes the entry.
    void setChangeText(ControlKind kind, const std::string& controlId, int stringId,
                       std::string_view text);
    void setChange(ControlKind kind, const std::string& controlId, int stringId, int semitones);
    // Trims the name; an empty name is refused. Ids never change.
    EditorResult renameControl(ControlKind kind, const std::string& controlId,
                               std::string_view name);
    // The string's open note moved by the change, or nothing when it cannot be computed.
    std::optional<std::string> resultingNote(int stringId, int semitones) const;

    // --- pages ---
    // Page 1 to 2: checks the strings and pedals, detects the splits and merges the decisions.
    EditorResult acceptAndNext();
    // Page 4 to 2: detects and merges without the checks of page 1.
    void finishAndReturnToSplits();
    // The header's left button on pages 2 to 4 and the way from page 2 to page 3 and 3 to 4.
    void back();
    void goToMechanisms();   // page 2 to 3
    void goToCombinations(); // page 3 to 4
    // Detects the splits of the current controls. A split already known by its string and its
    // two control ids keeps its decision and change; a new one is undecided with the summed
    // change; splits no longer detected are dropped.
    void redetectSplits();

    // --- splits ---
    void setSplitDecision(std::size_t index, const std::string& state);
    // No number stores 0.
    void setSplitChangeText(std::size_t index, std::string_view text);
    void includeAll();
    void excludeAll();
    bool hasUndecidedSplits() const;

    // --- mechanism combinations ---
    bool isCombinationAllowed(const std::string& mechanismId, const std::string& controlId) const;
    // Mechanism pairs stay symmetric; pedal and lever cells change only the mechanism's list.
    void toggleCombination(const std::string& mechanismId, const std::string& controlId);
    void toggleAllPedals(const std::string& mechanismId);
    void toggleAllLevers(const std::string& mechanismId);

    // --- saving ---
    struct SaveAttempt {
        EditorResult result;
        std::optional<Copedent> copedent; // the finished record when accepted
    };
    // "Accept and Save Copedent": refused while a split is undecided or an open note is not a
    // note; otherwise the finished copedent record for the library.
    SaveAttempt acceptAndSave() const;

    // --- leaving ---
    // Whether anything a save would write differs from the copedent the editor opened on (for a
    // new copedent: from a fresh editor). Moving between the pages changes nothing.
    bool hasUnsavedChanges() const;

private:
    std::vector<Control>* controlsOf(ControlKind kind);
    Control* mutableControl(ControlKind kind, const std::string& controlId);
    StringRecord* mutableString(int stringId);
    std::vector<std::string>* existingCombinations(const std::string& controlId);
    void toggleAll(const std::string& mechanismId, const std::vector<std::string>& ids);

    std::optional<Copedent> original_;
};

// Open-note text as the field keeps it while typing.
std::string cleanTypedOpenNote(std::string_view typed);

// A whole number read from the start of a text the way a number field is read: optional blanks,
// an optional sign, digits; anything after them is ignored. Nothing when there are no digits.
std::optional<int> readWholeNumber(std::string_view text);

// The key that identifies a split across detections: its string and its two control ids.
std::string splitKey(const Split& split);

// Toast texts of the editor.
inline constexpr const char* kEditorMaxStrings = "Maximum of 20 strings reached.";
inline constexpr const char* kEditorMinStrings = "Minimum of 3 strings required.";
inline constexpr const char* kEditorMaxPedals = "Maximum of 15 pedals reached.";
inline constexpr const char* kEditorMinPedals = "Minimum of 1 pedal required.";
inline constexpr const char* kEditorMaxMechanisms = "Maximum of 10 mechanisms reached.";
inline constexpr const char* kEditorNeedPedal = "You must define at least 1 pedal.";
inline constexpr const char* kEditorEmptyName = "Name cannot be empty.";
inline constexpr const char* kEditorUndecidedSplits =
    "You must define all splits as 'Include' or 'Exclude' before saving.";
inline constexpr const char* kEditorEmptyCopedentName = "Copedent name cannot be empty.";

// "String 3 has no valid open note."
std::string invalidOpenNoteMessage(int stringId);

} // namespace quendel
