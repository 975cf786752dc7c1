/*
 * Carries out the copedent manager's and editor's operations on the AppFrame: opening, cancelling
 * and closing the editor, saving new copedents or overwriting custom ones, deleting, importing
 * with name conflicts, and preparing export files. Each write builds a changed copy of
 * frame.customCopedents and hands it to the frame's store. A failed store is reported with an
 * error toast and ends the operation before any selection or closing happens. Names are compared
 * trimmed and without letter case, and a custom copedent of a name is found before a default.
 * Opening the editor records the selection that cancelling restores and closeEditor clears.
 */
#include "core/copedent/copedent_library.h"

#include "core/copedent/cop_file.h"
#include "core/copedent/copedent_editor.h"
#include "core/copedent/copedent_rules.h"
#include "core/copedent/default_copedents.h"
#include "core/engine/chord_cache.h"
#include "core/theory/notes.h"
#include "core/util/clock.h"
#include "core/util/log.h"
#include "core/util/text.h"

#include <algorithm>

namespace quendel {
namespace {

// Clears both editor fields and returns to the main view; saving, overwriting and cancelling all
// end here.
void closeEditor(AppFrame& frame) {
    frame.previousSelectedCopedent.reset();
    frame.copedentBeingEdited.reset();
    frame.setAppView("main");
}

// Stores the list and, once it is stored, selects the copedent. A refused write changes nothing
// and says why.
bool storeAndSelect(AppFrame& frame, std::vector<Copedent> customs, const Copedent& selected) {
    // The copedent is selected only after the store accepted the list, so a refused write never
    // selects a copedent that was not stored.
    if (const StoreResult written = frame.setCustomCopedents(std::move(customs));
        !written.success) {
        frame.toast(copedentNotSavedMessage(selected.name, written.error), "error");
        return false;
    }
    frame.selectCopedent(selected);
    return true;
}

// Copedent names are unique without regard to letter case.
bool sameName(const std::string& a, const std::string& b) {
    // For example, " My E9 " and "my e9" are the same name.
    return toLowerAscii(trimText(a)) == toLowerAscii(trimText(b));
}

const Copedent* findByName(const std::vector<Copedent>& list, const std::string& name) {
    for (const auto& c : list)
        if (sameName(c.name, name)) return &c;
    return nullptr;
}

// An import conflicts first with the user's own copedent of that name, which it may replace,
// and only then with a default.
const Copedent* findConflict(const AppFrame& frame, const std::string& name) {
    // Custom copedents are searched first, so a name held by both a custom copedent and a default
    // resolves to the custom one, which can be replaced.
    if (const Copedent* own = findByName(frame.customCopedents, name)) return own;
    return findByName(DEFAULT_COPEDENTS(), name);
}

// The "Pedals/Levers" row sums pedals, knee levers and mechanisms; 3 pedals, 4 levers and 1
// mechanism show "8".
ConflictItem conflictItem(const Copedent& c) {
    ConflictItem item;
    item.name = c.name;
    item.details = {{"Strings", std::to_string(c.strings.size())},
                    {"Pedals/Levers",
                     std::to_string(c.pedals.size() + c.kneeLevers.size() + c.mechanisms.size())}};
    return item;
}

// The returned copedent carries its fresh id; nothing is returned when the store refused.
std::optional<Copedent> appendAsNew(AppFrame& frame, Copedent copedent) {
    copedent.id = newCustomCopedentId(frame);
    std::vector<Copedent> customs = frame.customCopedents;
    customs.push_back(copedent);
    if (!storeAndSelect(frame, std::move(customs), copedent)) return std::nullopt;
    return copedent;
}

// Replaces the custom copedent with this id in place and selects it.
// The id is a copy: the list it may come from is replaced on the way.
std::optional<Copedent> replaceInPlace(AppFrame& frame, Copedent copedent,
                                       const std::string existingId) {
    // Each entry with this id takes the new content at its old position.
    copedent.id = existingId;
    std::vector<Copedent> customs = frame.customCopedents;
    for (auto& c : customs)
        if (c.id == existingId) c = copedent;
    if (!storeAndSelect(frame, std::move(customs), copedent)) return std::nullopt;
    // The cache is cleared only after a successful store, because the same id now stands for
    // different content.
    clearSearchCacheForCopedent(existingId);
    return copedent;
}

} // namespace

std::string copedentSavedMessage(const std::string& name) {
    return "Copedent \"" + name + "\" saved!";
}
std::string copedentOverwrittenMessage(const std::string& name) {
    return "Copedent \"" + name + "\" overwritten successfully!";
}
std::string copedentDeletedMessage(const std::string& name) {
    return "Copedent \"" + name + "\" has been deleted.";
}
std::string copedentExportedMessage(const std::string& name) {
    return "Copedent \"" + name + "\" exported successfully!";
}
std::string copedentNotSavedMessage(const std::string& name, const std::string& reason) {
    return "Could not save copedent \"" + name + "\": " + reason + ".";
}
std::string copedentNotDeletedMessage(const std::string& name, const std::string& reason) {
    return "Could not delete copedent \"" + name + "\": " + reason + ".";
}
std::string copedentNameTakenMessage(const std::string& name) {
    return "A copedent named \"" + name + "\" already exists. Choose another name.";
}
std::string defaultCopedentNameMessage(const std::string& name) {
    return "\"" + name + "\" is the name of a default copedent. Choose another name.";
}

std::string newCustomCopedentId(const AppFrame& frame) {
    const auto all = frame.allCopedents();
    // Two copedents stored within one millisecond must not share an id.
    for (std::int64_t millis = nowMillis();; ++millis) {
        std::string id = "custom-" + std::to_string(millis);
        if (std::none_of(all.begin(), all.end(), [&](const Copedent& c) { return c.id == id; }))
            return id;
    }
}

void clearSearchCacheForCopedent(const std::string& copedentId) {
    const std::size_t removed = clearChordCacheForCopedent(copedentId);
    // The log line is written only when something was removed.
    if (removed > 0)
        logMessage("CopedentLibrary: Cleared " + std::to_string(removed) + " cached searches of " +
                   copedentId);
}

// --- the editor ---

void handleCreateNewCopedent(AppFrame& frame, const std::optional<Copedent>& copedent) {
    // The previous selection is kept before the editor opens; a copedent of nullopt opens the
    // editor on a new copedent.
    frame.previousSelectedCopedent = frame.selectedCopedent;
    frame.copedentBeingEdited = copedent;
    frame.setAppView("copedentEditor");
}

void handleEditCurrentCopedent(AppFrame& frame) {
    handleCreateNewCopedent(frame, frame.selectedCopedent);
}

void handleCancelCopedentCreation(AppFrame& frame) {
    // The selection is restored before closeEditor, because closeEditor resets
    // previousSelectedCopedent.
    if (frame.previousSelectedCopedent) frame.showCopedent(*frame.previousSelectedCopedent);
    closeEditor(frame);
}

SaveOutcome handleSaveCopedent(AppFrame& frame, const Copedent& copedent) {
    // A custom copedent of the same name is not written and gets no toast: its id goes back so the
    // caller can ask about overwriting.
    if (const Copedent* existing = findByName(frame.customCopedents, copedent.name))
        return {false, existing->id};
    if (const Copedent* builtIn = findByName(DEFAULT_COPEDENTS(), copedent.name)) {
        // The toast quotes the default's own spelling of the name, not the typed one.
        frame.toast(defaultCopedentNameMessage(builtIn->name), "error");
        return {false, std::nullopt};
    }
    const auto saved = appendAsNew(frame, copedent);
    if (!saved) return {false, std::nullopt}; // the editor stays open with the work
    frame.toast(copedentSavedMessage(saved->name), "success");
    closeEditor(frame);
    return {true, std::nullopt};
}

bool executeCopedentOverwrite(AppFrame& frame, const Copedent& copedent,
                              const std::string& existingId) {
    // On a refused write, storeAndSelect has already shown the error toast and the editor stays
    // open.
    if (!replaceInPlace(frame, copedent, existingId)) return false;
    frame.toast(copedentOverwrittenMessage(copedent.name), "success");
    closeEditor(frame);
    return true;
}

// --- deleting ---

bool isCustomCopedent(const Copedent& copedent) {
    return copedent.isCustom();
}

bool handleDeleteCopedent(AppFrame& frame, const Copedent& copedent) {
    // This only decides whether to ask; the removal happens in confirmDeleteCopedent.
    if (!isCustomCopedent(copedent)) {
        frame.toast(kDefaultCannotBeDeleted, "error");
        return false;
    }
    return true;
}

void confirmDeleteCopedent(AppFrame& frame, const Copedent& copedent) {
    // A default is guarded here again, since this can be called without the check above.
    if (!isCustomCopedent(copedent)) return;
    std::vector<Copedent> customs = frame.customCopedents;
    customs.erase(std::remove_if(customs.begin(), customs.end(),
                                 [&](const Copedent& c) { return c.id == copedent.id; }),
                  customs.end());
    // The selection is read before the store is called; after a successful store, a deleted
    // selection falls back to the first default copedent.
    const bool wasSelected = frame.selectedCopedent.id == copedent.id;
    if (const StoreResult written = frame.setCustomCopedents(std::move(customs));
        !written.success) {
        frame.toast(copedentNotDeletedMessage(copedent.name, written.error), "error");
        return;
    }
    if (wasSelected) {
        frame.forgetSelection();
        frame.showCopedent(DEFAULT_COPEDENTS().front());
    }
    frame.toast(copedentDeletedMessage(copedent.name), "info");
}

// --- importing ---

ImportOutcome handleImportCopedent(AppFrame& frame, const Json& object,
                                   const std::string& chosenFileName) {
    ImportOutcome out;
    // The check both validates the object and supplies the normalised copedent; on failure its
    // message is the toast.
    CopFileCheck check = checkCopedentFile(object);
    if (!check.ok) {
        frame.toast(check.message, "error");
        out.refused = true;
        return out;
    }
    Copedent imported = std::move(*check.copedent);
    // On a name conflict nothing is stored; the dialog's answer comes back through
    // resolveImportConflict.
    if (const Copedent* existing = findConflict(frame, imported.name)) {
        ImportConflict conflict;
        conflict.existing = conflictItem(*existing);
        conflict.importing = conflictItem(imported);
        auto named = object.find("fileName");
        // The file name shown comes from the object's own string "fileName" first, then the chosen
        // file name, then "Unknown file".
        conflict.importing.fileName = named != object.end() && named->is_string()
                                          ? named->get<std::string>()
                                      : !chosenFileName.empty() ? chosenFileName
                                                                : "Unknown file";
        conflict.imported = std::move(imported);
        out.conflict = std::move(conflict);
        return out;
    }
    out.imported = appendAsNew(frame, std::move(imported));
    // A refused store counts as refused; storeAndSelect has already shown the toast.
    out.refused = !out.imported;
    return out;
}

std::optional<std::string> renameRefusal(const AppFrame& frame, const std::string& newName) {
    Copedent named;
    // Only the name of this record is used; it is trimmed before every check.
    named.name = trimText(newName);
    if (named.name.empty()) return std::string(kEditorEmptyCopedentName);
    if (characterCount(named.name) > kMaxCopedentNameLength)
        return "Copedent name must be " + std::to_string(kMaxCopedentNameLength) +
               " characters or less.";
    if (hasLineBreak(named.name)) return std::string("Copedent name must be one line.");
    // The message depends on the holder: a custom copedent gets "already exists", a default gets
    // the default-name text.
    if (const Copedent* taken = findConflict(frame, named.name))
        return taken->isCustom() ? copedentNameTakenMessage(taken->name)
                                 : defaultCopedentNameMessage(taken->name);
    return std::nullopt;
}

std::optional<Copedent> resolveImportConflict(AppFrame& frame, const ImportConflict& conflict,
                                              const ConflictChoice& choice) {
    // The existing copedent is looked up by name again when the answer arrives; if none of that
    // name remains, the import is stored as new.
    if (choice.action == "replace") {
        const Copedent* existing = findConflict(frame, conflict.existing.name);
        if (!existing) return appendAsNew(frame, conflict.imported);
        if (!isCustomCopedent(*existing)) {
            frame.toast(kCannotReplaceDefault, "error");
            return std::nullopt;
        }
        return replaceInPlace(frame, conflict.imported, existing->id);
    }
    if (choice.action == "rename") {
        if (auto refused = renameRefusal(frame, choice.newName)) {
            frame.toast(*refused, "error");
            return std::nullopt;
        }
        Copedent renamed = conflict.imported;
        // The stored name is trimmed, just as renameRefusal checked it.
        renamed.name = trimText(choice.newName);
        return appendAsNew(frame, std::move(renamed));
    }
    // Any other action, "skip" included, cancels with an info toast.
    frame.toast(kImportCancelled, "info");
    return std::nullopt;
}

// --- exporting ---

ExportMetadata copedentExportDefaults(const Copedent& copedent) {
    ExportMetadata m;
    m.name = copedent.name.empty() ? "My Copedent" : copedent.name;
    m.description = copedent.metadata.description;
    m.author = copedent.metadata.author;
    m.authorBio = copedent.metadata.authorBio;
    m.socialMedia = copedent.metadata.socialMedia;
    return m;
}

std::string copedentFileName(const std::string& name) {
    return generateFileName("copedent", name);
}

// Description and author come from the dialog as given; authorBio and socialMedia fall back to the
// copedent's own texts when the dialog leaves them unset.
CopedentExport prepareCopedentExport(const Copedent& copedent, const ExportMetadata& metadata) {
    Copedent copy = copedent;
    copy.metadata.description = metadata.description;
    copy.metadata.author = metadata.author;
    copy.metadata.authorBio = metadata.authorBio.value_or(copedent.metadata.authorBio);
    copy.metadata.socialMedia = metadata.socialMedia.value_or(copedent.metadata.socialMedia);
    // lastModified is stamped at export time on the copy only; the library's copedent is not
    // touched.
    copy.metadata.lastModified = isoNow();
    return {copedentFileName(metadata.name), copedentFileText(copy)};
}

} // namespace quendel
