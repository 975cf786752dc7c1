#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace quendel {

// A Standard MIDI File (format 1) built from tracks of timed events. Every event is written with
// its own status byte (no running status), so any reader takes it the same way.

inline constexpr int kMidiTicksPerQuarter = 480;
// The General MIDI percussion channel ("channel 10"), zero-based.
inline constexpr int kMidiPercussionChannel = 9;

// One event at a tick from the start of its track: a channel message (status 0x80-0xEF with its
// one or two data bytes) or a meta event (status 0xFF, its type and its payload).
struct MidiEvent {
    std::uint32_t tick = 0;
    std::uint8_t status = 0;
    std::uint8_t metaType = 0; // meta events only
    std::vector<std::uint8_t> data;
};

struct MidiTrack {
    std::vector<MidiEvent> events;
    // The end-of-track event comes at this tick, or after the last event when that is later.
    std::uint32_t endTick = 0;
};

// Channel messages; channel 0-15, key and velocity 0-127 (held to the range).
MidiEvent midiNoteOn(std::uint32_t tick, int channel, int key, int velocity);
MidiEvent midiNoteOff(std::uint32_t tick, int channel, int key);
MidiEvent midiProgramChange(std::uint32_t tick, int channel, int program);

// Meta events.
MidiEvent midiTrackName(std::uint32_t tick, std::string_view name);
MidiEvent midiMarker(std::uint32_t tick, std::string_view text);
// Microseconds per quarter note for a tempo in beats (quarter notes) per minute.
MidiEvent midiTempo(std::uint32_t tick, int beatsPerMinute);
// A meter of `beats` quarter notes, with the metronome clicking on each quarter.
MidiEvent midiTimeSignature(std::uint32_t tick, int beats);
// `fifths` sharps (positive) or flats (negative), -7..7.
MidiEvent midiKeySignature(std::uint32_t tick, int fifths, bool minor);

// The variable-length quantity of a delta time or length: 7 bits a byte, most significant first,
// every byte but the last with its top bit set. Values above 0x0FFFFFFF are held to it.
void appendVariableLength(std::vector<std::uint8_t>& out, std::uint32_t value);

// The whole file. Events of a track are written in tick order; at the same tick a note's end
// comes before anything else and a note's start after everything else, so a note struck again
// on the beat where it ends is heard again.
std::vector<std::uint8_t> encodeMidiFile(const std::vector<MidiTrack>& tracks,
                                         int ticksPerQuarter = kMidiTicksPerQuarter);

} // namespace quendel
