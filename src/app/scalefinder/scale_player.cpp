/*
 * Plays scales by scheduling each note, its highlight and the play's end on one-shot timers owned
 * by a fresh QObject per play. Each play is recorded as a Run holding that object, an optional
 * background-chord stop operation and whether it is a main play. play refuses to start while a
 * main play runs, but playChordClick always starts a play. When a play's end timer fires, finish
 * removes its Run. stop and the destructor cancel every Run at once by deleting the timer objects.
 */
#include "app/scalefinder/scale_player.h"

#include "core/harmony/scale_playback.h"
#include "core/util/log.h"

#include <QTimer>

#include <algorithm>
#include <exception>

namespace quendel::app {

namespace {

// Every scale note and neck note sounds this long whatever the spacing of the steps, so
// consecutive notes may overlap.
constexpr double SCALE_NOTE_SECONDS = 1.5;
constexpr double NECK_NOTE_VOLUME = 0.7;

} // namespace

// A failing note is logged and swallowed, so one bad note does not break the remaining timers;
// startChord exceptions reach start, which logs them.
ScalePlayer::Sound ScalePlayer::defaultSound() {
    Sound sound;
    sound.resume = [] { soundService().resumeAudioContext(); };
    sound.playNote = [](const std::string& note, double seconds, double volume) {
        try {
            soundService().playSingleNote(note, seconds, volume);
        } catch (const std::exception& e) {
            logMessage(std::string("ScalePlayer: ") + e.what());
        }
    };
    sound.startChord = [](const std::vector<std::string>& notes, double seconds,
                          double volume) -> StopOperation {
        return soundService().playBackgroundChord(notes, seconds, volume);
    };
    return sound;
}

ScalePlayer::ScalePlayer(QObject* parent) : QObject(parent), sound_(defaultSound()) {}

// The timers are deleted at once rather than later, because their lambdas capture this and must
// not fire after it is gone.
ScalePlayer::~ScalePlayer() {
    // A view that goes while its scale plays takes the sound with it.
    for (Run& run : runs_) {
        if (run.stopChord) run.stopChord();
        delete run.timers.data();
    }
}

void ScalePlayer::setSound(Sound sound) {
    sound_ = std::move(sound);
}

bool ScalePlayer::play(const ScalePlayRequest& request) {
    if (playing_) return false;
    start(request, true);
    return true;
}

void ScalePlayer::playChordClick(const ScalePlayRequest& request) {
    start(request, false);
}

// Each play gets its own timer parent, which serves both as the cancel handle and as the key
// finish uses to find the Run.
void ScalePlayer::start(const ScalePlayRequest& request, bool main) {
    auto* timers = new QObject(this);
    Run run;
    run.timers = timers;
    run.main = main;
    if (main) setPlaying(true);

    if (sound_.resume) sound_.resume();
    if (request.chordNotes) {
        // The chord sounds at once and lasts until a little after the last note.
        const ScaleWithChordTiming timing =
            planScaleWithChordContext(request.arrangedNotes.size(), request.options);
        // A no-op default, so the Run holds a callable stop even when startChord is missing,
        // throws or has no notes.
        run.stopChord = [] {};
        if (request.chordNotes->empty()) {
            logMessage("No notes provided for sustained chord audio");
        } else if (sound_.startChord) {
            try {
                run.stopChord =
                    sound_.startChord(*request.chordNotes, timing.chordDurationMs / 1000.0,
                                      request.options.chordVolume);
            } catch (const std::exception& e) {
                logMessage(std::string("Error starting sustained chord audio: ") + e.what());
            }
        }
    }
    // The Run is stored before any timer is scheduled; even a zero-delay timer fires only after
    // control returns to the event loop, so finish always finds it.
    runs_.push_back(std::move(run));

    const double volume = request.options.scaleVolume;
    for (const ScalePlayStep& step : request.plan.steps) {
        QTimer::singleShot(step.startMs, timers,
                           [this, note = step.note, volume, index = step.highlightIndex] {
                               if (sound_.playNote)
                                   sound_.playNote(note, SCALE_NOTE_SECONDS, volume);
                               setHighlight(index);
                           });
        // The highlight is cleared only if no later note has moved it: if step 1 lights index 1 at
        // 400 ms, the 500 ms clear for index 0 leaves index 1 showing.
        QTimer::singleShot(step.highlightClearMs, timers, [this, index = step.highlightIndex] {
            if (highlight_ == index) setHighlight(-1);
        });
    }
    QTimer::singleShot(request.plan.endMs, timers, [this, timers] { finish(timers); });
}

// Ignores a key already gone; the timers object is released with deleteLater because this runs
// inside one of its own timer callbacks.
void ScalePlayer::finish(QObject* timers) {
    auto it = std::find_if(runs_.begin(), runs_.end(),
                           [&](const Run& run) { return run.timers == timers; });
    if (it == runs_.end()) return;
    Run run = std::move(*it);
    runs_.erase(it);
    if (run.stopChord) run.stopChord();
    timers->deleteLater();
    // The end of a chord-click play leaves the highlight and the playing flag alone, since a main
    // play may still be sounding.
    if (run.main) {
        setHighlight(-1);
        setPlaying(false);
    }
}

void ScalePlayer::playNoteOnce(const std::string& note) {
    if (sound_.resume) sound_.resume();
    if (sound_.playNote) sound_.playNote(note, SCALE_NOTE_SECONDS, NECK_NOTE_VOLUME);
}

void ScalePlayer::stop() {
    // The moved-from vector is cleared explicitly, so runs_ is known to be empty while the chords
    // stop.
    std::vector<Run> runs = std::move(runs_);
    runs_.clear();
    for (Run& run : runs) {
        if (run.stopChord) run.stopChord();
        delete run.timers.data();
    }
    setHighlight(-1);
    setPlaying(false);
}

// Signals are emitted only on a real change, so repeated clears stay silent.
void ScalePlayer::setHighlight(int index) {
    if (index == highlight_) return;
    highlight_ = index;
    Q_EMIT highlightChanged(index);
}

void ScalePlayer::setPlaying(bool playing) {
    if (playing == playing_) return;
    playing_ = playing;
    Q_EMIT playingChanged(playing);
}

} // namespace quendel::app
