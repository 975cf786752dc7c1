#pragma once

#include "core/copedent/copedent.h"
#include "core/frame/mode_states.h"
#include "core/store/key_value_store.h"
#include "core/voiceleader/voice_leader.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quendel {

// A short message for the user: type 'success', 'error' or 'info' (anything else is drawn as info).
using ToastFn = std::function<void(const std::string& message, const std::string& type)>;

inline constexpr std::size_t kMaxPdfChords = 60;
inline constexpr std::size_t kMaxPdfScales = 20;

inline constexpr const char* kCustomCopedentsKey = "customCopedents";
inline constexpr const char* kLastSelectedCopedentKey = "lastSelectedCopedent";

// What changed in the frame, so that views redraw only what they show.
enum class FrameChange {
    SelectedCopedent,
    CustomCopedents,
    Mode,
    View,
    PdfExportList,
    ScaleExportList,
    FinderState,
    DecipherState,
    ScaleFinderState,
    VoiceLeaderState,
    // The favourites in the frame's store were written (by any view or dialog) or read afresh.
    Favorites,
};

// Everything that outlives one mode: the selected copedent and the user's copedents, the four
// mode records, the two PDF export lists. Views read it and change it through these operations.
class AppFrame {
public:
    AppFrame(KeyValueStore& store, ToastFn toast);
    ~AppFrame();
    AppFrame(const AppFrame&) = delete;
    AppFrame& operator=(const AppFrame&) = delete;

    // Reads the user's copedents and restores the last selection.
    void start();

    // --- state (read freely; change through the operations below) ---
    std::string currentAppView = "main"; // 'main' or 'copedentEditor'
    std::string appMode = kModeFinder;
    Copedent selectedCopedent;
    std::vector<Copedent> customCopedents;
    std::vector<Voicing> pdfExportList;
    std::vector<ScaleExportItem> scaleExportList;
    FinderState finderState;
    DecipherState decipherState;
    ScaleFinderState scaleFinderState;
    VoiceLeaderState voiceLeaderState;
    // The Voice Leader's pool stores and arrangement service, for the life of the window.
    VoiceLeader voiceLeader;
    // The copedent editor: the selection to restore when it is cancelled, and the copy it edits
    // (nothing for a new copedent). Kept by the copedent library while the editor is open.
    std::optional<Copedent> previousSelectedCopedent;
    std::optional<Copedent> copedentBeingEdited;

    // Warnings found while starting (stored copedents that could not be read), for the window to
    // show once it is up.
    std::vector<std::string> startNotices;

    // The defaults in their fixed order, then the user's copedents in the order they were added.
    std::vector<Copedent> allCopedents() const;

    // --- operations ---
    void subscribe(std::function<void(FrameChange)> listener);

    // Selects a copy and remembers its id for the next start.
    void selectCopedent(const Copedent& copedent);
    // Writes the user's copedents to the store and, once they are stored, replaces the list and
    // re-runs the restore. A refused write changes nothing and answers the store's reason.
    StoreResult setCustomCopedents(std::vector<Copedent> copedents);
    // Selects a copy without touching the remembered id (restoring a selection, or falling back
    // to a default when the selected copedent goes).
    void showCopedent(const Copedent& copedent);
    void rememberSelection(const std::string& copedentId);
    void forgetSelection();

    // The current mode's view may offer a stop operation (run before the frame switches away
    // from the mode) and a reset operation (run by the Reset button instead of restoring the
    // initial record). A view sets them when it is shown and clears them when it goes.
    void setModeOperations(std::function<void()> stopPlayback, std::function<void()> reset);

    // Switches mode, running the current view's stop operation first.
    void switchMode(const std::string& mode);
    void setAppView(const std::string& view);
    // The Reset button: the view's reset operation, or the mode's initial record.
    void resetCurrentMode();

    // Adds the voicing to the chord PDF list, or removes the entry with the same identity.
    // Answers false when the list is full and nothing changed.
    bool togglePdfSelect(const Voicing& voicing);
    bool isInPdfList(const Voicing& voicing) const;
    bool toggleScaleSelect(const ScaleExportItem& item);
    void setPdfExportList(std::vector<Voicing> list);
    void setScaleExportList(std::vector<ScaleExportItem> list);

    // Hands a chord's scales to the Scale Finder and switches to it.
    void handleFindScales(const std::string& rootNote, const std::vector<std::string>& scales,
                          const std::string& chordName);

    template <class F> void updateFinder(F&& f) {
        f(finderState);
        notify(FrameChange::FinderState);
    }
    template <class F> void updateDecipher(F&& f) {
        f(decipherState);
        notify(FrameChange::DecipherState);
    }
    template <class F> void updateScaleFinder(F&& f) {
        f(scaleFinderState);
        notify(FrameChange::ScaleFinderState);
    }
    template <class F> void updateVoiceLeader(F&& f) {
        f(voiceLeaderState);
        notify(FrameChange::VoiceLeaderState);
    }

    void toast(const std::string& message, const std::string& type = "success") const;
    KeyValueStore& store() { return store_; }

private:
    void notify(FrameChange change);
    void restoreLastSelected();
    StoreResult writeCustomCopedents(const std::vector<Copedent>& copedents);

    KeyValueStore& store_;
    ToastFn toast_;
    // Stored copedent records this program could not read: they are written back unchanged with
    // every change of the list, so nothing the user had is lost.
    Json unreadableCustomRecords_ = Json::array();
    std::function<void()> stopOperation_;
    std::function<void()> resetOperation_;
    std::vector<std::function<void(FrameChange)>> listeners_;
    int favoritesListener_ = 0;
};

// Two chord-list entries are the same entry: on the same copedent, by `id` and chord name when
// they have an id, otherwise by fret, pedals, levers and chord name.
bool samePdfEntry(const Voicing& a, const Voicing& b);

} // namespace quendel
