/*
 * Schedules every sound as a Tone of the shared waveform on the output's engine, with an
 * exponential gain envelope from START_LEVEL up to a peak and down to END_LEVEL. Each public play
 * call checks its input, resumes the output, picks a start just after the engine clock and
 * schedules through scheduleNote. A bad note is logged instead of thrown, so the other notes of a
 * chord still play. The service always holds an output, a SilentOutput when given null. One
 * process-wide instance is made on first use, and installAudioOutput swaps its output.
 */
#include "core/audio/sound_service.h"

#include "core/audio/silent_output.h"
#include "core/theory/notes.h"
#include "core/util/log.h"

#include <algorithm>
#include <stdexcept>

namespace quendel {
namespace {

constexpr double START_LEVEL = 0.001;
constexpr double END_LEVEL = 0.0001;
constexpr double STOP_DELAY = 0.01;
constexpr double SINGLE_NOTE_LEAD = 0.01;
constexpr double CHORD_LEAD = 0.05;
constexpr double SINGLE_NOTE_ATTACK = 0.015;
constexpr double BLOCK_CHORD_ATTACK = 0.01;
constexpr double BACKGROUND_CHORD_ATTACK = 0.03;
constexpr double BLOCK_CHORD_HEADROOM = 0.95;

std::vector<StringNote> asStringNotes(const std::vector<std::string>& notes) {
    std::vector<StringNote> out;
    out.reserve(notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i) {
        StringNote n;
        n.stringId = static_cast<int>(i);
        n.finalNote = notes[i];
        out.push_back(std::move(n));
    }
    return out;
}

} // namespace

SoundService::SoundService(std::shared_ptr<AudioOutput> output) {
    setOutput(std::move(output));
}

void SoundService::setOutput(std::shared_ptr<AudioOutput> output) {
    // A null output becomes a silent one; resumedOnce_ is reset so the next resumeAudioContext
    // resumes the new output once.
    output_ = output ? std::move(output) : std::make_shared<SilentOutput>();
    engine_ = output_->engine();
    resumedOnce_ = false;
}

std::shared_ptr<const Waveform> SoundService::tone() {
    if (!tone_) tone_ = toneWaveform();
    return tone_;
}

// The first branch resumes each output at most once. tone() builds the waveform before any note
// needs it. The last line resumes again if the output is still not running.
void SoundService::resumeAudioContext() {
    if (!resumedOnce_ && !output_->isRunning()) {
        output_->resume();
        resumedOnce_ = true;
    }
    tone();
    // The clock runs from the moment of resuming, device or not, so there is nothing to wait for.
    if (!output_->isRunning()) output_->resume();
}

VoiceId SoundService::scheduleNote(std::string_view note, double start, double attack, double peak,
                                   double duration) {
    // noteToFrequency can throw for a bad note name, before anything is scheduled. Example: start
    // 2.0, attack 0.015, duration 1.5 gives the peak at 2.015, 0.0001 at 3.5 and the stop at 3.51.
    Tone t(tone(), noteToFrequency(note));
    t.gain.setValueAtTime(START_LEVEL, start);
    t.gain.exponentialRampToValueAtTime(peak, start + attack);
    t.gain.exponentialRampToValueAtTime(END_LEVEL, start + duration);
    t.start(start);
    t.stop(start + duration + STOP_DELAY);
    return engine_->play(std::move(t));
}

void SoundService::playSingleNote(std::string_view note, double duration, double volume) {
    if (note.empty()) {
        logMessage("Attempted to play an invalid note (null or undefined).");
        return;
    }
    resumeAudioContext();
    singleNote(note, currentTime() + SINGLE_NOTE_LEAD, duration, volume);
}

void SoundService::playSingleNoteAt(std::string_view note, double startTime, double duration,
                                    double volume) {
    if (note.empty()) {
        logMessage("Attempted to play an invalid note (null or undefined).");
        return;
    }
    resumeAudioContext();
    // A start time in the past is moved to the current clock time.
    singleNote(note, std::max(startTime, currentTime()), duration, volume);
}

void SoundService::singleNote(std::string_view note, double start, double duration, double volume) {
    try {
        scheduleNote(note, start, SINGLE_NOTE_ATTACK, volume, duration);
    } catch (const std::exception& e) {
        logMessage("Error playing note " + std::string(note) + ": " + e.what());
    }
}

void SoundService::playBlockChord(const std::vector<StringNote>& notes, double duration) {
    if (notes.empty()) {
        logMessage("Attempted to play an empty block chord.");
        return;
    }
    resumeAudioContext();
    const double start = currentTime() + CHORD_LEAD;
    // The peak is split among the notes, e.g. 4 notes peak at 0.2375 each, summing to 0.95.
    const double peak = BLOCK_CHORD_HEADROOM / static_cast<double>(notes.size());
    for (const StringNote& n : notes) {
        // A missing note is logged as "null". It is thrown so it takes the same logging path as a
        // bad note name, and the loop carries on with the rest.
        const std::string name = n.finalNote.value_or("null");
        try {
            if (!n.finalNote) throw NoteError("Invalid note format: null.");
            scheduleNote(*n.finalNote, start, BLOCK_CHORD_ATTACK, peak, duration);
        } catch (const std::exception& e) {
            logMessage("Error scheduling note " + name + " for block chord playback: " + e.what());
        }
    }
}

void SoundService::playBlockChord(const std::vector<std::string>& notes, double duration) {
    playBlockChord(asStringNotes(notes), duration);
}

StopOperation SoundService::playBackgroundChord(const std::vector<std::string>& notes,
                                                double duration, double volume) {
    if (notes.empty()) {
        logMessage("Attempted to play an empty background chord.");
        return [] {};
    }
    resumeAudioContext();
    const double start = currentTime() + CHORD_LEAD;
    // The volume is shared like the block chord's headroom, e.g. 0.4 over 4 notes gives each note
    // a peak of 0.1.
    const double peak = volume / static_cast<double>(notes.size());
    // The voice list is shared between this call and the returned stop operation, so the closure
    // sees every voice scheduled here.
    auto voices = std::make_shared<std::vector<VoiceId>>();
    for (const std::string& note : notes) {
        try {
            voices->push_back(scheduleNote(note, start, BACKGROUND_CHORD_ATTACK, peak, duration));
        } catch (const std::exception& e) {
            logMessage("Error scheduling background chord note " + note + ": " + e.what());
        }
    }
    // The closure holds the engine only weakly, so it does not keep a replaced engine alive; once
    // that engine is gone, the call does nothing.
    std::weak_ptr<AudioEngine> weakEngine = engine_;
    return [weakEngine, voices] {
        auto engine = weakEngine.lock();
        if (!engine || voices->empty()) return;
        engine->stop(*voices, engine->currentTime());
        // Clearing the list makes any later call return early.
        voices->clear();
    };
}

namespace {

// A function-local static, so the service is created on the first soundService() call, not at
// program start.
std::unique_ptr<SoundService>& serviceSlot() {
    static std::unique_ptr<SoundService> service;
    return service;
}

} // namespace

SoundService& soundService() {
    auto& slot = serviceSlot();
    if (!slot) slot = std::make_unique<SoundService>(nullptr);
    return *slot;
}

void installAudioOutput(std::shared_ptr<AudioOutput> output) {
    soundService().setOutput(std::move(output));
}

} // namespace quendel
