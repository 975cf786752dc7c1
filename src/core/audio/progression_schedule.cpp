/*
 * Turns a chord chart into timed tones. buildBeatSequence flattens measures into one item per
 * slot, starting from a chosen measure and attaching each chord's voicing. chordLengths counts how
 * many slots each voiced chord holds within its measure. planProgression lays the slots one beat
 * apart after a lead-in, producing click tones, chord tones, measure highlights and a completion
 * time on the engine's clock.
 */
#include "core/audio/progression_schedule.h"

#include "core/theory/notes.h"

#include <algorithm>

namespace quendel {

std::vector<BeatItem> buildBeatSequence(const std::vector<Measure>& measures,
                                        const std::map<Position, Voicing>& voicings,
                                        int fromMeasure) {
    std::vector<BeatItem> beats;
    if (measures.empty()) return beats;
    // fromMeasure is one-based and held to the chart: 0 or less starts at the first measure,
    // anything beyond the end at the last.
    const int first = std::clamp(fromMeasure, 1, static_cast<int>(measures.size())) - 1;
    for (int m = first; m < static_cast<int>(measures.size()); ++m) {
        const auto& slots = measures[static_cast<std::size_t>(m)].slots;
        for (int s = 0; s < static_cast<int>(slots.size()); ++s) {
            BeatItem item;
            item.measureIndex = m;
            item.slotIndex = s;
            item.chord = slots[static_cast<std::size_t>(s)].chord;
            // Voicings are keyed by zero-based (measure, slot) and looked up only for slots that
            // hold a chord.
            if (item.chord)
                if (const auto it = voicings.find({m, s}); it != voicings.end())
                    item.voicing = it->second;
            beats.push_back(std::move(item));
        }
    }
    return beats;
}

std::vector<int> chordLengths(const std::vector<BeatItem>& beats) {
    std::vector<int> lengths(beats.size(), 0);
    for (std::size_t i = 0; i < beats.size(); ++i) {
        if (!beats[i].chord || !beats[i].voicing) continue;
        // A chord sounds up to the next filled slot of its own measure, never across a bar line.
        int length = 1;
        for (std::size_t j = i + 1;
             j < beats.size() && beats[j].measureIndex == beats[i].measureIndex && !beats[j].chord;
             ++j)
            ++length;
        lengths[i] = length;
    }
    return lengths;
}

ProgressionPlan planProgression(const std::vector<BeatItem>& beats,
                                const PlaybackSettings& settings, double now) {
    ProgressionPlan plan;
    // The lead-in gives the first beat time to be scheduled before it sounds.
    plan.t0 = now + kPlaybackLeadIn;
    // Seconds per beat: tempo 120 gives 0.5 s; a tempo below 1 counts as 1.
    plan.beatLength = 60.0 / std::max(1, settings.tempo);
    const double b = plan.beatLength;
    const std::vector<int> lengths = chordLengths(beats);
    const bool clicks = settings.metronomeEnabled && settings.clickVolume > 0.0;
    for (std::size_t k = 0; k < beats.size(); ++k) {
        const BeatItem& beat = beats[k];
        const double t = plan.t0 + static_cast<double>(k) * b;
        plan.beatTimes.push_back(t);
        // Highlights fall 0.3 s ahead of their beat.
        plan.highlights.push_back({t - 0.3, beat.measureIndex});
        if (clicks) {
            PlannedTone click;
            click.click = true;
            // The first slot of each measure clicks at the downbeat pitch.
            click.frequency = beat.slotIndex == 0 ? kDownbeatHz : kBeatHz;
            click.start = t;
            click.peak = settings.clickVolume;
            click.peakTime = t + 0.01;
            click.fadeEnd = t + 0.1;
            click.stop = t + 0.1;
            click.beat = static_cast<int>(k);
            plan.tones.push_back(click);
        }
        if (!beat.voicing) continue;
        std::vector<double> frequencies;
        for (const auto& note : beat.voicing->notes) {
            // Notes not played, on masked strings or not valid produce no tone.
            if (!note.isPlayedInVoicing || !note.finalNote) continue;
            if (std::find(settings.maskedStrings.begin(), settings.maskedStrings.end(),
                          note.stringId) != settings.maskedStrings.end())
                continue;
            if (!isValidNote(*note.finalNote)) continue;
            frequencies.push_back(noteToFrequency(*note.finalNote));
        }
        if (frequencies.empty()) continue;
        // A voicing without a chord has length 0 and falls back to 1.5 s. Tones fade over 2.5
        // times this span: at 0.5 s beats, a 3-slot chord fades until t + 3.75 s.
        const double d = lengths[k] > 0 ? lengths[k] * b : 1.5;
        // The peak is shared so the notes sum to 0.95: a four-note chord peaks at 0.2375 each.
        const double peak = 0.95 / static_cast<double>(frequencies.size());
        for (const double hz : frequencies) {
            PlannedTone tone;
            tone.frequency = hz;
            tone.start = t;
            tone.peak = peak;
            tone.peakTime = t + 0.01;
            tone.fadeEnd = t + 2.5 * d;
            tone.stop = t + 2.5 * d + 0.01;
            tone.beat = static_cast<int>(k);
            plan.tones.push_back(tone);
        }
    }
    const double lastStart = beats.empty() ? plan.t0 : plan.beatTimes.back();
    // The run completes one beat plus 0.5 s after the last beat starts; with no beats, after t0.
    plan.completionTime = lastStart + b + 0.5;
    return plan;
}

} // namespace quendel
