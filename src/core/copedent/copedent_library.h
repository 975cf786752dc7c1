#pragma once

#include "core/copedent/copedent.h"
#include "core/files/file_kinds.h"
#include "core/frame/app_frame.h"
#include "core/util/json.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quendel {

// The copedent library: what the copedent manager's buttons and the copedent editor do with the
// frame's copedents. Outcomes the user sees are toasts through the frame; questions to the user
// (overwrite, delete, import conflicts) are answered by the caller and handed back.

// --- the editor ---

// Opens the editor on a copy of the copedent, or on a new copedent; the current selection is
// kept so that cancelling can restore it.
void handleCreateNewCopedent(AppFrame& frame, const std::optional<Copedent>& copedent);
// "Edit Copedent": the editor on the selected copedent (also a default one).
void handleEditCurrentCopedent(AppFrame& frame);
// Leaves the editor without saving.
void handleCancelCopedentCreation(AppFrame& frame);

struct SaveOutcome {
    bool saved = false;
    // Set when a custom copedent of the same name exists: the caller asks whether to overwrite it
    // (executeCopedentOverwrite) and otherwise leaves the editor open.
    std::optional<std::string> existingId;
};
// Saves the editor's copedent as a new custom copedent, unless a custom one of that name (letter
// case aside) exists. A default's name is refused with a toast: defaults are never overwritten
// and no custom copedent shares their names. A refused write leaves the editor open.
SaveOutcome handleSaveCopedent(AppFrame& frame, const Copedent& copedent);
// Answers false (after the error toast) when the store refused the write.
bool executeCopedentOverwrite(AppFrame& frame, const Copedent& copedent,
                              const std::string& existingId);

// --- deleting ---

bool isCustomCopedent(const Copedent& copedent);
// Answers whether the deletion may be asked for; a default copedent is refused with a toast.
bool handleDeleteCopedent(AppFrame& frame, const Copedent& copedent);
// After the user confirmed.
void confirmDeleteCopedent(AppFrame& frame, const Copedent& copedent);

// --- importing ---

// One side of an import conflict as the conflict dialog shows it.
struct ConflictItem {
    std::string name;
    std::vector<std::pair<std::string, std::string>> details; // shown as "key: value" rows
    std::optional<std::string> fileName;
};

struct ImportConflict {
    ConflictItem existing;
    ConflictItem importing;
    Copedent imported; // checked and normalised, ready to store
};

struct ImportOutcome {
    bool refused = false;                   // a toast told why
    std::optional<Copedent> imported;       // stored: show the import summary
    std::optional<ImportConflict> conflict; // a copedent of that name exists: ask the user
};

// Checks a parsed `.cop` object and stores it under a new custom id, or reports the conflict
// with a copedent of the same name. `chosenFileName` names the file in the conflict dialog when
// the object does not name itself.
ImportOutcome handleImportCopedent(AppFrame& frame, const Json& object,
                                   const std::string& chosenFileName = "");

// Why a name typed for "Rename and import as" cannot be used (empty, too long, taken by another
// copedent letter case aside), or nothing when it can.
std::optional<std::string> renameRefusal(const AppFrame& frame, const std::string& newName);

struct ConflictChoice {
    std::string action;  // 'skip', 'replace' or 'rename'
    std::string newName; // for 'rename'
};
// Carries out the user's answer; answers the stored copedent when the summary should show.
std::optional<Copedent> resolveImportConflict(AppFrame& frame, const ImportConflict& conflict,
                                              const ConflictChoice& choice);

// --- exporting ---

struct CopedentExport {
    std::string fileName; // e.g. "My_E9.cop"
    std::string text;     // the `.cop` content
};
// The defaults of the export dialog: the copedent's name ("My Copedent" without one) and its
// metadata texts.
ExportMetadata copedentExportDefaults(const Copedent& copedent);
// The file for a copedent with the dialog's texts merged into its metadata. The copedent keeps
// its own name; the dialog's name only names the file.
CopedentExport prepareCopedentExport(const Copedent& copedent, const ExportMetadata& metadata);

// The `.cop` file name of a name: letters, digits, blanks and '-' kept, blanks joined by '_'.
std::string copedentFileName(const std::string& name);

// A `custom-` id made of the current time that no copedent of the frame has yet.
std::string newCustomCopedentId(const AppFrame& frame);

// Empties the search cache of a copedent whose content changed under the same id.
void clearSearchCacheForCopedent(const std::string& copedentId);

// Toast texts.
inline constexpr const char* kDefaultCannotBeDeleted = "Default copedents cannot be deleted.";
inline constexpr const char* kNoCopedentToExport = "No copedent selected to export.";
inline constexpr const char* kExportCanceled = "Export was canceled.";
inline constexpr const char* kExportFailed = "Error exporting copedent";
inline constexpr const char* kImportCancelled = "Import cancelled";
inline constexpr const char* kCannotReplaceDefault = "Cannot replace default copedent";

std::string copedentSavedMessage(const std::string& name);
std::string copedentOverwrittenMessage(const std::string& name);
std::string copedentDeletedMessage(const std::string& name);
std::string copedentExportedMessage(const std::string& name);
std::string copedentNotSavedMessage(const std::string& name, const std::string& reason);
std::string copedentNotDeletedMessage(const std::string& name, const std::string& reason);
std::string copedentNameTakenMessage(const std::string& name);
std::string defaultCopedentNameMessage(const std::string& name);

} // namespace quendel
