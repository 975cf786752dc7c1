/*
 * Sounds one export-list item at a time and remembers which item is sounding. Each play method
 * refuses while a key is set and asks a planner for the notes and timing. It then schedules those
 * notes on the shared sound service and calls start. start records the key, emits playingChanged,
 * and arms a timer that clears the key when the plan ends. A generation counter lets only the
 * latest timer clear the key.
 */
#include "app/pdf/export_playback.h"

#include "core/audio/sound_service.h"
#include "core/pdf/export_options.h"
#include "core/theory/notes.h"
#include "core/util/log.h"

#include <QTimer>

namespace quendel::app {

ExportPlayback::ExportPlayback(QObject* parent) : QObject(parent) {}

void ExportPlayback::start(const QString& key, int endMs) {
    playingKey_ = key;
    // Each start bumps the counter, and the timer's lambda keeps the value it was started with.
    const int generation = ++generation_;
    Q_EMIT playingChanged();
    // With this object as the context, a timer still pending when the object is destroyed never
    // runs its lambda.
    QTimer::singleShot(endMs, this, [this, generation] {
        // A timer left over from an earlier start sees a newer generation and does nothing, so it
        // cannot end a later playback early.
        if (generation != generation_) return;
        playingKey_.clear();
        Q_EMIT playingChanged();
    });
}

bool ExportPlayback::playArpeggio(const QString& key, const Voicing& voicing) {
    if (isPlaying()) return false;
    const PlaybackPlan plan = exportArpeggioPlan(voicing);
    if (plan.empty()) return false;
    SoundService& sound = soundService();
    try {
        sound.resumeAudioContext();
        const double now = sound.currentTime();
        // Start offsets are in milliseconds and are added as seconds to the audio clock; a step at
        // 250 ms sounds at now + 0.25.
        for (const PlaybackStep& step : plan.steps)
            sound.playSingleNoteAt(step.note, now + step.startMs / 1000.0, plan.noteSeconds);
    } catch (const NoteError& e) {
        logMessage(std::string("ExportList: ") + e.what());
    }
    start(key, plan.endMs);
    return true;
}

bool ExportPlayback::playBlockChord(const QString& key, const Voicing& voicing) {
    if (isPlaying()) return false;
    const PlaybackPlan plan = exportBlockPlan(voicing);
    if (plan.empty()) return false;
    std::vector<std::string> notes;
    for (const PlaybackStep& step : plan.steps)
        notes.push_back(step.note);
    try {
        soundService().resumeAudioContext();
        // The block chord sounds all its notes at once; the plan's end time still sets how long
        // the key stays set.
        soundService().playBlockChord(notes);
    } catch (const NoteError& e) {
        logMessage(std::string("ExportList: ") + e.what());
    }
    start(key, plan.endMs);
    return true;
}

bool ExportPlayback::playScale(const QString& key, const std::string& rootNote,
                               const std::string& scaleName) {
    if (isPlaying()) return false;
    const ScaleExportPlay plan = exportScalePlan(rootNote, scaleName);
    if (plan.empty()) return false;
    SoundService& sound = soundService();
    try {
        sound.resumeAudioContext();
        const double now = sound.currentTime();
        for (std::size_t i = 0; i < plan.notes.size(); ++i)
            sound.playSingleNoteAt(plan.notes[i], now + plan.startMs[i] / 1000.0);
    } catch (const NoteError& e) {
        logMessage(std::string("ScaleExportList: ") + e.what());
    }
    start(key, plan.endMs);
    return true;
}

} // namespace quendel::app
