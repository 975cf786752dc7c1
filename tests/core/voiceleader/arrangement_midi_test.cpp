/*
 * Exercises the arrangement MIDI writer by passing bytes from arrangementMidiFile through the test
 * MIDI reader and checking tracks, meta events and notes. handMade builds a three-measure grid
 * with a playable triad, an unplayable chord, a single note and a four-note chord, with one masked
 * string. Other tests check the file against the playback path (buildBeatSequence, chordLengths,
 * voicingsForPlayback) so that the file and Play agree on beats, lengths and pitches. Further
 * tests cover the optional click track, per-string tracks, empty output, key signatures and file
 * names.
 */
#include "core/voiceleader/arrangement_midi.h"

#include "core/audio/progression_schedule.h"
#include "core/theory/notes.h"
#include "core/voiceleader/progression_builder.h"
#include "core/voiceleader/voice_leader_operations.h"

#include "../audio/midi_reader.h"
#include "vl_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace quendel {
namespace {

using testing::notesOf;
using testing::readMidi;
using testing::ReadMidiFile;
using testing::ReadMidiNote;

// Ticks per quarter note. The file's division must match it, so beat k starts at tick k × 480.
constexpr std::uint32_t kBeat = 480;

using testing::chordOf;

// EXPECT rather than ASSERT lets a parse failure report its error and still return an empty file.
// That file's missing tracks then fail the caller's checks.
ReadMidiFile readBack(const std::vector<std::uint8_t>& bytes) {
    std::string error;
    auto file = readMidi(bytes, &error);
    EXPECT_TRUE(file) << error;
    return file.value_or(ReadMidiFile{});
}

// Collects marker meta events (type 0x06) as (tick, text) pairs in track order.
std::vector<std::pair<std::uint32_t, std::string>> markersOf(const testing::ReadMidiTrack& track) {
    std::vector<std::pair<std::uint32_t, std::string>> out;
    for (const auto* e : track.metas(0x06))
        out.emplace_back(e->tick, e->text());
    return out;
}

// Three measures: a triad on the first beat, a chord the copedent cannot play on the second, a
// single note on the second beat of the next measure and four notes on the last downbeat;
// string 2 is masked.
ArrangementMidiInput handMade(int beats, int tempo) {
    ArrangementMidiInput input;
    input.measures = emptyMeasures(3, beats);
    // A chord given no voicing is the unplayable case: its slot is named, but nothing is stored in
    // voicings.
    const auto put = [&](Position p, ChordInSlot chord, std::optional<Voicing> voicing) {
        input.measures[std::size_t(p.measureIndex)].slots[std::size_t(p.slotIndex)].chord = chord;
        if (voicing) input.voicings.emplace(p, std::move(*voicing));
    };
    put({0, 0}, {"C", "Major Triad"}, chordOf({"C4", "E4", "G4"}));
    put({0, 1}, {"D", "7"}, std::nullopt);
    put({1, 1}, {"F", "Minor Triad"}, chordOf({"F4"}));
    put({2, 0}, {"G", "7"}, chordOf({"G3", "B3", "D4", "F4"}));
    input.maskedStrings = {2};
    input.tempo = tempo;
    input.timeSignature = beats == 3 ? "3/4" : "4/4";
    input.tonalCenter = "Eb";
    return input;
}

TEST(ArrangementMidi, ChordsSoundOnTheirBeatsForTheirLengthsAtTheExtremeTempos) {
    for (const int beats : {3, 4}) {
        for (const int tempo : {40, 500}) {
            SCOPED_TRACE(std::to_string(tempo) + " bpm in " + std::to_string(beats) + "/4");
            const ArrangementMidiInput input = handMade(beats, tempo);
            const ReadMidiFile file = readBack(arrangementMidiFile(input, {}));
            EXPECT_EQ(file.format, 1);
            EXPECT_EQ(file.division, 480);
            // Without the click option the file has only the conductor track and the Steel track.
            ASSERT_EQ(file.tracks.size(), 2u) << "conductor and Steel only";

            const auto& conductor = file.tracks[0];
            // The tempo meta holds microseconds per quarter note: 60,000,000 / 40 = 1,500,000 and
            // 60,000,000 / 500 = 120,000, written big-endian in three bytes.
            const std::uint32_t micros = tempo == 40 ? 1'500'000 : 120'000;
            ASSERT_EQ(conductor.metas(0x51).size(), 1u);
            EXPECT_EQ(conductor.metas(0x51)[0]->tick, 0u);
            EXPECT_EQ(conductor.metas(0x51)[0]->data,
                      (std::vector<std::uint8_t>{std::uint8_t(micros >> 16),
                                                 std::uint8_t(micros >> 8), std::uint8_t(micros)}));
            // Time signature bytes are the numerator, the denominator as a power of two (2 for
            // quarters), 24 MIDI clocks per click and 8 thirty-second notes per quarter.
            ASSERT_EQ(conductor.metas(0x58).size(), 1u);
            EXPECT_EQ(conductor.metas(0x58)[0]->data,
                      (std::vector<std::uint8_t>{std::uint8_t(beats), 2, 24, 8}));
            // The key signature for the Eb tonal centre is -3 fifths, written as the byte 0xFD,
            // followed by 0 for major.
            ASSERT_EQ(conductor.metas(0x59).size(), 1u);
            EXPECT_EQ(conductor.metas(0x59)[0]->data, (std::vector<std::uint8_t>{0xFD, 0}));
            // The impossible chord leaves no marker.
            const auto b = static_cast<std::uint32_t>(beats);
            // With b = 4, Fm at measure 1, slot 1 sits at 5 × 480 = 2400 and G7 at 8 × 480 = 3840.
            // Marker texts use short chord names.
            EXPECT_EQ(markersOf(conductor),
                      (std::vector<std::pair<std::uint32_t, std::string>>{
                          {0, "C"}, {(b + 1) * kBeat, "Fm"}, {2 * b * kBeat, "G7"}}));

            const auto* steel = file.track("Steel");
            ASSERT_NE(steel, nullptr);
            EXPECT_EQ(steel->events.front().tick, 0u);
            // Program 26 of General MIDI before any note.
            const auto program = std::find_if(steel->events.begin(), steel->events.end(),
                                              [](const auto& e) { return e.status == 0xC0; });
            ASSERT_NE(program, steel->events.end());
            // Program numbers are zero-based in the file, so byte 25 is General MIDI program 26.
            EXPECT_EQ(program->data, (std::vector<std::uint8_t>{25}));

            // The triad stops where the impossible chord's slot begins; the single note holds to
            // the bar line; string 2 is masked (E4 of the triad, B3 of the last chord). Play's
            // balance: the notes of a chord share what one note has alone.
            const int two = midiVelocityForPeak(0.95 / 2);
            const int three = midiVelocityForPeak(0.95 / 3);
            const int one = midiVelocityForPeak(0.95);
            EXPECT_GT(one, two);
            EXPECT_GT(two, three);
            const std::vector<ReadMidiNote> expected{
                {0, 60, two, 0, kBeat},
                {0, 67, two, 0, kBeat},
                {0, 65, one, (b + 1) * kBeat, 2 * b * kBeat},
                {0, 55, three, 2 * b * kBeat, 3 * b * kBeat},
                {0, 62, three, 2 * b * kBeat, 3 * b * kBeat},
                {0, 65, three, 2 * b * kBeat, 3 * b * kBeat},
            };
            EXPECT_EQ(notesOf(*steel), expected);
            // Every track lasts the whole grid, trailing empty beats included.
            for (const auto& track : file.tracks)
                EXPECT_EQ(track.events.back().tick, 3 * b * kBeat);
        }
    }
}

TEST(ArrangementMidi, LengthsAreThePlaybackChordLengths) {
    // The same beats and lengths as Play takes them, whatever the grid.
    const ArrangementMidiInput input = handMade(4, 120);
    // Play's sequence has one entry per beat, with a voicing only where a chord is playable, and
    // chordLengths gives each beat's length in beats.
    const auto beats = buildBeatSequence(input.measures, input.voicings, 1);
    const auto lengths = chordLengths(beats);
    const ReadMidiFile file = readBack(arrangementMidiFile(input, {}));
    const auto* steel = file.track("Steel");
    ASSERT_NE(steel, nullptr);
    std::set<std::uint32_t> starts;
    for (const auto& note : notesOf(*steel)) {
        // Notes must start on a beat and last chordLengths beats at that beat. In this grid the
        // triad lasts 1 beat, the F4 3 beats (5 to 8) and the G7 4 beats.
        ASSERT_EQ(note.start % kBeat, 0u);
        const std::size_t k = note.start / kBeat;
        ASSERT_LT(k, beats.size());
        EXPECT_TRUE(beats[k].voicing) << "a note on a beat without a chord";
        EXPECT_EQ(note.end - note.start, std::uint32_t(lengths[k]) * kBeat) << "beat " << k;
        starts.insert(note.start);
    }
    // Every beat with a voicing must start notes and no other beat may, so the unplayable D7 at
    // beat 1 stays silent.
    for (std::size_t k = 0; k < beats.size(); ++k)
        EXPECT_EQ(starts.count(std::uint32_t(k) * kBeat) == 1, beats[k].voicing.has_value())
            << "beat " << k;
}

TEST(ArrangementMidi, TheClickTrackPlaysEveryBeatOnChannelTenOnlyWhenAsked) {
    ArrangementMidiInput input = handMade(4, 120);
    // A pasted two-beat measure: the meter changes there and back, its first beat is a downbeat.
    input.measures[1].slots.resize(2);
    std::erase_if(input.voicings, [](const auto& v) { return v.first.measureIndex == 1; });
    input.measures[1].slots[1].chord.reset();

    ArrangementMidiOptions options;
    // Default options write no Click track.
    EXPECT_EQ(readBack(arrangementMidiFile(input, options)).track("Click"), nullptr);
    options.click = true;
    const ReadMidiFile file = readBack(arrangementMidiFile(input, options));
    const auto* click = file.track("Click");
    ASSERT_NE(click, nullptr);
    const auto notes = notesOf(*click);
    ASSERT_EQ(notes.size(), 10u) << "one click a beat, empty beats too";
    const std::set<std::uint32_t> downbeats{0, 4 * kBeat, 6 * kBeat};
    for (std::size_t k = 0; k < notes.size(); ++k) {
        const auto& n = notes[k];
        EXPECT_EQ(n.start, std::uint32_t(k) * kBeat);
        // Channel 9 counted from zero is MIDI channel ten, the General MIDI percussion channel;
        // the Steel notes must stay off it.
        EXPECT_EQ(n.channel, 9);
        EXPECT_GT(n.end, n.start);
        // Each click ends before the next beat starts.
        EXPECT_LT(n.end, n.start + kBeat);
        const bool downbeat = downbeats.count(n.start) > 0;
        EXPECT_EQ(n.key, downbeat ? kAccentClickKey : kClickKey) << "beat " << k;
        EXPECT_EQ(n.velocity, downbeat ? kAccentClickVelocity : kClickVelocity) << "beat " << k;
    }
    EXPECT_GT(kAccentClickVelocity, kClickVelocity);
    for (const auto& note : notesOf(*file.track("Steel")))
        EXPECT_NE(note.channel, 9);

    std::vector<std::pair<std::uint32_t, int>> meters;
    for (const auto* e : file.tracks[0].metas(0x58))
        meters.emplace_back(e->tick, e->data[0]);
    // A time signature event appears at each meter change: 4 at tick 0, 2 where the short measure
    // starts, and 4 again after it.
    EXPECT_EQ(meters,
              (std::vector<std::pair<std::uint32_t, int>>{{0, 4}, {4 * kBeat, 2}, {6 * kBeat, 4}}));

    // Play sounds no click at volume 0; neither does the file.
    input.clickVolume = 0.0;
    EXPECT_EQ(readBack(arrangementMidiFile(input, options)).track("Click"), nullptr);
}

// An arrangement calculated on E9 as the Voice Leader does it, with a masked string and a chord
// whose string buttons were changed: the file holds each voicing's sounding notes, string by
// string.
TEST(ArrangementMidi, PitchesAreTheSoundingNotesOfThePlaybackVoicings) {
    const Copedent& e9 = testing::e9Copedent();
    VoiceLeader vl;
    VoiceLeaderState state;
    state.measures = testing::gridWith({{{0, 0}, {"E", "7"}},
                                        {{0, 2}, {"A", "7"}},
                                        {{1, 0}, {"B", "7"}},
                                        {{2, 1}, {"E", "Major Triad"}}});
    // Calculates voicings for the four chords, so the arrangement holds one entry per chord.
    smartRecalculateProgression(state, vl, e9);
    ASSERT_EQ(state.voiceLeadingArrangement.size(), 4u);

    const auto before = voicingsForPlayback(state, vl, e9);
    ASSERT_EQ(before.size(), 4u);
    const auto playedStrings = [](const Voicing& v) {
        std::vector<int> ids;
        for (const auto& n : v.notes)
            if (n.isPlayedInVoicing && n.finalNote) ids.push_back(n.stringId);
        return ids;
    };
    ASSERT_TRUE(before[0] && before[1]);
    const std::vector<int> firstStrings = playedStrings(*before[0]);
    ASSERT_GE(firstStrings.size(), 2u);
    // Masks the first played string of the first voicing, so that string drops out of every chord.
    state.maskedStrings = {firstStrings.front()};
    // The A7 (second in arrangement order) loses one of its played strings by its buttons.
    Arrangement ordered = inArrangementOrder(state.voiceLeadingArrangement);
    std::vector<int> secondStrings = playedStrings(*before[1]);
    // Removing the masked string first makes switchedOff a different string, so masking and button
    // changes can be told apart.
    std::erase(secondStrings, state.maskedStrings.front());
    ASSERT_FALSE(secondStrings.empty());
    const int switchedOff = secondStrings.back();
    // The A7 sits at measure 0, slot 2; only its customizations change.
    for (auto& entry : state.voiceLeadingArrangement)
        if (entry.position() == Position{0, 2}) {
            ColorButtonStates states;
            states.set(ColorButtonStates::keyFor(switchedOff), false);
            entry.customizations.colorButtonStates = states;
        }

    const auto voicings = voicingsForPlayback(state, vl, e9);
    // Both are taken after the changes, so they include the mask and the switched-off button.
    const ArrangementMidiInput input = arrangementMidiInput(state, vl, e9);
    ArrangementMidiOptions options;
    options.perString = true;
    const ReadMidiFile file = readBack(arrangementMidiFile(input, options));
    // perString adds one track per E9 string to the conductor and Steel tracks.
    ASSERT_EQ(file.tracks.size(), 2 + e9.strings.size());

    const auto beats = buildBeatSequence(state.measures, input.voicings, 1);
    const std::vector<int> lengths = chordLengths(beats);
    // A multiset, because two strings can sound the same key at the same tick.
    std::multiset<std::pair<std::uint32_t, int>> expected; // tick, key
    std::map<int, std::vector<std::pair<std::uint32_t, int>>> expectedByString;
    ordered = inArrangementOrder(state.voiceLeadingArrangement);
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        ASSERT_TRUE(voicings[i]);
        const Position p = ordered[i].position();
        // The tick assumes four slots a measure, so {0, 2} is tick 960.
        const auto tick = std::uint32_t(p.measureIndex * 4 + p.slotIndex) * kBeat;
        for (const auto& n : voicings[i]->notes) {
            if (!n.isPlayedInVoicing || !n.finalNote) continue;
            if (n.stringId == state.maskedStrings.front()) continue;
            const int key = absolutePitch(*n.finalNote) + 12; // C4 is key 60
            expected.insert({tick, key});
            // Each string's expected list keeps arrangement order, which its track's notes must
            // match in order.
            expectedByString[n.stringId].push_back({tick, key});
        }
    }
    std::multiset<std::pair<std::uint32_t, int>> actual;
    for (const auto& n : notesOf(*file.track("Steel"))) {
        actual.insert({n.start, n.key});
        // Each Steel note lasts the chordLengths value of the beat it starts on.
        EXPECT_EQ(n.end - n.start, std::uint32_t(lengths[n.start / kBeat]) * kBeat);
    }
    EXPECT_EQ(actual, expected);

    for (const auto& string : e9.strings) {
        // Per-string track names join Steel and the string id with an en dash (U+2013).
        const auto* track = file.track("Steel \u2013 string " + std::to_string(string.id));
        ASSERT_NE(track, nullptr) << string.id;
        std::vector<std::pair<std::uint32_t, int>> notes;
        std::set<int> channels;
        for (const auto& n : notesOf(*track)) {
            notes.push_back({n.start, n.key});
            channels.insert(n.channel);
        }
        EXPECT_EQ(notes, expectedByString[string.id]) << "string " << string.id;
        // A string track uses one channel at most; a silent string uses none.
        EXPECT_LE(channels.size(), 1u);
        EXPECT_EQ(channels.count(9), 0u) << "never the percussion channel";
    }
    // The masked string gets no notes anywhere, while the switched-off string is silent only at
    // tick 960, the A7's beat.
    EXPECT_TRUE(expectedByString[state.maskedStrings.front()].empty());
    for (const auto& [tick, key] : expectedByString[switchedOff])
        EXPECT_NE(tick, 2 * kBeat) << "the switched-off string sounds in the A7";
}

TEST(ArrangementMidi, NothingToWriteWithoutAPlayableChord) {
    ArrangementMidiInput input = handMade(4, 120);
    // With no voicings every chord is unplayable, and the writer returns no bytes at all, as it
    // does for a default input.
    input.voicings.clear(); // every chord impossible
    EXPECT_TRUE(arrangementMidiFile(input, {}).empty());
    EXPECT_TRUE(arrangementMidiFile(ArrangementMidiInput{}, {}).empty());
}

TEST(ArrangementMidi, KeySignaturesAndFileNames) {
    const struct {
        const char* key;
        int fifths;
    } keys[] = {{"C", 0},   {"G", 1},   {"F#", 6},   {"Db", -5}, {"Gb", -6}, {"Am", 0},
                {"Cm", -3}, {"F#m", 3}, {"Bbm", -5}, {"G#m", 5}, {"", 0}};
    // Major keys count sharps as positive and flats as negative fifths. A minor key takes its
    // relative major's count, so Cm is -3 like Eb and F#m is 3 like A.
    for (const auto& k : keys)
        EXPECT_EQ(keySignatureFifths(k.key), k.fifths) << k.key;

    // Spaces become underscores, while other punctuation, dots and slashes are dropped, so no path
    // separator survives. A title left with nothing falls back to Quendel.mid.
    EXPECT_EQ(midiFileName("Twelve Bar Blues!"), "Twelve_Bar_Blues.mid");
    EXPECT_EQ(midiFileName("../../etc/passwd"), "etcpasswd.mid");
    EXPECT_EQ(midiFileName("///"), "Quendel.mid");
}

} // namespace
} // namespace quendel
