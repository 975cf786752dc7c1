#include "core/copedent/copedent_library.h"

#include "core/copedent/cop_file.h"
#include "core/copedent/default_copedents.h"
#include "core/engine/chord_cache.h"
#include "core/theory/notes.h"
#include "core/util/clock.h"
#include "core/util/log.h"

#include <algorithm>

namespace quendel {
namespace {

void closeEditor(AppFrame& frame) {
    frame.previousSelectedCopedent.reset();
    frame.copedentBeingEdited.reset();
    frame.setAppView("main");
}

// Stores the list with the copedent selected. The id is remembered before the list changes, so
// the frame's restore after the change selects the copedent too.
void storeAndSelect(AppFrame& frame, std::vector<Copedent> customs, const Copedent& selected) {
    frame.rememberSelection(selected.id);
    frame.setCustomCopedents(std::move(customs));
    frame.selectCopedent(selected);
}

const Copedent* findByName(const std::vector<Copedent>& list, const std::string& name) {
    for (const auto& c : list)
        if (c.name == name) return &c;
    return nullptr;
}

ConflictItem conflictItem(const Copedent& c) {
    ConflictItem item;
    item.name = c.name;
    item.details = {{"Strings", std::to_string(c.strings.size())},
                    {"Pedals/Levers",
                     std::to_string(c.pedals.size() + c.kneeLevers.size() + c.mechanisms.size())}};
    return item;
}

Copedent appendAsNew(AppFrame& frame, Copedent copedent) {
    copedent.id = newCustomCopedentId(frame);
    std::vector<Copedent> customs = frame.customCopedents;
    customs.push_back(copedent);
    storeAndSelect(frame, std::move(customs), copedent);
    return copedent;
}

// Replaces the custom copedent with this id in place and selects it.
void replaceInPlace(AppFrame& frame, Copedent copedent, const std::string& existingId) {
    copedent.id = existingId;
    std::vector<Copedent> customs = frame.customCopedents;
    for (auto& c : customs)
        if (c.id == existingId) c = copedent;
    clearSearchCacheForCopedent(existingId);
    storeAndSelect(frame, std::move(customs), copedent);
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
    if (removed > 0)
        logMessage("CopedentLibrary: Cleared " + std::to_string(removed) + " cached searches of " +
                   copedentId);
}

// --- the editor ---

void handleCreateNewCopedent(AppFrame& frame, const std::optional<Copedent>& copedent) {
    frame.previousSelectedCopedent = frame.selectedCopedent;
    frame.copedentBeingEdited = copedent;
    frame.setAppView("copedentEditor");
}

void handleEditCurrentCopedent(AppFrame& frame) {
    handleCreateNewCopedent(frame, frame.selectedCopedent);
}

void handleCancelCopedentCreation(AppFrame& frame) {
    if (frame.previousSelectedCopedent) frame.showCopedent(*frame.previousSelectedCopedent);
    closeEditor(frame);
}

SaveOutcome handleSaveCopedent(AppFrame& frame, const Copedent& copedent) {
    if (const Copedent* existing = findByName(frame.customCopedents, copedent.name))
        return {false, existing->id};
    const Copedent saved = appendAsNew(frame, copedent);
    frame.toast(copedentSavedMessage(saved.name), "success");
    closeEditor(frame);
    return {true, std::nullopt};
}

void executeCopedentOverwrite(AppFrame& frame, const Copedent& copedent,
                              const std::string& existingId) {
    replaceInPlace(frame, copedent, existingId);
    frame.toast(copedentOverwrittenMessage(copedent.name), "success");
    closeEditor(frame);
}

// --- deleting ---

bool isCustomCopedent(const Copedent& copedent) {
    return copedent.isCustom();
}

bool handleDeleteCopedent(AppFrame& frame, const Copedent& copedent) {
    if (!isCustomCopedent(copedent)) {
        frame.toast(kDefaultCannotBeDeleted, "error");
        return false;
    }
    return true;
}

void confirmDeleteCopedent(AppFrame& frame, const Copedent& copedent) {
    if (!isCustomCopedent(copedent)) return;
    std::vector<Copedent> customs = frame.customCopedents;
    customs.erase(std::remove_if(customs.begin(), customs.end(),
                                 [&](const Copedent& c) { return c.id == copedent.id; }),
                  customs.end());
    const bool wasSelected = frame.selectedCopedent.id == copedent.id;
    if (wasSelected) frame.forgetSelection();
    frame.setCustomCopedents(std::move(customs));
    if (wasSelected) frame.showCopedent(DEFAULT_COPEDENTS().front());
    frame.toast(copedentDeletedMessage(copedent.name), "info");
}

// --- importing ---

ImportOutcome handleImportCopedent(AppFrame& frame, const Json& object,
                                   const std::string& chosenFileName) {
    ImportOutcome out;
    CopFileCheck check = checkCopedentFile(object);
    if (!check.ok) {
        frame.toast(check.message, "error");
        out.refused = true;
        return out;
    }
    Copedent imported = std::move(*check.copedent);
    // Every search needs a real open note on every string.
    for (const auto& s : imported.strings) {
        if (!isValidNote(s.openNote)) {
            frame.toast("Import failed: String " + std::to_string(s.id) +
                            " has no valid open note.",
                        "error");
            out.refused = true;
            return out;
        }
    }
    const auto all = frame.allCopedents();
    if (const Copedent* existing = findByName(all, imported.name)) {
        ImportConflict conflict;
        conflict.existing = conflictItem(*existing);
        conflict.importing = conflictItem(imported);
        auto named = object.find("fileName");
        conflict.importing.fileName = named != object.end() && named->is_string()
                                          ? named->get<std::string>()
                                      : !chosenFileName.empty() ? chosenFileName
                                                                : "Unknown file";
        conflict.imported = std::move(imported);
        out.conflict = std::move(conflict);
        return out;
    }
    out.imported = appendAsNew(frame, std::move(imported));
    return out;
}

std::optional<Copedent> resolveImportConflict(AppFrame& frame, const ImportConflict& conflict,
                                              const ConflictChoice& choice) {
    if (choice.action == "replace") {
        const auto all = frame.allCopedents();
        const Copedent* existing = findByName(all, conflict.existing.name);
        if (!existing) return appendAsNew(frame, conflict.imported);
        if (!isCustomCopedent(*existing)) {
            frame.toast(kCannotReplaceDefault, "error");
            return std::nullopt;
        }
        const std::string id = existing->id;
        replaceInPlace(frame, conflict.imported, id);
        Copedent stored = conflict.imported;
        stored.id = id;
        return stored;
    }
    if (choice.action == "rename") {
        const std::string name = trimText(choice.newName);
        if (name.empty()) return std::nullopt;
        Copedent renamed = conflict.imported;
        renamed.name = name;
        return appendAsNew(frame, std::move(renamed));
    }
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

CopedentExport prepareCopedentExport(const Copedent& copedent, const ExportMetadata& metadata) {
    Copedent copy = copedent;
    copy.metadata.description = metadata.description;
    copy.metadata.author = metadata.author;
    copy.metadata.authorBio = metadata.authorBio.value_or(copedent.metadata.authorBio);
    copy.metadata.socialMedia = metadata.socialMedia.value_or(copedent.metadata.socialMedia);
    copy.metadata.lastModified = isoNow();
    return {copedentFileName(metadata.name), copedentFileText(copy)};
}

} // namespace quendel
