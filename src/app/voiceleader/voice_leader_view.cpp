/*
 * Runs the Voice Leader page: it builds the copedent panel, controls, measure grid, direction
 * controls and tablature, and routes their signals into edits of the frame's voice leader state.
 * Most edits follow one pattern: beginStep copies the state, change runs a core operation through
 * the frame's update and applies the returned VLUpdate (stop playback, show a toast, schedule a
 * recalculation), and endStep pushes an undo command only when the state differs. Recalculation is
 * debounced on a single-shot timer, and refresh redraws every child from the state. A window-wide
 * event filter makes the space bar start and stop playback.
 */
#include "app/voiceleader/voice_leader_view.h"

#include "app/audio/progression_playback_driver.h"
#include "app/copedent/copedent_manager_panel.h"
#include "app/dialogs/confirmation_modal.h"
#include "app/frame/frame_model.h"
#include "app/selection/universal_selection_menu.h"
#include "app/style/voice_leader_theme.h"
#include "app/undo/undo_stacks.h"
#include "app/undo/voice_leader_commands.h"
#include "app/voiceleader/arrangement_midi_export.h"
#include "app/voiceleader/chord_pool_dialog.h"
#include "app/voiceleader/direction_controls.h"
#include "app/voiceleader/interval_filter_dialog.h"
#include "app/voiceleader/measure_grid_panel.h"
#include "app/voiceleader/progression_tablature.h"
#include "app/voiceleader/radial_chord_menu.h"
#include "app/voiceleader/save_customization_dialog.h"
#include "app/voiceleader/vl_controls_panel.h"
#include "app/voiceleader/vl_file_actions.h"
#include "app/widgets/view_parts.h"

#include "core/audio/sound_service.h"
#include "core/favorites/customization_save.h"
#include "core/favorites/favorites.h"
#include "core/theory/chord_names.h"
#include "core/util/clock.h"
#include "core/visualizer/fretboard_card.h"
#include "core/voiceleader/chord_customizations.h"
#include "core/voiceleader/directional_selection.h"
#include "core/voiceleader/grid_display.h"
#include "core/voiceleader/progression_builder.h"
#include "core/voiceleader/tablature_model.h"
#include "core/voiceleader/voice_leader_snapshot.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace quendel::app {

namespace {

// The message an action shows: its error when it raised one, else its last message.
const VLToast* messageOf(const VLUpdate& update) {
    // No toasts means no message. Otherwise the first toast of type "error" wins over the rest,
    // and when none is an error the last one is used, so a later success message is shown in place
    // of earlier info.
    if (update.toasts.empty()) return nullptr;
    for (const auto& t : update.toasts)
        if (t.type == "error") return &t;
    return &update.toasts.back();
}

// A direction button's name in the undo history.
QString directionName(const QString& key) {
    // Built once on first call. Any key outside this table falls through to the key itself, so a
    // new direction still gets a readable, if raw, history entry.
    static const QMap<QString, QString> names{
        {QStringLiteral("generate-tab"), QStringLiteral("Gen Tab")},
        {QStringLiteral("random"), QStringLiteral("Random")},
        {QStringLiteral("up"), QStringLiteral("Up")},
        {QStringLiteral("down"), QStringLiteral("Down")},
        {QStringLiteral("zigzag-up"), QStringLiteral("Up-Down")},
        {QStringLiteral("zigzag-down"), QStringLiteral("Down-Up")}};
    // QMap::value returns the second argument on a miss, e.g. "sideways" names itself "sideways".
    return names.value(key, key);
}

// A customization's name in the undo history; 0 is the chord as its pool has it.
QString customizationName(const std::vector<Customization>& saved, int id) {
    // A linear search by id. Id 0, and any id not in the list (a customization deleted meanwhile),
    // both come out as "Default".
    for (const auto& c : saved)
        if (c.id == id) return fromStd(c.name);
    return QStringLiteral("Default");
}

// The widgets in which a space is typed text; the space bar filter leaves these alone. Covers line
// edits, rich and plain text edits, and every spin box through their common base class.
bool isTextInput(QWidget* widget) {
    return qobject_cast<QLineEdit*>(widget) || qobject_cast<QTextEdit*>(widget) ||
           qobject_cast<QPlainTextEdit*>(widget) || qobject_cast<QAbstractSpinBox*>(widget);
}

} // namespace

// The reference to the frame, its voice leader and the undo stacks are bound once here; state()
// and copedent() read through frame_ each time, so they always see the frame's current values.
VoiceLeaderView::VoiceLeaderView(FrameModel& model, QWidget* parent)
    : QWidget(parent), model_(model), frame_(model.frame()), voiceLeader_(frame_.voiceLeader),
      player_(soundService()), undo_(UndoStacks::of(model)) {
    setObjectName("voiceLeaderView");
    QVBoxLayout* layout = modePageLayout(this);

    // The panel asks confirmCopedentChange before it switches copedent; returning false keeps the
    // current one.
    copedentPanel_ = new CopedentManagerPanel(model_, this);
    copedentPanel_->setSelectionGuard(
        [this](const Copedent& next) { return confirmCopedentChange(next); });
    layout->addWidget(copedentPanel_);

    controls_ = new VLControlsPanel(this);
    layout->addWidget(controls_);
    grid_ = new MeasureGridPanel(this);
    layout->addWidget(grid_);
    directions_ = new DirectionControls(this);
    layout->addWidget(directions_);
    // The heading is hidden along with the tablature whenever the arrangement is empty, in
    // refreshTablature.
    tablatureHeading_ =
        plainLabel(QStringLiteral("Voice Leading Arrangement"), this, sectionHeadingStyle());
    tablatureHeading_->setObjectName("tablatureHeading");
    layout->addWidget(tablatureHeading_);
    tablature_ = new ProgressionTablature(this);
    layout->addWidget(tablature_);
    layout->addStretch(1);

    // The chord wheel lies over the whole window.
    radial_ = new RadialChordMenu(window());

    // Single-shot debounce: apply and the undo stacks restart it, and QTimer::start on a running
    // timer restarts the countdown, so a burst of edits inside the delay ends in one recalculate.
    recalcTimer_ = new QTimer(this);
    recalcTimer_->setSingleShot(true);
    connect(recalcTimer_, &QTimer::timeout, this, &VoiceLeaderView::recalculate);

    // The driver gets a function returning the state rather than a stored reference, so it always
    // reads the frame's current voice leader state.
    driver_ = new ProgressionPlaybackDriver(
        player_, [this]() -> VoiceLeaderState& { return state(); }, this);
    connect(driver_, &ProgressionPlaybackDriver::playingMeasureChanged, this, [this](int m) {
        // A negative measure means nothing is playing; it is turned into an empty optional so the
        // grid highlights no measure.
        playingMeasure_ = m < 0 ? std::nullopt : std::optional<int>(m);
        grid_->setGrid(state(), playingMeasure_, selectedSlot_);
    });
    connect(driver_, &ProgressionPlaybackDriver::finished, this, [this] {
        // An update that changes nothing; it lets the frame's update run again after playback has
        // ended.
        frame_.updateVoiceLeader([](VoiceLeaderState&) {}); // the start measure may be back
    });

    // Controls.
    connect(controls_, &VLControlsPanel::keyChosen, this,
            [this](const QString& key) { changeKey(key.toStdString()); });
    connect(controls_, &VLControlsPanel::timeSignatureClicked, this,
            &VoiceLeaderView::toggleTimeSignature);
    connect(controls_, &VLControlsPanel::tempoChosen, this, &VoiceLeaderView::setTempo);
    connect(controls_, &VLControlsPanel::tapped, this, &VoiceLeaderView::tapTempo);
    connect(controls_, &VLControlsPanel::clickToggled, this, [this] {
        edit([](VoiceLeaderState& s) { s.metronomeEnabled = !s.metronomeEnabled; });
    });
    connect(controls_, &VLControlsPanel::clickVolumeChosen, this, [this](double volume) {
        edit([volume](VoiceLeaderState& s) { s.clickVolume = volume; });
    });
    connect(controls_, &VLControlsPanel::playClicked, this, &VoiceLeaderView::togglePlayback);
    // Takes this view as well as the model, so the file operations can act through it.
    fileActions_ = new VLFileActions(model_, *this);
    connect(controls_, &VLControlsPanel::fileButtonClicked, this,
            [this](VLControlsPanel::FileButtonId button) {
                using Id = VLControlsPanel::FileButtonId;
                // Each button maps to one file action; the enum is covered case by case, so a new
                // button needs a case here.
                switch (button) {
                case Id::LoadCP:
                    fileActions_->loadProgression();
                    break;
                case Id::SaveCP:
                    fileActions_->saveProgression();
                    break;
                case Id::ExportCP:
                    fileActions_->exportProgression();
                    break;
                case Id::ImportCP:
                    fileActions_->importProgression();
                    break;
                case Id::LoadVL:
                    fileActions_->loadVoiceLeaderFile();
                    break;
                case Id::SaveVL:
                    fileActions_->saveVoiceLeaderFile();
                    break;
                case Id::ExportVL:
                    fileActions_->exportVoiceLeaderFile();
                    break;
                case Id::ImportVL:
                    fileActions_->importVoiceLeaderFile();
                    break;
                }
            });
    connect(controls_, &VLControlsPanel::playFromChosen, this, [this](int measure) {
        edit([measure](VoiceLeaderState& s) {
            // The requested measure is stored first because clampedPlayFromMeasure reads it from
            // the state; the clamped value then overwrites it.
            s.playFromMeasure = measure;
            s.playFromMeasure = clampedPlayFromMeasure(s);
        });
    });

    // Grid.
    connect(grid_, &MeasureGridPanel::slotClicked, this, &VoiceLeaderView::handleSlotClick);
    connect(grid_, &MeasureGridPanel::clearMeasureClicked, this, &VoiceLeaderView::clearMeasure);
    connect(grid_, &MeasureGridPanel::addMeasureClicked, this, &VoiceLeaderView::addMeasure);
    connect(grid_, &MeasureGridPanel::removeMeasureClicked, this, &VoiceLeaderView::removeMeasure);
    connect(grid_, &MeasureGridPanel::displayModeCycled, this, [this] {
        edit([](VoiceLeaderState& s) { s.displayMode = nextDisplayMode(s.displayMode); });
    });
    connect(grid_, &MeasureGridPanel::symbolsToggled, this,
            [this] { edit([](VoiceLeaderState& s) { s.useSymbols = !s.useSymbols; }); });
    connect(grid_, &MeasureGridPanel::fileNameChanged, this, [this](const QString& name) {
        edit([name](VoiceLeaderState& s) { s.loadedFileName = name.toStdString(); });
    });

    // Chord wheel.
    connect(radial_, &RadialChordMenu::chordSelected, this, &VoiceLeaderView::chooseChordName);
    connect(radial_, &RadialChordMenu::eraseRequested, this, &VoiceLeaderView::eraseChord);
    connect(radial_, &RadialChordMenu::copyRequested, this, &VoiceLeaderView::copyMeasures);
    connect(radial_, &RadialChordMenu::pasteRequested, this, &VoiceLeaderView::pasteMeasures);
    // The wheel also closes when it hands over to the full chord menu; in that case the selected
    // slot is kept for that menu. Only when that menu is absent or closed is the selection dropped
    // and the grid redrawn.
    connect(radial_, &RadialChordMenu::closed, this, [this] {
        if (!chordMenu_ || !chordMenu_->isOpen()) {
            selectedSlot_.reset();
            grid_->setGrid(state(), playingMeasure_, selectedSlot_);
            // The arrow keys go on from the slot the wheel was opened on.
            if (isVisible()) grid_->body()->setFocus(Qt::OtherFocusReason);
        }
    });
    connect(radial_, &RadialChordMenu::moreChordsRequested, this, [this] {
        // The wheel is closed first; since the full menu is open or about to be, the closed
        // handler above leaves selectedSlot_ in place.
        radial_->closeMenu();
        // The full menu is created once and reused; chordMenu_ is a guarded pointer, so it becomes
        // null if the menu is deleted and is then built again on the next request.
        if (!chordMenu_) {
            chordMenu_ = new UniversalSelectionMenu(this, SelectionMode::VoiceLeader);
            connect(chordMenu_, &UniversalSelectionMenu::selected, this,
                    [this](const SelectionAnswer& answer) {
                        chooseChord({answer.root, answer.name});
                    });
            connect(chordMenu_, &UniversalSelectionMenu::useSharpsOverrideChanged, this,
                    [this](bool sharps) {
                        edit([sharps](VoiceLeaderState& s) { s.useSharpsOverride = sharps; });
                    });
        }
        // The request carries the key, the whole grid and the sharps override; when a slot is
        // selected it also carries the slot and, if it already holds a chord, that chord's root
        // and type.
        SelectionRequest request;
        request.tonalCenter = state().tonalCenter;
        request.measures = state().measures;
        request.useSharpsOverride = state().useSharpsOverride;
        if (selectedSlot_) {
            request.selectedSlot =
                SlotPosition{selectedSlot_->measureIndex, selectedSlot_->slotIndex};
            if (const ChordInSlot* chord = chordAt(state().measures, *selectedSlot_)) {
                request.selectedRoot = chord->root;
                request.selectedType = chord->type;
            }
        }
        chordMenu_->open(request);
    });

    // Direction controls.
    connect(directions_, &DirectionControls::directionClicked, this,
            &VoiceLeaderView::runDirection);
    connect(directions_, &DirectionControls::fretStartChosen, this, [this](int fret) {
        // Frets are clamped to 0..24, e.g. a requested 30 is stored as 24 and -2 as 0.
        edit([fret](VoiceLeaderState& s) { s.fretStart = std::clamp(fret, 0, 24); });
    });
    connect(directions_, &DirectionControls::favoritesToggled, this, [this] {
        // The history entry records the new useFavorites value, read from the state after the
        // change.
        const VoiceLeaderState before = beginStep();
        change([](VoiceLeaderState& s) { return toggleUseFavorites(s); });
        endStep<UseFavoritesCommand>(before, state().useFavorites);
    });
    connect(directions_, &DirectionControls::resultsPerFretChosen, this,
            &VoiceLeaderView::changeResultsPerFret);
    connect(directions_, &DirectionControls::fretRangeChosen, this, [this](int lo, int hi) {
        edit([lo, hi](VoiceLeaderState& s) {
            // Each end of the range is clamped to 0..24 on its own; their order is not changed
            // here.
            s.fretRange = {std::clamp(lo, 0, 24), std::clamp(hi, 0, 24)};
        });
    });
    connect(directions_, &DirectionControls::jumpChosen, this, [this](int jump) {
        // Jump size is held to 0..11, e.g. 14 becomes 11.
        edit([jump](VoiceLeaderState& s) { s.jumpSize = std::clamp(jump, 0, 11); });
    });

    // Tablature.
    connect(tablature_, &ProgressionTablature::cycleRequested, this, &VoiceLeaderView::cycleChord);
    connect(tablature_, &ProgressionTablature::lockToggled, this, &VoiceLeaderView::toggleLock);
    connect(tablature_, &ProgressionTablature::stringToggled, this, &VoiceLeaderView::toggleString);
    // Toggles one string on every chord of the arrangement as one undo step.
    connect(tablature_, &ProgressionTablature::allStringsToggled, this, [this](int stringId) {
        const VoiceLeaderState before = beginStep();
        change([this, stringId](VoiceLeaderState& s) {
            VLUpdate u = toggleStringOnAllChords(s, voiceLeader_, copedent(), stringId);
            // When any chord changed, every chord's customization choice is set back to 0 (the
            // pool's own voicing), keeping the entries rather than erasing them.
            if (u.changed)
                for (auto& [position, id] : s.selectedCustomizations)
                    id = 0;
            return u;
        });
        endStep<ToggleStringOnAllChordsCommand>(before, stringId);
    });
    connect(tablature_, &ProgressionTablature::maskToggled, this, [this](int stringId) {
        // Masking is an edit without a VLUpdate, so no toast or recalculation follows; the command
        // records whether the string is masked after the toggle.
        const VoiceLeaderState before = beginStep();
        edit([stringId](VoiceLeaderState& s) { toggleStringMask(s, stringId); });
        const auto& masked = state().maskedStrings;
        endStep<MaskStringCommand>(
            before, stringId, std::find(masked.begin(), masked.end(), stringId) != masked.end());
    });
    connect(tablature_, &ProgressionTablature::stringOrderSwapped, this, [this] {
        edit([](VoiceLeaderState& s) { s.stringOrderReversed = !s.stringOrderReversed; });
    });
    connect(tablature_, &ProgressionTablature::noteDisplayCycled, this, [this] {
        edit([](VoiceLeaderState& s) {
            s.noteDisplayMode = nextNoteDisplayMode(s.noteDisplayMode);
        });
    });
    connect(tablature_, &ProgressionTablature::favoriteToggled, this,
            &VoiceLeaderView::toggleFavorite);
    connect(tablature_, &ProgressionTablature::customizationCycled, this,
            &VoiceLeaderView::cycleCustomization);
    connect(tablature_, &ProgressionTablature::customizationsManaged, this,
            &VoiceLeaderView::manageCustomizations);
    connect(tablature_, &ProgressionTablature::playRequested, this,
            [this](Position chord, bool arpeggio) {
                // Nothing plays when the chord has no voicing or no arrangement entry, or while
                // the progression plays.
                const auto voicing = currentVoicing(state(), voiceLeader_, copedent(), chord);
                const ArrangementEntry* entry = entryAt(state(), chord);
                if (!voicing || !entry || isPlaying()) return;
                // The entry's own string states are applied, so what sounds matches what the card
                // shows.
                const Voicing shown = applyEntryStringStates(*voicing, *entry);
                if (arpeggio) {
                    // The card's arpeggio: played strings from the highest number down.
                    Voicing audible = shown;
                    // Masked strings are marked unplayed on a copy, so the arpeggio skips them
                    // while the shown voicing keeps them.
                    for (auto& n : audible.notes)
                        if (std::find(state().maskedStrings.begin(), state().maskedStrings.end(),
                                      n.stringId) != state().maskedStrings.end())
                            n.isPlayedInVoicing = false;
                    const PlaybackPlan plan = getArpeggioPlan(audible);
                    // An empty plan (every string unplayed or masked) plays nothing and leaves the
                    // sounding flag off.
                    if (plan.empty()) return;
                    soundService().resumeAudioContext();
                    // Each note is scheduled at the audio clock's time plus its plan offset in
                    // seconds, e.g. a step at 250 ms starts at start + 0.25.
                    const double start = soundService().currentTime();
                    for (const auto& step : plan.steps)
                        soundService().playSingleNoteAt(step.note, start + step.startMs / 1000.0,
                                                        plan.noteSeconds);
                    tablature_->setSounding(true);
                    // The sounding flag is cleared when the plan's last note ends, plan.endMs
                    // after the start.
                    QTimer::singleShot(plan.endMs, tablature_,
                                       [this] { tablature_->setSounding(false); });
                } else if (player_.handlePlayChord(shown, state().maskedStrings)) {
                    tablature_->setSounding(true);
                    QTimer::singleShot(1000, tablature_,
                                       [this] { tablature_->setSounding(false); });
                }
            });
    connect(tablature_, &ProgressionTablature::playFromRequested, this,
            &VoiceLeaderView::playFromChord);
    connect(tablature_, &ProgressionTablature::alternativesRequested, this,
            &VoiceLeaderView::openAlternatives);
    connect(tablature_, &ProgressionTablature::filterRequested, this,
            &VoiceLeaderView::openIntervalFilter);
    connect(tablature_, &ProgressionTablature::placeholderFilterChanged, this,
            [this](Position chord, std::vector<int> intervals) {
                // A placeholder's filter change and its refresh both go into history as interval
                // filter steps named by the chord.
                const VoiceLeaderState before = beginStep();
                change([&](VoiceLeaderState& s) {
                    return changePlaceholderFilter(s, voiceLeader_, copedent(), chord, intervals);
                });
                endStep<ChangeIntervalFilterCommand>(before, chordLabel(chord));
            });
    connect(tablature_, &ProgressionTablature::placeholderRefreshRequested, this,
            [this](Position chord) {
                const VoiceLeaderState before = beginStep();
                change([&](VoiceLeaderState& s) {
                    return refreshPlaceholder(s, voiceLeader_, copedent(), chord);
                });
                endStep<ChangeIntervalFilterCommand>(before, chordLabel(chord));
            });
    connect(tablature_, &ProgressionTablature::noteClicked, this,
            [this](Position chord, int stringId) {
                // The same note of the same chord is not struck again while it still sounds.
                const std::pair<Position, int> key{chord, stringId};
                // soundingNote_ holds the last struck chord and string for 300 ms; a second click
                // on the same pair within that time is ignored.
                if (soundingNote_ == key) return;
                const auto voicing = currentVoicing(state(), voiceLeader_, copedent(), chord);
                if (!voicing) return;
                // Every note of the voicing on the clicked string that has a final note is played
                // for 1.5 seconds.
                for (const auto& n : voicing->notes)
                    if (n.stringId == stringId && n.finalNote) {
                        soundService().resumeAudioContext();
                        soundService().playSingleNote(*n.finalNote, 1.5);
                        soundingNote_ = key;
                        QTimer::singleShot(300, this, [this] { soundingNote_.reset(); });
                    }
            });
    connect(tablature_, &ProgressionTablature::resetRequested, this,
            &VoiceLeaderView::resetTablature);
    connect(tablature_, &ProgressionTablature::exportRequested, this,
            &VoiceLeaderView::exportTablature);
    connect(tablature_, &ProgressionTablature::midiExportRequested, this,
            [this] { exportArrangementMidi(model_, this); });

    // Every frame change comes through onFrameChanged, which picks what to redraw.
    connect(&model_, &FrameModel::changed, this, &VoiceLeaderView::onFrameChanged);

    // Undo and redo put a record back over a settled one: what is pending finishes first.
    historyCopedentId_ = copedent().id;
    // Before undo or redo restores a record: playback stops, a pending recalculation runs now so
    // it does not land on the restored state, the wheel closes and the slot selection is dropped.
    connect(&undo_, &UndoStacks::voiceLeaderSettleRequested, this, [this] {
        stopPlayback();
        flushPendingCalculation();
        if (radial_->isOpen()) radial_->closeMenu();
        selectedSlot_.reset();
    });
    connect(&undo_, &UndoStacks::voiceLeaderCalculationRequested, this,
            [this] { recalcTimer_->start(kChordRecalculateDelayMs); });
    connect(grid_->body(), &MeasureGridBody::stepRequested, this,
            &VoiceLeaderView::moveKeyboardSlot);

    // The space bar plays and stops wherever the focus is, except in a text field.
    qApp->installEventFilter(this);

    // The frame keeps these callbacks beyond this view's life; the guarded pointer becomes null
    // once the view is gone, and the callbacks then do nothing.
    QPointer<VoiceLeaderView> guard(this);
    frame_.setModeOperations(
        [guard] {
            if (guard) guard->stopPlayback();
        },
        [guard] {
            if (guard) guard->resetEverything();
        });

    // A grid longer than the grid holds (a loaded file) keeps its first 32 measures.
    change([this](VoiceLeaderState& s) { return enforceMeasureLimit(s, voiceLeader_); });
    refresh();
}

VoiceLeaderView::~VoiceLeaderView() {
    // Removed first so no key event reaches a half-destroyed view.
    qApp->removeEventFilter(this);
    undo_.deactivate(undo_.voiceLeader());
    // Playback is stopped with the state still reachable through the frame.
    player_.stopPlaybackAndCleanup(state());
    // The wheel lives under the window, not this view, so it has to be deleted here.
    delete radial_;
    // The full chord menu is deleted only if it still exists; data() is null after it is gone.
    delete chordMenu_.data();
}

UniversalSelectionMenu* VoiceLeaderView::chordMenu() const {
    // Null when the menu has not been created yet or has been deleted.
    return chordMenu_.data();
}

QUndoStack* VoiceLeaderView::undoStack() const {
    return undo_.voiceLeader();
}

void VoiceLeaderView::showEvent(QShowEvent* event) {
    // The voice leader undo stack is active only while this page is shown; hideEvent deactivates
    // it.
    undo_.activate(undo_.voiceLeader());
    QWidget::showEvent(event);
}

void VoiceLeaderView::hideEvent(QHideEvent* event) {
    undo_.deactivate(undo_.voiceLeader());
    QWidget::hideEvent(event);
}

// Begins an undo step and returns the state before it, to be handed to endStep.
VoiceLeaderState VoiceLeaderView::beginStep() {
    // A calculation still pending belongs to the record before the step: undoing the step
    // starts it again.
    stepBeganPending_ = hasPendingCalculation();
    return state();
}

// Ends an undo step begun with beginStep; the extra arguments name the command in history.
template <class Command, class... Args>
void VoiceLeaderView::endStep(const VoiceLeaderState& before, Args&&... args) {
    // An action that left the state as it was pushes nothing, so declined or empty actions leave
    // no history entry.
    if (sameVoiceLeaderSnapshot(before, state())) return;
    // The command is handed to the QUndoStack, which owns it after push.
    auto* step = new Command(undo_, before, std::forward<Args>(args)...);
    step->setCalculationPendingBefore(stepBeganPending_);
    undo_.voiceLeader()->push(step);
}

void VoiceLeaderView::clearHistory() {
    undo_.voiceLeader()->clear();
}

// Chord name for history entries; an empty string when the slot holds no chord.
QString VoiceLeaderView::chordLabel(Position chord) const {
    const ChordInSlot* c = chordAt(frame_.voiceLeaderState.measures, chord);
    return c ? fromStd(formatChordName(*c, frame_.voiceLeaderState.useSymbols)) : QString();
}

VoiceLeaderState& VoiceLeaderView::state() {
    return frame_.voiceLeaderState;
}

const Copedent& VoiceLeaderView::copedent() const {
    return frame_.selectedCopedent;
}

// A plain setting: the lambda changes the state inside the frame's update, and nothing of apply
// runs, so no toast, stop or recalculation follows.
template <class F> void VoiceLeaderView::edit(F&& setting) {
    frame_.updateVoiceLeader([&](VoiceLeaderState& s) { setting(s); });
}

// Runs an operation that returns a VLUpdate inside the frame's update, then applies that update
// after the frame's update returns.
template <class F> VLUpdate VoiceLeaderView::change(F&& operation) {
    VLUpdate update;
    frame_.updateVoiceLeader([&](VoiceLeaderState& s) { update = operation(s); });
    apply(update);
    return update;
}

void VoiceLeaderView::apply(const VLUpdate& update) {
    // Stop first, then message, then schedule; a recalculation request restarts the debounce timer
    // with the update's own delay.
    if (update.stopPlayback) stopPlayback();
    if (const VLToast* toast = messageOf(update))
        model_.showToast(fromStd(toast->message), fromStd(toast->type));
    if (update.recalculateAfterMs) recalcTimer_->start(*update.recalculateAfterMs);
}

// Runs an operation given the state, the voice leader and the copedent as one non-undoable action.
VLUpdate VoiceLeaderView::runOperation(
    const std::function<VLUpdate(VoiceLeaderState&, VoiceLeader&, const Copedent&)>& operation) {
    // Any pending recalculation is dropped; the operation replaces the state it was for.
    recalcTimer_->stop();
    const VLUpdate update =
        change([&](VoiceLeaderState& s) { return operation(s, voiceLeader_, copedent()); });
    // A loaded file or progression is other work: the steps before it no longer apply.
    if (update.changed) clearHistory();
    refresh();
    return update;
}

// Runs the pending recalculation now; also the timer's slot.
void VoiceLeaderView::recalculate() {
    recalcTimer_->stop();
    calculating_ = true;
    // The direction controls are drawn busy for the length of the calculation.
    directions_->setState(state(), true);
    // The calculation reads the grid as it is now, not as it was when the pause began.
    change([this](VoiceLeaderState& s) {
        VLUpdate update = smartRecalculateProgression(s, voiceLeader_, copedent());
        automaticFilterCheck(s, voiceLeader_, copedent());
        return update;
    });
    // The flag drops before refresh so the final draw shows the controls idle.
    calculating_ = false;
    refresh();
}

void VoiceLeaderView::flushPendingCalculation() {
    // Only a pending timer leads to a recalculation; with nothing pending this does nothing.
    if (recalcTimer_->isActive()) recalculate();
}

bool VoiceLeaderView::hasPendingCalculation() const {
    return recalcTimer_->isActive();
}

bool VoiceLeaderView::isPlaying() const {
    return player_.isPlaying();
}

void VoiceLeaderView::stopPlayback() {
    // Nothing to stop when the player is idle, so no driver notice and no update is sent.
    if (!player_.isPlaying()) return;
    player_.stopPlaybackAndCleanup(state());
    driver_->runStopped();
    playingMeasure_.reset();
    // An update that changes nothing, so the frame's update runs with playback stopped.
    frame_.updateVoiceLeader([](VoiceLeaderState&) {});
}

// --- grid ---

void VoiceLeaderView::handleSlotClick(Position slot) {
    // A click selects the slot for the wheel and also moves the keyboard cursor there, so the
    // arrow keys continue from it.
    selectedSlot_ = slot;
    keyboardSlot_ = slot;
    grid_->body()->setKeyboardSlot(keyboardSlot_);
    grid_->setGrid(state(), playingMeasure_, selectedSlot_);
    // The wheel gets the key, the measure count, the slot and the clipboard, which lets it offer
    // paste when something was copied.
    radial_->open(state().tonalCenter, static_cast<int>(state().measures.size()), selectedSlot_,
                  clipboard_);
}

void VoiceLeaderView::chooseChord(const ChordInSlot& chord) {
    // Without a selected slot there is nowhere to put the chord.
    if (!selectedSlot_) return;
    // The slot is copied out and cleared before the menus close, so the wheel's closed handler has
    // nothing to reset and the chord still goes into the right slot.
    const Position slot = *selectedSlot_;
    selectedSlot_.reset();
    radial_->closeMenu();
    if (chordMenu_) chordMenu_->closeMenu();
    const VoiceLeaderState before = beginStep();
    change([&](VoiceLeaderState& s) { return handleChordSelect(s, slot, chord); });
    // The history entry is named with the placed chord, in the display style the state uses after
    // the change.
    endStep<PlaceChordCommand>(before, fromStd(formatChordName(chord, state().useSymbols)));
}

void VoiceLeaderView::chooseChordName(const QString& name) {
    // The wheel sends a chord name; it is parsed into root and type before placement.
    chooseChord(parseChordName(name.toStdString()));
}

void VoiceLeaderView::eraseChord() {
    if (!selectedSlot_) return;
    const Position slot = *selectedSlot_;
    selectedSlot_.reset();
    radial_->closeMenu();
    // The label is taken before the erase; after it the slot is empty and chordLabel would return
    // an empty string.
    const QString name = chordLabel(slot);
    const VoiceLeaderState before = beginStep();
    change([&](VoiceLeaderState& s) { return handleEraseChord(s, voiceLeader_, slot); });
    endStep<EraseChordCommand>(before, name);
}

void VoiceLeaderView::copyMeasures(int count, int startMeasureIndex) {
    radial_->closeMenu();
    // Copying changes the clipboard only, not the state, so it is not an undo step. A copy that
    // yields no clipboard keeps the previous one; its update still shows its toast.
    CopyOutcome outcome = handleCopyMeasures(state().measures, count, startMeasureIndex);
    if (outcome.clipboard) clipboard_ = std::move(outcome.clipboard);
    apply(outcome.update);
}

void VoiceLeaderView::pasteMeasures(int count, int startMeasureIndex) {
    radial_->closeMenu();
    selectedSlot_.reset();
    const VoiceLeaderState before = beginStep();
    // The paste reads the clipboard as it stands; handlePasteMeasures decides what happens without
    // one.
    change([&](VoiceLeaderState& s) {
        return handlePasteMeasures(s, clipboard_, count, startMeasureIndex);
    });
    endStep<PasteMeasuresCommand>(before, count);
}

void VoiceLeaderView::addMeasure() {
    const VoiceLeaderState before = beginStep();
    change([this](VoiceLeaderState& s) {
        // Adds a measure through the core operation, given the copedent id.
        return quendel::addMeasure(s, voiceLeader_, copedent().id);
    });
    endStep<AddMeasureCommand>(before);
}

void VoiceLeaderView::removeMeasure() {
    const VoiceLeaderState before = beginStep();
    change(
        [this](VoiceLeaderState& s) { return removeLastMeasure(s, voiceLeader_, copedent().id); });
    endStep<RemoveMeasureCommand>(before);
}

void VoiceLeaderView::clearMeasure(int measureIndex) {
    const VoiceLeaderState before = beginStep();
    change([&](VoiceLeaderState& s) {
        return quendel::clearMeasure(s, voiceLeader_, measureIndex, copedent().id);
    });
    // History counts measures from 1, e.g. clearing index 0 is named measure 1.
    endStep<ClearMeasureCommand>(before, measureIndex + 1);
}

// --- the keyboard on the grid ---

void VoiceLeaderView::moveKeyboardSlot(GridStep step) {
    // With no cursor yet, any arrow key starts at a default Position; otherwise stepSlot moves
    // within the grid, using the theme's measures per row for up and down.
    keyboardSlot_ = keyboardSlot_ ? stepSlot(state().measures, *keyboardSlot_, step,
                                             voiceLeaderTheme().measuresPerRow)
                                  : Position{};
    grid_->body()->setKeyboardSlot(keyboardSlot_);
}

void VoiceLeaderView::eraseKeyboardSlot() {
    // No keyboard erase while the wheel is open; otherwise the cursor slot is made the selection
    // and erased as if from the wheel.
    if (!keyboardSlot_ || radial_->isOpen()) return;
    selectedSlot_ = keyboardSlot_;
    eraseChord();
}

void VoiceLeaderView::copyKeyboardMeasure() {
    // Copy and paste from the keyboard need a cursor; without one a hint is shown instead.
    if (!keyboardSlot_) {
        model_.showToast(QStringLiteral("Select a slot in the grid first"), "info");
        return;
    }
    copyMeasures(1, keyboardSlot_->measureIndex);
}

void VoiceLeaderView::pasteAtKeyboardMeasure() {
    if (!keyboardSlot_) {
        model_.showToast(QStringLiteral("Select a slot in the grid first"), "info");
        return;
    }
    // Pastes as many measures as the clipboard holds, or 1 when it is empty, starting at the
    // cursor's measure.
    pasteMeasures(clipboard_ ? clipboard_->numMeasures : 1, keyboardSlot_->measureIndex);
}

// --- key and tempo ---

void VoiceLeaderView::changeKey(const std::string& key) {
    // Choosing the key already set is not a step and asks nothing.
    if (key == state().tonalCenter) return;
    // The confirmation is asked only when the core says the change would clear work; declining
    // leaves the state untouched.
    if (keyChangeNeedsConfirmation(state(), key) &&
        !ConfirmationModal::ask(
            this, QStringLiteral("Key Change Warning"),
            {{QStringLiteral("Changing the key from %1 to %2 will reset your current Voice "
                             "Leading arrangement.")
                  .arg(fromStd(state().tonalCenter), fromStd(key))},
             {QStringLiteral("Your progression tablature will be cleared.")}},
            QStringLiteral("Continue")))
        return;
    const VoiceLeaderState before = beginStep();
    change([&](VoiceLeaderState& s) { return quendel::changeKey(s, voiceLeader_, key); });
    endStep<ChangeKeyCommand>(before, fromStd(key));
}

void VoiceLeaderView::toggleTimeSignature() {
    // The time signature cannot change during playback.
    if (isPlaying()) return;
    if (timeSignatureChangeNeedsConfirmation(state()) &&
        !ConfirmationModal::ask(
            this, QStringLiteral("Change Time Signature?"),
            {{QStringLiteral("Changing the time signature will clear all existing chords in "
                             "your progression.")},
             {QStringLiteral("Are you sure you want to continue?")}},
            QStringLiteral("Yes, Change & Clear"), QStringLiteral("Cancel"),
            ConfirmationModal::Variant::Danger))
        return;
    const VoiceLeaderState before = beginStep();
    change(
        [this](VoiceLeaderState& s) { return changeTimeSignature(s, voiceLeader_, clipboard_); });
    // Named with the time signature after the change, read back from the state.
    endStep<ChangeTimeSignatureCommand>(before, fromStd(state().timeSignature));
}

void VoiceLeaderView::setTempo(int tempo) {
    // Every tempo is held to kMinTempo..kMaxTempo, whether typed or tapped.
    edit([tempo](VoiceLeaderState& s) { s.tempo = std::clamp(tempo, kMinTempo, kMaxTempo); });
}

void VoiceLeaderView::tapTempo() {
    controls_->flashTap();
    // The tap keeper returns a tempo only once it has enough taps; until then the tap just flashes
    // the button.
    if (const auto bpm = taps_.tap(nowMillis())) setTempo(*bpm);
}

// --- playback ---

void VoiceLeaderView::togglePlayback() {
    // The one button both starts and stops.
    if (isPlaying()) {
        stopPlayback();
        return;
    }
    bool started = false;
    // The player may change the state while it starts, so it runs inside the frame's update.
    frame_.updateVoiceLeader([&](VoiceLeaderState& s) {
        started = player_.handlePlayProgression(s, voiceLeader_, copedent());
    });
    // The driver follows the run only when the player reports it started.
    if (started) driver_->runStarted();
    refresh();
}

void VoiceLeaderView::playFromChord(Position chord) {
    bool started = false;
    frame_.updateVoiceLeader([&](VoiceLeaderState& s) {
        started = player_.playFromChord(s, voiceLeader_, copedent(), chord);
    });
    if (started) driver_->runStarted();
    refresh();
}

// --- directions and results per fret ---

void VoiceLeaderView::runDirection(const QString& key) {
    // History entry for a direction run, with the state captured before it.
    const VoiceLeaderState before = beginStep();
    // The controls are drawn busy while the direction runs, since the frame's update may redraw
    // during it.
    calculating_ = true;
    directions_->setState(state(), true);
    // The favorites are read from the store once, before the operation.
    const auto favorites = copedentFavorites();
    change([&](VoiceLeaderState& s) {
        return handleDirectionalSelection(s, voiceLeader_, copedent(), key.toStdString(),
                                          favorites);
    });
    calculating_ = false;
    endStep<RunDirectionCommand>(before, directionName(key));
    // Draws the controls again now that calculating_ is false.
    refresh();
}

void VoiceLeaderView::changeResultsPerFret(int value) {
    // E.g. going from 3 to 1 with two chords on pool B or C asks "Reducing Results per Fret from 3
    // to 1 will reset 2 chord(s)".
    const ResultsPerFretCheck check = checkResultsPerFretChange(state(), value);
    if (check.needsWarning &&
        !ConfirmationModal::ask(
            this, QStringLiteral("Warning: Data Loss"),
            {{QStringLiteral("Reducing Results per Fret from %1 to %2 will reset %3 chord(s)")
                  .arg(state().resultsPerFret)
                  .arg(value)
                  .arg(check.affected.size())},
             {QStringLiteral("that use alternative voicings (Pool B or C).")},
             {QStringLiteral("These chords will be reset to primary voicings (Pool A) at the same "
                             "fret position. Any customizations (color button states) will also "
                             "be cleared.")}},
            QStringLiteral("Proceed & Reset"), QStringLiteral("Cancel"),
            ConfirmationModal::Variant::Danger)) {
        // On cancel the controls are redrawn from the state, putting back the value that was shown
        // before the choice.
        refresh();
        return;
    }
    const VoiceLeaderState before = beginStep();
    change([&](VoiceLeaderState& s) {
        VLUpdate update = quendel::changeResultsPerFret(s, voiceLeader_, value);
        automaticFilterCheck(s, voiceLeader_, copedent());
        // The derived lists are published only when there is an arrangement to derive them from.
        if (!s.voiceLeadingArrangement.empty())
            publishDerivedLists(s, voiceLeader_, copedent(), s.useFavorites);
        return update;
    });
    endStep<ChangeResultsPerFretCommand>(before, value);
}

// --- chord actions ---

void VoiceLeaderView::cycleChord(Position chord, int direction) {
    // The new voicing, if any, is played after the step ends.
    std::optional<Voicing> voicing;
    const VoiceLeaderState before = beginStep();
    change([&](VoiceLeaderState& s) {
        voicing = quendel::cycleChord(s, voiceLeader_, copedent(), chord, direction);
        VLUpdate update;
        // Marked as changed with no stop, toast or recalculation; endStep still pushes only if the
        // state really differs.
        update.changed = true;
        return update;
    });
    endStep<CycleVoicingCommand>(before, chordLabel(chord));
    // The new voicing is heard with the masked strings left out.
    if (voicing) player_.handlePlayChord(*voicing, state().maskedStrings);
}

void VoiceLeaderView::toggleLock(Position chord) {
    const VoiceLeaderState before = beginStep();
    edit([chord](VoiceLeaderState& s) { quendel::toggleLock(s, chord); });
    // The command records the lock state after the toggle.
    endStep<LockVoicingCommand>(before, chordLabel(chord), isLocked(state(), chord));
}

void VoiceLeaderView::toggleString(Position chord, int stringId) {
    const VoiceLeaderState before = beginStep();
    change([&](VoiceLeaderState& s) {
        VLUpdate update = quendel::toggleString(s, voiceLeader_, copedent(), chord, stringId);
        // The string states are the one record of what sounds: a hand-made change leaves the
        // chosen customization.
        if (update.changed) s.selectedCustomizations.erase(chord);
        return update;
    });
    endStep<ToggleStringCommand>(before, chordLabel(chord), stringId);
}

void VoiceLeaderView::openAlternatives(Position chord) {
    // The chord's index in the progression, passed to the dialog with the slot.
    const int index =
        getProgressionIndexForSlot(state().measures, chord.measureIndex, chord.slotIndex);
    const ChordInSlot* slotChord = chordAt(state().measures, chord);
    // An empty slot has no pool to show.
    if (!slotChord) return;
    ChordPoolDialog dialog(
        this, index, chord, formatChordName(*slotChord, state().useSymbols), copedent(),
        [this](Position p, const std::string& sortBy) {
            return alternativeRows(state(), voiceLeader_, copedent(), p, sortBy,
                                   [this](const Voicing& v) { return isFavorite(v); });
        },
        [this](const Voicing& v) { player_.handlePlayChord(v, {}); });
    // Each row chosen while the dialog is open is its own undo step.
    connect(&dialog, &ChordPoolDialog::rowChosen, this,
            [this, chord](const QString& pool, int fret) {
                const VoiceLeaderState before = beginStep();
                change([&](VoiceLeaderState& s) {
                    return chooseAlternative(s, voiceLeader_, chord, pool.toStdString(), fret);
                });
                endStep<ChooseVoicingCommand>(before, chordLabel(chord));
            });
    // Modal; the reference captures in the lambdas stay valid because the dialog ends before this
    // method returns.
    dialog.exec();
}

void VoiceLeaderView::openIntervalFilter(Position chord) {
    // The whole visit of the dialog is one step.
    const VoiceLeaderState before = beginStep();
    FilterDialogModel model;
    // The dialog's model is read from the state once, when it opens.
    frame_.updateVoiceLeader([&](VoiceLeaderState& s) { model = openFilterDialog(s, chord); });
    IntervalFilterDialog dialog(this, model, state().noteDisplayMode == "note-symbol");
    dialog.setActive(chordIntervalsAt(state(), chord, model.chordType));
    // Each toggle edits the chord's filter in the state and redraws the active intervals; the
    // lambda captures the dialog and model by reference, valid only while exec runs.
    connect(&dialog, &IntervalFilterDialog::intervalToggled, this, [&](int pitchClass) {
        frame_.updateVoiceLeader(
            [&](VoiceLeaderState& s) { toggleChordFilterInterval(s, chord, pitchClass); });
        dialog.setActive(chordIntervalsAt(state(), chord, model.chordType));
    });
    // Only an accepted dialog refreshes the chord from its filter.
    if (dialog.exec() == QDialog::Accepted) {
        const VLUpdate update = change([&](VoiceLeaderState& s) {
            return refreshFilterDialog(s, voiceLeader_, copedent(), chord);
        });
        (void)update;
    }
    // Whether accepted or not, the automatic filter check runs and the derived lists are
    // published, since toggles already changed the state.
    change([&](VoiceLeaderState& s) {
        VLUpdate u = automaticFilterCheck(s, voiceLeader_, copedent());
        publishDerivedLists(s, voiceLeader_, copedent(), s.useFavorites);
        return u;
    });
    // Pushes one entry if the visit changed anything, including toggles later cancelled without
    // reversal.
    endStep<ChangeIntervalFilterCommand>(before, chordLabel(chord));
}

std::vector<FavoriteChord> VoiceLeaderView::copedentFavorites() const {
    // No stored list for this copedent means no favorites.
    const auto list = loadFavoriteChordList(model_.store(), copedent().id);
    return list ? list->favorites : std::vector<FavoriteChord>{};
}

bool VoiceLeaderView::isFavorite(const Voicing& voicing) const {
    return isFavoriteChord(model_.store(), copedent().id, FavoriteChordData::fromVoicing(voicing));
}

// Adds or removes the chord from the copedent's favorites in the store; this is not an undo step.
void VoiceLeaderView::toggleFavorite(Position chord) {
    const auto voicing = currentVoicing(state(), voiceLeader_, copedent(), chord);
    if (!voicing) return;
    Voicing v = *voicing;
    // The slot's chord type is written into the copy, so the favorite is keyed to the type as
    // placed in the grid.
    if (const ChordInSlot* slotChord = chordAt(state().measures, chord))
        v.selectedChordType = slotChord->type;
    const FavoriteChordData data = FavoriteChordData::fromVoicing(v);
    // Only removal asks for confirmation; adding goes ahead at once.
    if (isFavoriteChord(model_.store(), copedent().id, data) &&
        !ConfirmationModal::ask(
            this, QStringLiteral("Delete Favorite Chord?"),
            {{QStringLiteral("Delete \"%1\" from favorites?")
                  .arg(fromStd(v.chordName.value_or("")))},
             {QStringLiteral("This will permanently remove the favorite chord and ALL its "
                             "customizations. This action cannot be undone.")}},
            QStringLiteral("Delete"), QStringLiteral("Cancel"), ConfirmationModal::Variant::Danger))
        return;
    const FavoriteToggleResult result = toggleFavoriteStatus(model_.store(), copedent().id, data,
                                                             {copedent().name, copedent().name});
    if (!result.success)
        model_.showToast(QStringLiteral("Failed to update favorite status"), "error");
    else if (result.isFavorite)
        model_.showToast(QStringLiteral("Chord added to favorites"), "success");
    else
        model_.showToast(QStringLiteral("Chord removed from favorites"), "success");
    // Only the tablature redraws, so its favorite marks follow the store.
    refreshTablature();
}

void VoiceLeaderView::cycleCustomization(Position chord) {
    const auto voicing = currentVoicing(state(), voiceLeader_, copedent(), chord);
    if (!voicing) return;
    Voicing v = *voicing;
    if (const ChordInSlot* slotChord = chordAt(state().measures, chord))
        v.selectedChordType = slotChord->type;
    // Customizations are stored under the favorite's id, derived from the voicing data.
    const std::string favoriteId = favoriteIdFor(FavoriteChordData::fromVoicing(v));
    std::vector<Customization> saved =
        getAllCustomizations(model_.store(), copedent().id, favoriteId);
    // Id 0, the Default entry, is dropped, so cycling moves through saved customizations and
    // nextCustomizationId decides when it comes back to 0.
    std::erase_if(saved, [](const Customization& c) { return c.id == 0; });
    const auto current = state().selectedCustomizations.find(chord);
    // A chord with no recorded choice counts as 0.
    const int next = nextCustomizationId(
        saved, current == state().selectedCustomizations.end() ? 0 : current->second);
    // The choice is written to the store before the step; the undo step covers only the voice
    // leader state.
    setCurrentCustomization(model_.store(), copedent().id, favoriteId, next);
    const VoiceLeaderState before = beginStep();
    change([&](VoiceLeaderState& s) {
        return selectCustomization(s, voiceLeader_, copedent(), chord, next, saved);
    });
    endStep<ApplyCustomizationCommand>(before, customizationName(saved, next));
}

void VoiceLeaderView::manageCustomizations(Position chord) {
    const auto voicing = currentVoicing(state(), voiceLeader_, copedent(), chord);
    if (!voicing) return;
    Voicing v = *voicing;
    if (const ChordInSlot* slotChord = chordAt(state().measures, chord))
        v.selectedChordType = slotChord->type;
    const std::string favoriteId = favoriteIdFor(FavoriteChordData::fromVoicing(v));
    std::vector<Customization> all =
        getAllCustomizations(model_.store(), copedent().id, favoriteId);
    // Builds a menu of every customization, with the current one checked, followed by Save and
    // Delete.
    QMenu menu(this);
    menu.addSection(fromStd(v.chordName.value_or("") + " Customizations"));
    const auto selected = state().selectedCustomizations.find(chord);
    const int current = selected == state().selectedCustomizations.end() ? 0 : selected->second;
    for (const auto& c : all) {
        // Id 0 is listed under a fixed label; the others by name, each carrying its id as the
        // action's data.
        QAction* action =
            menu.addAction(c.id == 0 ? QStringLiteral("Default (Default)") : fromStd(c.name));
        action->setCheckable(true);
        action->setChecked(c.id == current);
        action->setData(c.id);
        action->setToolTip(plainToolTip(fromStd(c.description)));
    }
    menu.addSeparator();
    // The Default entry is not a saved one, e.g. four entries mean three saved; an empty list
    // means zero.
    const int savedCount = static_cast<int>(all.size()) - (all.empty() ? 0 : 1);
    QAction* save = menu.addAction(QStringLiteral("+ Save"));
    // Saving is offered only below kMaxCustomizations saved entries.
    save->setEnabled(savedCount < static_cast<int>(kMaxCustomizations));
    QAction* remove = menu.addAction(QStringLiteral("\U0001F5D1 Delete current"));
    // The Default entry cannot be deleted.
    remove->setEnabled(current != 0);
    QAction* chosen = menu.exec(QCursor::pos());
    // A menu closed without a choice does nothing.
    if (!chosen) return;
    std::vector<Customization> saved = all;
    std::erase_if(saved, [](const Customization& c) { return c.id == 0; });
    if (chosen == save) {
        const ArrangementEntry* entry = entryAt(state(), chord);
        // The string states shown on the card are saved, not the pool's own ones.
        const Voicing shown = entry ? applyEntryStringStates(*voicing, *entry) : *voicing;
        // The unplayed notes of the shown voicing become the customization's data and the base for
        // its suggested name.
        const Json grey = detectGreyNotes(shown);
        SaveCustomizationDialog dialog(
            this, fromStd(formatChordName(v.chordName.value_or(""), state().useSymbols)),
            fromStd(generateSmartCustomizationName(grey)), savedCount,
            static_cast<int>(kMaxCustomizations));
        // A cancelled save dialog stores nothing.
        if (dialog.exec() != QDialog::Accepted) return;
        const QString name = dialog.name();
        const CustomizationSaveOutcome outcome = saveCustomizationWithValidation(
            model_.store(), copedent().id, favoriteId, name.toStdString(), grey);
        // The save outcome's message and type are shown as they come, success or failure.
        model_.showToast(fromStd(outcome.message), fromStd(outcome.type));
        refreshTablature();
        return;
    }
    if (chosen == remove) {
        const auto it = std::find_if(saved.begin(), saved.end(),
                                     [&](const Customization& c) { return c.id == current; });
        // The current id may no longer be saved; then nothing is deleted.
        if (it == saved.end()) return;
        if (!ConfirmationModal::ask(
                this, QStringLiteral("Delete Customization?"),
                {{QStringLiteral("Delete customization \"%1\"? This cannot be undone.")
                      .arg(fromStd(it->name))}},
                QStringLiteral("Delete"), QStringLiteral("Cancel"),
                ConfirmationModal::Variant::Danger))
            return;
        removeCustomizationFromFavorite(model_.store(), copedent().id, favoriteId, current);
        // After deletion the chord falls back to the Default choice; this edit is not an undo
        // step.
        edit([chord](VoiceLeaderState& s) { s.selectedCustomizations[chord] = 0; });
        return;
    }
    // Any other action is a customization; its id comes from the action's data.
    const int id = chosen->data().toInt();
    setCurrentCustomization(model_.store(), copedent().id, favoriteId, id);
    const VoiceLeaderState before = beginStep();
    change([&](VoiceLeaderState& s) {
        return selectCustomization(s, voiceLeader_, copedent(), chord, id, saved);
    });
    endStep<ApplyCustomizationCommand>(before, customizationName(saved, id));
}

// --- resets and export ---

void VoiceLeaderView::resetTablature() {
    if (!ConfirmationModal::ask(
            this, QStringLiteral("Clear Tablature Results?"),
            {{QStringLiteral("This will clear all calculated tablature results and chord pools "
                             "while keeping your measure grid and chord progression intact. This "
                             "action cannot be undone.")}},
            QStringLiteral("Yes, Clear Tablature"), QStringLiteral("Cancel"),
            ConfirmationModal::Variant::Danger))
        return;
    // Keeps the grid and progression, clears results; the history is then cleared since its
    // records held results.
    change([this](VoiceLeaderState& s) { return resetTablatureOnly(s, voiceLeader_); });
    clearHistory();
}

void VoiceLeaderView::resetEverything() {
    if (!ConfirmationModal::ask(
            this, QStringLiteral("Reset Voice Leader?"),
            {{QStringLiteral("This will reset EVERYTHING in Voice Leader: measures, chord "
                             "progression, tablature results, key, tempo, and all settings back "
                             "to default. This action cannot be undone.")}},
            QStringLiteral("Yes, Reset Everything"), QStringLiteral("Cancel"),
            ConfirmationModal::Variant::Danger))
        return;
    // Everything goes: the clipboard and selection too, then the grid, and the history with it.
    clipboard_.reset();
    selectedSlot_.reset();
    change([this](VoiceLeaderState& s) { return resetMeasureGrid(s, voiceLeader_); });
    clearHistory();
}

void VoiceLeaderView::exportTablature() {
    std::vector<Voicing> progression;
    // Filtered chords go to the chart under their filtered names; impossible ones have nothing
    // to print.
    for (const auto& column : tablature_->columns()) {
        // Columns without a voicing are left out of the chart.
        if (!column.voicing) continue;
        Voicing voicing = *column.voicing;
        // The column's name and type replace the voicing's, so the chart shows chords as the
        // tablature shows them.
        voicing.chordName = column.chordName;
        voicing.selectedChordType = column.chord.type;
        progression.push_back(std::move(voicing));
    }
    Q_EMIT model_.voiceLeaderExportRequested(progression);
}

bool VoiceLeaderView::confirmCopedentChange(const Copedent& next) {
    // The same copedent, or no results to lose, lets the change through with no question.
    if (next.id == copedent().id || state().voiceLeadingArrangement.empty()) return true;
    if (!ConfirmationModal::ask(
            this, QStringLiteral("Change Copedent?"),
            {{QStringLiteral("You have existing tablature results for the current copedent.")},
             {QStringLiteral("Changing copedents will clear all calculated tablature results and "
                             "chord pools while keeping your measure grid and chord progression "
                             "intact. This action cannot be undone.")}},
            QStringLiteral("Yes, Change Copedent"), QStringLiteral("Cancel"),
            ConfirmationModal::Variant::Danger))
        return false;
    // On consent the results are cleared before the panel switches, and the history with them.
    change([this](VoiceLeaderState& s) { return resetTablatureOnly(s, voiceLeader_); });
    clearHistory();
    return true;
}

// --- drawing ---

void VoiceLeaderView::onFrameChanged(FrameChange change) {
    switch (change) {
    case FrameChange::SelectedCopedent:
        // The steps were taken on another copedent's pools.
        if (copedent().id != historyCopedentId_) {
            historyCopedentId_ = copedent().id;
            clearHistory();
        }
        refresh();
        break;
    case FrameChange::VoiceLeaderState:
        refresh();
        break;
    case FrameChange::Favorites:
        refreshTablature();
        break;
    // Other frame changes are not drawn by this view.
    default:
        break;
    }
}

void VoiceLeaderView::refresh() {
    // Drawing can cause frame changes that call back here; the flag stops the nested call, which
    // would redraw the same state.
    if (refreshing_) return;
    refreshing_ = true;
    const VoiceLeaderState& s = state();
    controls_->setState(s, isPlaying());
    grid_->setGrid(s, playingMeasure_, selectedSlot_);
    // A slot the grid no longer has (measures removed) is not kept for the keyboard.
    if (keyboardSlot_ && keyboardSlot_->measureIndex >= static_cast<int>(s.measures.size()))
        keyboardSlot_.reset();
    grid_->body()->setKeyboardSlot(keyboardSlot_);
    directions_->setState(s, calculating_);
    refreshTablature();
    refreshing_ = false;
}

void VoiceLeaderView::refreshTablature() {
    const VoiceLeaderState& s = state();
    // With no arrangement, both heading and tablature are hidden and no model is built.
    const bool shown = !s.voiceLeadingArrangement.empty();
    tablatureHeading_->setVisible(shown);
    tablature_->setVisible(shown);
    if (!shown) return;
    const auto savedCount = [this](const Voicing& v) {
        const auto all = getAllCustomizations(model_.store(), copedent().id,
                                              favoriteIdFor(FavoriteChordData::fromVoicing(v)));
        // E.g. three entries, Default among them, count as 2 saved; an empty list counts as 0, not
        // -1.
        return std::max(0, static_cast<int>(all.size()) - 1); // without the Default entry
    };
    tablature_->setModel(buildTablature(
                             s, voiceLeader_, copedent(),
                             [this](const Voicing& v) { return isFavorite(v); }, savedCount),
                         copedent(), s);
}

bool VoiceLeaderView::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    // Only a space press or release is handled, and only while this view is visible, no modal
    // dialog is open and the chord wheel is closed.
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && isVisible() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space &&
        QApplication::activeModalWidget() == nullptr && !radial_->isOpen()) {
        QWidget* focus = QApplication::focusWidget();
        // In text fields a space is a character and passes through.
        if (focus && isTextInput(focus)) return false;
        // Focus in another window (a floating panel) keeps its own space bar.
        if (focus && focus->window() != window()) return false;
        // One handler for the whole window: the press plays or stops, and neither the press nor
        // the release reaches a focused button.
        if (type == QEvent::KeyPress && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
            togglePlayback();
        // Both press and release are consumed, so a focused button never gets clicked by the space
        // bar.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quendel::app
