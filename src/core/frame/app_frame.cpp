/*
 * Holds the window-wide state and routes every change through notify, so subscribed views learn
 * which part changed. start reads the stored custom copedents, keeping unreadable records aside,
 * then restores the remembered selection. Later writes of the copedent list go through
 * writeCustomCopedents, which appends those kept records so they survive. The selection can change
 * with or without updating the remembered id, and a mode switch runs the current view's stop
 * operation first. The PDF lists are toggled by identity under size caps, and a favourites
 * listener, removed in the destructor, forwards writes to this frame's store.
 */
#include "core/frame/app_frame.h"

#include "core/copedent/default_copedents.h"
#include "core/favorites/favorites_changes.h"
#include "core/store/stored_value.h"
#include "core/util/log.h"
#include "core/voiceleader/voice_leader_operations.h"

#include <algorithm>

namespace quendel {

// Starts on the first default copedent so selectedCopedent holds a copedent before start runs.
AppFrame::AppFrame(KeyValueStore& store, ToastFn toast)
    : selectedCopedent(DEFAULT_COPEDENTS().front()), store_(store), toast_(std::move(toast)) {
    // Favourites are written by free operations on the store: the frame passes on those that
    // reach its own store.
    favoritesListener_ = addFavoritesChangeListener([this](const KeyValueStore& written) {
        // Compared by address: writes to any other store object are ignored.
        if (&written == &store_) notify(FrameChange::Favorites);
    });
}

AppFrame::~AppFrame() {
    // Removing the listener here keeps it from calling into a destroyed frame through the captured
    // this.
    removeFavoritesChangeListener(favoritesListener_);
}

void AppFrame::start() {
    // start may run again, so every list it fills is cleared first.
    customCopedents.clear();
    unreadableCustomRecords_ = Json::array();
    startNotices.clear();
    const StoredJson stored = readStoredJson(store_, kCustomCopedentsKey, StoredShape::List);
    // A stored value that is not a list yields no copedents and a start notice; nothing is written
    // back here.
    if (stored.unreadable) {
        logMessage("App: Failed to load custom copedents: the stored value is not a list");
        startNotices.push_back("The saved custom copedents could not be read. They are left as "
                               "they are and will be kept aside before anything is saved.");
    } else if (stored.value) {
        for (const auto& entry : *stored.value) {
            std::string error;
            // Each entry is parsed on its own, so one bad record does not drop the rest.
            if (auto c = copedentFromJson(entry, &error)) {
                customCopedents.push_back(std::move(*c));
            } else {
                logMessage("App: Kept a stored custom copedent that cannot be read: " + error);
                // The raw JSON is kept so writeCustomCopedents can append it to every later write
                // of the list.
                unreadableCustomRecords_.push_back(entry);
            }
        }
        // Two unreadable records give "2 saved copedents could not be read. They are kept
        // unchanged in the store but not listed."
        if (const std::size_t kept = unreadableCustomRecords_.size(); kept > 0)
            startNotices.push_back((kept == 1 ? std::string("1 saved copedent")
                                              : std::to_string(kept) + " saved copedents") +
                                   " could not be read. " + (kept == 1 ? "It is" : "They are") +
                                   " kept unchanged in the store but not listed.");
    }
    // Reset before restoring, so a remembered id that is no longer listed leaves the first default
    // selected.
    selectedCopedent = DEFAULT_COPEDENTS().front();
    restoreLastSelected();
    // All three parts are announced because the whole stored state may have changed.
    notify(FrameChange::CustomCopedents);
    notify(FrameChange::SelectedCopedent);
    // The store may have been replaced as a whole (a restore): the favourites with it.
    notify(FrameChange::Favorites);
}

std::vector<Copedent> AppFrame::allCopedents() const {
    // Defaults come first, so a custom copedent sharing a default's id is never reached by the
    // first-match search in restoreLastSelected.
    std::vector<Copedent> all = DEFAULT_COPEDENTS();
    all.insert(all.end(), customCopedents.begin(), customCopedents.end());
    return all;
}

void AppFrame::subscribe(std::function<void(FrameChange)> listener) {
    listeners_.push_back(std::move(listener));
}

// Listeners run synchronously, in subscription order.
void AppFrame::notify(FrameChange change) {
    for (const auto& l : listeners_)
        l(change);
}

void AppFrame::toast(const std::string& message, const std::string& type) const {
    // Without a toast callback the message is dropped.
    if (toast_) toast_(message, type);
}

void AppFrame::restoreLastSelected() {
    auto id = store_.get(kLastSelectedCopedentKey);
    // A missing or empty id leaves the current selection as it is.
    if (!id || id->empty()) return;
    for (const auto& c : allCopedents()) {
        if (c.id == *id) {
            // Takes a copy from the combined list; the remembered id is not rewritten.
            selectedCopedent = c;
            logMessage("✅ Restored last selected copedent: " + c.name);
            return;
        }
    }
    logMessage("Last selected copedent " + *id + " no longer exists, using default");
    // A stale id is removed so the next start does not look for it again; the current selection
    // stays.
    if (auto r = store_.remove(kLastSelectedCopedentKey); !r.success)
        logMessage("Failed to clear last selected copedent: " + r.error);
}

void AppFrame::rememberSelection(const std::string& copedentId) {
    if (auto r = store_.set(kLastSelectedCopedentKey, copedentId); !r.success)
        logMessage("Failed to save last selected copedent: " + r.error);
}

void AppFrame::forgetSelection() {
    if (auto r = store_.remove(kLastSelectedCopedentKey); !r.success)
        logMessage("Failed to clear last selected copedent: " + r.error);
}

void AppFrame::selectCopedent(const Copedent& copedent) {
    selectedCopedent = copedent;
    // Unlike showCopedent, this writes the id to the store; a failed write is only logged and the
    // selection still changes.
    rememberSelection(copedent.id);
    notify(FrameChange::SelectedCopedent);
}

void AppFrame::showCopedent(const Copedent& copedent) {
    selectedCopedent = copedent;
    notify(FrameChange::SelectedCopedent);
}

StoreResult AppFrame::writeCustomCopedents(const std::vector<Copedent>& copedents) {
    Json list = Json::array();
    // Parsed copedents are serialised first, then the unreadable raw records, so nothing start
    // could not parse is dropped from the stored list.
    for (const auto& c : copedents)
        list.push_back(toJson(c));
    for (const auto& record : unreadableCustomRecords_)
        list.push_back(record);
    // A stored list that could not be read is kept aside, never written over unseen.
    const GuardedWrite write =
        writeStoredJson(store_, kCustomCopedentsKey, StoredShape::List, list, "custom copedents");
    // A guard warning reaches the user even when the write itself succeeds.
    if (write.warning) toast(*write.warning, "warning");
    if (!write.result.success)
        logMessage("App: Failed to save custom copedents: " + write.result.error);
    return write.result;
}

StoreResult AppFrame::setCustomCopedents(std::vector<Copedent> copedents) {
    // The in-memory list changes only after the store accepted it, keeping memory and store in
    // step.
    if (StoreResult written = writeCustomCopedents(copedents); !written.success) return written;
    customCopedents = std::move(copedents);
    const std::string before = selectedCopedent.id;
    // Re-resolving the remembered id picks up the new copy of the selected copedent; if the id is
    // no longer listed, the key is cleared and the selection is left unchanged.
    restoreLastSelected();
    notify(FrameChange::CustomCopedents);
    // A new copy with the same id sends only CustomCopedents, not SelectedCopedent.
    if (selectedCopedent.id != before) notify(FrameChange::SelectedCopedent);
    return {};
}

void AppFrame::setModeOperations(std::function<void()> stopPlayback, std::function<void()> reset) {
    stopOperation_ = std::move(stopPlayback);
    resetOperation_ = std::move(reset);
}

void AppFrame::switchMode(const std::string& mode) {
    // Switching to the current mode does nothing, so the stop operation is not run.
    if (mode == appMode) return;
    // Stop runs before appMode changes, while the old view is still current.
    if (stopOperation_) stopOperation_();
    appMode = mode;
    notify(FrameChange::Mode);
}

void AppFrame::setAppView(const std::string& view) {
    if (view == currentAppView) return;
    currentAppView = view;
    notify(FrameChange::View);
}

void AppFrame::resetCurrentMode() {
    // A view's reset operation replaces the built-in reset entirely.
    if (resetOperation_) {
        resetOperation_();
        return;
    }
    // Otherwise the current mode's record is replaced by its default, except the Voice Leader,
    // whose measure grid is reset through the voiceLeader service; an unknown mode does nothing.
    if (appMode == kModeFinder)
        updateFinder([](FinderState& s) { s = FinderState{}; });
    else if (appMode == kModeDecipher)
        updateDecipher([](DecipherState& s) { s = DecipherState{}; });
    else if (appMode == kModeScaleFinder)
        updateScaleFinder([](ScaleFinderState& s) { s = ScaleFinderState{}; });
    else if (appMode == kModeVoiceLeader)
        updateVoiceLeader([this](VoiceLeaderState& s) { resetMeasureGrid(s, voiceLeader); });
}

namespace {

std::string copedentIdOf(const Voicing& v) {
    // A voicing without a copedent gets an empty id, so two such voicings pass the copedent check.
    return v.selectedCopedent ? v.selectedCopedent->id : std::string();
}

} // namespace

bool samePdfEntry(const Voicing& a, const Voicing& b) {
    // The same place on another copedent is another chord.
    if (copedentIdOf(a) != copedentIdOf(b)) return false;
    // A result id names fret, controls and position only, so two chords' results at the same
    // place share it: the chord name tells them apart.
    if (a.id || b.id) return a.id == b.id && a.chordName == b.chordName;
    // Without an id on either side, fret, pedal combo, lever combo and chord name must all match;
    // mechanisms are not compared.
    return a.fret == b.fret && a.pedalCombo == b.pedalCombo && a.leverCombo == b.leverCombo &&
           a.chordName == b.chordName;
}

bool AppFrame::isInPdfList(const Voicing& voicing) const {
    return std::any_of(pdfExportList.begin(), pdfExportList.end(),
                       [&](const Voicing& v) { return samePdfEntry(v, voicing); });
}

bool AppFrame::togglePdfSelect(const Voicing& voicing) {
    auto it = std::find_if(pdfExportList.begin(), pdfExportList.end(),
                           [&](const Voicing& v) { return samePdfEntry(v, voicing); });
    // An existing entry is removed even when the list is full, so toggling off always works.
    if (it != pdfExportList.end()) {
        pdfExportList.erase(it);
    } else if (pdfExportList.size() >= kMaxPdfChords) {
        toast("Maximum of 60 chords can be selected for PDF export.", "error");
        return false;
    } else {
        pdfExportList.push_back(voicing);
    }
    notify(FrameChange::PdfExportList);
    return true;
}

bool AppFrame::toggleScaleSelect(const ScaleExportItem& item) {
    auto it = std::find_if(scaleExportList.begin(), scaleExportList.end(),
                           [&](const ScaleExportItem& s) { return s.id == item.id; });
    if (it != scaleExportList.end()) {
        scaleExportList.erase(it);
    } else if (scaleExportList.size() >= kMaxPdfScales) {
        toast("Maximum of 20 scales can be selected for PDF export.", "error");
        return false;
    } else {
        scaleExportList.push_back(item);
    }
    notify(FrameChange::ScaleExportList);
    return true;
}

void AppFrame::setPdfExportList(std::vector<Voicing> list) {
    pdfExportList = std::move(list);
    notify(FrameChange::PdfExportList);
}

void AppFrame::setScaleExportList(std::vector<ScaleExportItem> list) {
    scaleExportList = std::move(list);
    notify(FrameChange::ScaleExportList);
}

void AppFrame::handleFindScales(const std::string& rootNote, const std::vector<std::string>& scales,
                                const std::string& chordName) {
    updateScaleFinder([&](ScaleFinderState& s) {
        s.selectedRoot = rootNote;
        // With no scales, Ionian is preselected and filteredScales is set to an empty list rather
        // than left unset.
        s.selectedScale = scales.empty() ? "Ionian" : scales.front();
        s.filteredScales = scales;
        s.contextChord = chordName;
    });
    // The Scale Finder record is filled before the switch, so it is in place when the Mode change
    // arrives.
    switchMode(kModeScaleFinder);
}

} // namespace quendel
