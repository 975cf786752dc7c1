#pragma once

#include "core/audio/midi_file.h"
#include "core/copedent/copedent.h"
#include "core/engine/voicing.h"
#include "core/progression/measure.h"
#include "core/voiceleader/voice_leader.h"
#include "core/voiceleader/voice_leader_state.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quendel {

// The Voice Leader's arrangement as a MIDI file, sounding what Play sounds: the same beats, the
// same voicings on the unmasked strings, each chord as long as Play holds it and as loud as Play
// balances it. Beat k of the grid starts at tick k · 480 (one quarter note a beat), from the first
// measure on.
//
// Tracks: the conductor (name, meter, key, tempo, a marker with each chord's name on its beat),
// "Steel" (every chord), "Click" on the percussion channel when asked (a high wood block on each
// measure's first beat, a low one on the others) and, when asked, one track per string of the
// copedent ("Steel – string 1" …) holding that string's notes. A chord the copedent cannot play
// writes nothing, neither notes nor marker.

inline constexpr int kSteelGuitarProgram = 25; // General MIDI program 26, counted from zero
inline constexpr int kSteelChannel = 0;
inline constexpr int kAccentClickKey = 76; // Hi Wood Block
inline constexpr int kClickKey = 77;       // Low Wood Block
inline constexpr int kAccentClickVelocity = 120;
inline constexpr int kClickVelocity = 80;

struct ArrangementMidiOptions {
    bool click = false;     // the metronome's clicks, as Play sounds them when it is on
    bool perString = false; // one more track per string
    std::string title;      // the conductor track's name; none when empty
};

// Everything the file is made of.
struct ArrangementMidiInput {
    std::vector<Measure> measures;
    std::map<Position, Voicing> voicings; // the voicing each chord plays; none when impossible
    int tempo = 120;
    std::string timeSignature = "4/4";
    std::string tonalCenter = "C";
    double clickVolume = 0.1;
    std::vector<int> maskedStrings;
    std::vector<int> stringIds; // the copedent's strings, for the per-string tracks
};

// The arrangement of the state as Play takes it: the chords' playback voicings by position.
ArrangementMidiInput arrangementMidiInput(const VoiceLeaderState& state, VoiceLeader& voiceLeader,
                                          const Copedent& copedent);

std::vector<MidiTrack> arrangementMidiTracks(const ArrangementMidiInput& input,
                                             const ArrangementMidiOptions& options);

// The file's bytes; empty when no chord of the arrangement has a voicing.
std::vector<std::uint8_t> arrangementMidiFile(const ArrangementMidiInput& input,
                                              const ArrangementMidiOptions& options);

// Play gives each of n notes a peak of 0.95 / n; with the General MIDI velocity curve (loudness
// grows with the square of the velocity) this velocity gives a note the same share: 127 · √peak.
int midiVelocityForPeak(double peak);

// The key signature of a key ("Eb", "F#m"): sharps (positive) or flats (negative).
int keySignatureFifths(std::string_view key);

// A safe file name for the export, by the same rule as the program's other exports
// ("Twelve Bar!" gives "Twelve_Bar.mid").
std::string midiFileName(std::string_view baseName);

} // namespace quendel
