/*
 * Exports the voice-leading arrangement as MIDI. arrangementMidiInput gathers the playback
 * voicings keyed by grid position, together with the tempo, meter, key, click and masking settings
 * and the sorted string ids. arrangementMidiTracks rebuilds the beat sequence and the progression
 * plan and turns each planned tone into note events: a conductor track with meter, key, tempo and
 * chord markers, a Steel track, optional per-string tracks that tell each tone's string, and a
 * click track only when clicks were planned. arrangementMidiFile encodes those tracks, and the
 * remaining helpers map tone peaks to velocities, key names to signatures and base names to file
 * names.
 */
#include "core/voiceleader/arrangement_midi.h"

#include "core/audio/progression_schedule.h"
#include "core/files/file_kinds.h"
#include "core/theory/chord_names.h"
#include "core/theory/keys.h"
#include "core/theory/notes.h"
#include "core/voiceleader/voice_leader_operations.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace quendel {
namespace {

// One beat spans one quarter note's worth of ticks.
constexpr auto kBeatTicks = static_cast<std::uint32_t>(kMidiTicksPerQuarter);

// Example: beat 3 starts at 3 × kBeatTicks.
std::uint32_t beatTick(std::size_t beat) {
    return static_cast<std::uint32_t>(beat) * kBeatTicks;
}

// The MIDI key of a tone Play sounds (A4 = 440 Hz is key 69).
int midiKey(double frequency) {
    // Example: 880 Hz is one octave above A4, so 69 + 12 × 1 = key 81.
    return static_cast<int>(std::lround(69.0 + 12.0 * std::log2(frequency / 440.0)));
}

bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The string that sounds a tone of a voicing: the first not yet taken whose note has its
// frequency (two strings in unison each take one tone).
std::optional<int> stringOfTone(const Voicing& voicing, double frequency,
                                const std::vector<int>& maskedStrings, std::vector<bool>& taken) {
    for (std::size_t i = 0; i < voicing.notes.size(); ++i) {
        const StringNote& note = voicing.notes[i];
        // Strings that are already used, unplayed, without a final note, masked or holding an
        // invalid note are passed over; the frequency test then asks for an exact match.
        if (taken[i] || !note.isPlayedInVoicing || !note.finalNote ||
            contains(maskedStrings, note.stringId) || !isValidNote(*note.finalNote))
            continue;
        if (noteToFrequency(*note.finalNote) != frequency) continue;
        // Marking the index lets a second tone of the same frequency find the unison string. A
        // third such tone finds nothing and gets nullopt.
        taken[i] = true;
        return note.stringId;
    }
    return std::nullopt;
}

// Channels for the per-string tracks: any but the Steel track's and the percussion channel,
// used again in turn when a copedent has more strings than that.
int stringChannel(std::size_t index) {
    static constexpr std::array<int, 14> channels{1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15};
    // Example: index 14 wraps to channels[0], channel 1.
    return channels[index % channels.size()];
}

} // namespace

ArrangementMidiInput arrangementMidiInput(const VoiceLeaderState& state, VoiceLeader& voiceLeader,
                                          const Copedent& copedent) {
    ArrangementMidiInput input;
    // As Play takes it: the playback voicings paired with the entries in arrangement order.
    const auto voicings = voicingsForPlayback(state, voiceLeader, copedent);
    const Arrangement ordered = inArrangementOrder(state.voiceLeadingArrangement);
    // Voicings are paired with sorted entries by index and the pairing stops at the shorter list;
    // a missing voicing leaves its position out of the map.
    for (std::size_t i = 0; i < ordered.size() && i < voicings.size(); ++i)
        if (voicings[i]) input.voicings.emplace(ordered[i].position(), *voicings[i]);
    input.measures = state.measures;
    input.tempo = state.tempo;
    input.timeSignature = state.timeSignature;
    input.tonalCenter = state.tonalCenter;
    input.clickVolume = state.clickVolume;
    input.maskedStrings = state.maskedStrings;
    for (const auto& string : copedent.strings)
        input.stringIds.push_back(string.id);
    // Sorting makes per-string channels follow ascending string id.
    std::sort(input.stringIds.begin(), input.stringIds.end());
    return input;
}

std::vector<MidiTrack> arrangementMidiTracks(const ArrangementMidiInput& input,
                                             const ArrangementMidiOptions& options) {
    const std::vector<BeatItem> beats = buildBeatSequence(input.measures, input.voicings, 1);
    // lengths is read by beat index further down to decide how long each chord is held.
    const std::vector<int> lengths = chordLengths(beats);
    PlaybackSettings settings;
    settings.tempo = input.tempo;
    settings.metronomeEnabled = options.click;
    settings.clickVolume = input.clickVolume;
    settings.maskedStrings = input.maskedStrings;
    const ProgressionPlan plan = planProgression(beats, settings, 0.0);
    // Every track ends after the last beat of the sequence.
    const std::uint32_t endTick = beatTick(beats.size());

    MidiTrack conductor;
    conductor.endTick = endTick;
    if (!options.title.empty()) conductor.events.push_back(midiTrackName(0, options.title));
    // The progression's meter, changed wherever a measure holds another number of beats (a
    // pasted shorter measure) so that the bar lines fall where the grid's do.
    int meter = beatsPerMeasure(input.timeSignature);
    conductor.events.push_back(midiTimeSignature(0, meter));
    for (std::size_t k = 0; k < beats.size(); ++k) {
        if (beats[k].slotIndex != 0) continue;
        const auto& slots = input.measures[static_cast<std::size_t>(beats[k].measureIndex)].slots;
        const int size = static_cast<int>(slots.size());
        if (size == meter) continue;
        // Example: meter 4 and a first measure of 3 slots: the tick-0 event is overwritten, not
        // doubled; a later 4-slot measure then adds a change at its first beat's tick.
        if (k == 0)
            conductor.events.back() = midiTimeSignature(0, size);
        else
            conductor.events.push_back(midiTimeSignature(beatTick(k), size));
        meter = size;
    }
    conductor.events.push_back(
        midiKeySignature(0, keySignatureFifths(input.tonalCenter), isMinorKey(input.tonalCenter)));
    conductor.events.push_back(midiTempo(0, input.tempo));
    // A marker is written only where a beat holds both a chord and a voicing.
    for (std::size_t k = 0; k < beats.size(); ++k)
        if (beats[k].chord && beats[k].voicing)
            conductor.events.push_back(
                midiMarker(beatTick(k), convertToConventionalName(*beats[k].chord)));

    MidiTrack steel;
    steel.endTick = endTick;
    steel.events.push_back(midiTrackName(0, "Steel"));
    steel.events.push_back(midiProgramChange(0, kSteelChannel, kSteelGuitarProgram));

    struct StringTrack {
        int channel = 0;
        MidiTrack track;
    };
    std::map<int, StringTrack> strings; // by string id
    // Each string gets its named track and program change up front, so a string that sounds no
    // tone still has a track.
    if (options.perString)
        for (std::size_t i = 0; i < input.stringIds.size(); ++i) {
            const int id = input.stringIds[i];
            StringTrack& string = strings[id];
            string.channel = stringChannel(i);
            string.track.endTick = endTick;
            string.track.events.push_back(
                midiTrackName(0, "Steel \u2013 string " + std::to_string(id)));
            string.track.events.push_back(
                midiProgramChange(0, string.channel, kSteelGuitarProgram));
        }

    MidiTrack click;
    click.endTick = endTick;
    click.events.push_back(midiTrackName(0, "Click"));
    // Set by the first click tone; without one the click track is left out.
    bool clicks = false;

    // The tones of the plan, beat by beat: a chord's tones come together after its beat's click.
    std::vector<bool> taken;
    // taken is reset whenever the beat changes, which assumes that a beat's tones follow one
    // another in plan.tones.
    int takenBeat = -1;
    for (const PlannedTone& tone : plan.tones) {
        const auto k = static_cast<std::size_t>(tone.beat);
        const std::uint32_t start = beatTick(k);
        if (tone.click) {
            // A click counts as accented only when its frequency is exactly the downbeat one.
            const bool accent = tone.frequency == kDownbeatHz;
            const double seconds = tone.stop - tone.start;
            const auto ticks = static_cast<std::uint32_t>(
                std::max(1L, std::lround(seconds / plan.beatLength * kMidiTicksPerQuarter)));
            click.events.push_back(midiNoteOn(start, kMidiPercussionChannel,
                                              accent ? kAccentClickKey : kClickKey,
                                              accent ? kAccentClickVelocity : kClickVelocity));
            click.events.push_back(midiNoteOff(start + ticks, kMidiPercussionChannel,
                                               accent ? kAccentClickKey : kClickKey));
            clicks = true;
            continue;
        }
        // A chord is held for its length in beats, as Play holds it.
        const std::uint32_t end = beatTick(k + static_cast<std::size_t>(std::max(1, lengths[k])));
        const int key = midiKey(tone.frequency);
        const int velocity = midiVelocityForPeak(tone.peak);
        steel.events.push_back(midiNoteOn(start, kSteelChannel, key, velocity));
        steel.events.push_back(midiNoteOff(end, kSteelChannel, key));
        // The Steel note has already been written at this point, so skipping here affects only the
        // per-string tracks.
        if (!options.perString || !beats[k].voicing) continue;
        if (tone.beat != takenBeat) {
            taken.assign(beats[k].voicing->notes.size(), false);
            takenBeat = tone.beat;
        }
        const auto stringId =
            stringOfTone(*beats[k].voicing, tone.frequency, input.maskedStrings, taken);
        if (!stringId) continue;
        const auto string = strings.find(*stringId);
        // A tone is dropped from the string tracks when no string matches or the string id is not
        // one of the copedent's.
        if (string == strings.end()) continue;
        MidiTrack& track = string->second.track;
        track.events.push_back(midiNoteOn(start, string->second.channel, key, velocity));
        track.events.push_back(midiNoteOff(end, string->second.channel, key));
    }

    // Order: conductor, Steel, click when present, then the strings by ascending id, as the map
    // iterates.
    std::vector<MidiTrack> tracks;
    tracks.push_back(std::move(conductor));
    tracks.push_back(std::move(steel));
    if (clicks) tracks.push_back(std::move(click));
    for (auto& [id, string] : strings)
        tracks.push_back(std::move(string.track));
    return tracks;
}

std::vector<std::uint8_t> arrangementMidiFile(const ArrangementMidiInput& input,
                                              const ArrangementMidiOptions& options) {
    // With no voicings at all no bytes are produced.
    if (input.voicings.empty()) return {};
    return encodeMidiFile(arrangementMidiTracks(input, options));
}

int midiVelocityForPeak(double peak) {
    // The negated test also catches NaN, so zero, negative and NaN peaks all give velocity 1.
    if (!(peak > 0.0)) return 1;
    // Example: peak 0.25 → sqrt 0.5 → 63.5 → 64; peaks above 1 are held at 127.
    return std::clamp(static_cast<int>(std::lround(127.0 * std::sqrt(peak))), 1, 127);
}

int keySignatureFifths(std::string_view key) {
    // Major keys by name; a minor key takes its relative major's signature.
    static constexpr std::array<std::pair<std::string_view, int>, 15> majors{{{"C", 0},
                                                                              {"G", 1},
                                                                              {"D", 2},
                                                                              {"A", 3},
                                                                              {"E", 4},
                                                                              {"B", 5},
                                                                              {"F#", 6},
                                                                              {"C#", 7},
                                                                              {"F", -1},
                                                                              {"Bb", -2},
                                                                              {"Eb", -3},
                                                                              {"Ab", -4},
                                                                              {"Db", -5},
                                                                              {"Gb", -6},
                                                                              {"Cb", -7}}};
    // Minor keys are swapped for their relative major before the exact name lookup.
    const std::string major = isMinorKey(key) ? getRelativeKey(key) : std::string(key);
    for (const auto& [name, fifths] : majors)
        if (name == major) return fifths;
    // Another spelling: the usual signature of its relative major's pitch class.
    static constexpr std::array<int, 12> byPitchClass{0, -5, 2, -3, 4, -1, 6, 1, -4, 3, -2, 5};
    try {
        const int root = pitchClassOf(getBaseKey(key));
        // A minor root moves up three semitones to its relative major's pitch class. Example: root
        // 9 in minor gives index (9 + 3) % 12 = 0.
        return byPitchClass[static_cast<std::size_t>((root + (isMinorKey(key) ? 3 : 0)) % 12)];
    } catch (const NoteError&) {
        // A key whose root can't be parsed falls back to no sharps or flats.
        return 0;
    }
}

std::string midiFileName(std::string_view baseName) {
    // The program's rule for safe names; a kind of its own would only change the extension.
    std::string name = generateFileName("midi", baseName);
    // Only the text after the last dot is cut, so earlier dots stay; a name with no dot keeps all
    // of it.
    if (const auto dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
    return name + ".mid";
}

} // namespace quendel
