#pragma once

#include "core/favorites/favorites.h"
#include "core/frame/app_frame.h"
#include "core/voiceleader/grid_navigation.h"
#include "core/voiceleader/grid_operations.h"
#include "core/voiceleader/progression_playback.h"
#include "core/voiceleader/vl_update.h"
#include "core/voiceleader/voice_leader_operations.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QTimer;
class QUndoStack;

namespace quendel::app {

class CopedentManagerPanel;
class DirectionControls;
class FrameModel;
class MeasureGridPanel;
class ProgressionPlaybackDriver;
class ProgressionTablature;
class RadialChordMenu;
class UndoStacks;
class UniversalSelectionMenu;
class VLControlsPanel;
class VLFileActions;

// The Voice Leader mode: the player writes a progression into the measure grid with the chord
// wheel and gets it arranged as tablature, steers the arrangement with the direction controls
// and the chord actions, and plays it in time. The view draws the frame's Voice Leader record
// and hands every action to the core's operations.
class VoiceLeaderView : public QWidget {
    Q_OBJECT
public:
    explicit VoiceLeaderView(FrameModel& model, QWidget* parent = nullptr);
    ~VoiceLeaderView() override;

    // --- the player's actions, as the controls trigger them ---
    void handleSlotClick(Position slot);
    void chooseChord(const ChordInSlot& chord);
    void chooseChordName(const QString& name);
    void eraseChord();
    void copyMeasures(int count, int startMeasureIndex);
    void pasteMeasures(int count, int startMeasureIndex);
    void addMeasure();
    void removeMeasure();
    void clearMeasure(int measureIndex);
    void changeKey(const std::string& key);
    void toggleTimeSignature();
    void setTempo(int tempo);
    void tapTempo();
    void togglePlayback();
    void playFromChord(Position chord);
    void runDirection(const QString& key);
    void changeResultsPerFret(int value);
    void cycleChord(Position chord, int direction);
    void toggleLock(Position chord);
    void toggleString(Position chord, int stringId);
    void openAlternatives(Position chord);
    void openIntervalFilter(Position chord);
    void toggleFavorite(Position chord);
    void cycleCustomization(Position chord);
    void manageCustomizations(Position chord);
    void resetTablature();  // asks first
    void resetEverything(); // asks first
    void exportTablature();
    // Runs a pending recalculation now (the grid's short pause is over).
    void flushPendingCalculation();
    void stopPlayback();
    // Runs a core operation on the Voice Leader record and does what its update asks.
    VLUpdate runOperation(
        const std::function<VLUpdate(VoiceLeaderState&, VoiceLeader&, const Copedent&)>& operation);
    // The "Load and Save" box's files, and files opened from outside.
    VLFileActions* fileActions() const { return fileActions_; }

    // --- the keyboard on the measure grid ---
    // The slot the keyboard acts on: the one last clicked or moved to with the arrow keys.
    std::optional<Position> keyboardSlot() const { return keyboardSlot_; }
    // The arrow keys: moves the keyboard's slot (the first slot when there is none yet).
    void moveKeyboardSlot(GridStep step);
    // Delete: erases the chord in the keyboard's slot.
    void eraseKeyboardSlot();
    // Copy and Paste: the keyboard slot's measure to the clipboard, and the clipboard's
    // measures pasted from the keyboard slot's measure on.
    void copyKeyboardMeasure();
    void pasteAtKeyboardMeasure();
    // The Voice Leader's undo history (it outlives the view).
    QUndoStack* undoStack() const;

    // --- state and widgets, for the owner's tests ---
    bool isPlaying() const;
    bool isCalculating() const { return calculating_; }
    bool hasPendingCalculation() const;
    std::optional<Position> selectedSlot() const { return selectedSlot_; }
    const std::optional<MeasureClipboard>& clipboard() const { return clipboard_; }
    std::optional<int> playingMeasure() const { return playingMeasure_; }
    CopedentManagerPanel* copedentPanel() const { return copedentPanel_; }
    VLControlsPanel* controls() const { return controls_; }
    MeasureGridPanel* gridPanel() const { return grid_; }
    DirectionControls* directionControls() const { return directions_; }
    ProgressionTablature* tablature() const { return tablature_; }
    RadialChordMenu* radialMenu() const { return radial_; }
    UniversalSelectionMenu* chordMenu() const;
    QLabel* tablatureHeading() const { return tablatureHeading_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    VoiceLeaderState& state();
    const Copedent& copedent() const;
    // Shows the update's message (an error is not replaced by a lesser message of the same
    // action), stops playback and starts the pause before a recalculation, as it asks.
    void apply(const VLUpdate& update);
    template <class F> VLUpdate change(F&& operation);
    // A setting that asks nothing more of the view than a redraw.
    template <class F> void edit(F&& setting);
    void recalculate();
    // Undo steps: the record before an action, and the step pushed after it when the action
    // changed the player's work.
    VoiceLeaderState beginStep();
    template <class Command, class... Args>
    void endStep(const VoiceLeaderState& before, Args&&... args);
    // A load or reset replaced the work: the history before it no longer applies.
    void clearHistory();
    QString chordLabel(Position chord) const;
    void refresh();
    void refreshTablature();
    void onFrameChanged(FrameChange change);
    bool confirmCopedentChange(const Copedent& next);
    std::vector<FavoriteChord> copedentFavorites() const;
    bool isFavorite(const Voicing& voicing) const;

    FrameModel& model_;
    AppFrame& frame_;
    VoiceLeader& voiceLeader_;
    ProgressionPlayer player_;
    ProgressionPlaybackDriver* driver_;
    CopedentManagerPanel* copedentPanel_;
    VLControlsPanel* controls_;
    MeasureGridPanel* grid_;
    DirectionControls* directions_;
    QLabel* tablatureHeading_;
    ProgressionTablature* tablature_;
    RadialChordMenu* radial_;
    VLFileActions* fileActions_;
    QPointer<UniversalSelectionMenu> chordMenu_;
    QTimer* recalcTimer_;
    std::optional<Position> selectedSlot_;
    std::optional<Position> keyboardSlot_;
    std::optional<MeasureClipboard> clipboard_;
    UndoStacks& undo_;
    std::string historyCopedentId_;
    bool stepBeganPending_ = false;
    std::optional<int> playingMeasure_;
    TapTempo taps_;
    std::optional<std::pair<Position, int>> soundingNote_;
    bool calculating_ = false;
    bool refreshing_ = false;
};

} // namespace quendel::app
