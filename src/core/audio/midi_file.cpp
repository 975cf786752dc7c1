/*
 * Builds Standard MIDI File bytes. Small helpers make channel and meta events, holding their data
 * to range. encodeTrack orders a track's events through pointers, first by tick and then by
 * orderAtTick within a tick. It writes each event with a variable-length delta and its own status
 * byte, then an end-of-track event. encodeMidiFile writes the header chunk and wraps each encoded
 * track in a length-prefixed chunk; the given tracks themselves are never modified.
 */
#include "core/audio/midi_file.h"

#include <algorithm>
#include <cmath>

namespace quendel {
namespace {

std::uint8_t dataByte(int value) {
    // Data bytes carry 7 bits; clamping keeps the top bit clear, so a value is never read as a
    // status byte.
    return static_cast<std::uint8_t>(std::clamp(value, 0, 127));
}

std::uint8_t channelStatus(std::uint8_t kind, int channel) {
    // High nibble is the message kind, low nibble the channel: kind 0x90 on channel 3 gives 0x93.
    return static_cast<std::uint8_t>(kind | std::clamp(channel, 0, 15));
}

MidiEvent metaEvent(std::uint32_t tick, std::uint8_t type, std::vector<std::uint8_t> data) {
    MidiEvent event;
    event.tick = tick;
    event.status = 0xFF;
    event.metaType = type;
    event.data = std::move(data);
    return event;
}

MidiEvent textEvent(std::uint32_t tick, std::uint8_t type, std::string_view text) {
    return metaEvent(tick, type, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Where an event goes among the events of its tick: note ends first, note starts last.
int orderAtTick(const MidiEvent& event) {
    const std::uint8_t kind = event.status & 0xF0;
    // A note-on with velocity 0 ends a note just like 0x80, so both rank first (0), other events
    // 1, real note starts 2.
    if (kind == 0x80 || (kind == 0x90 && !event.data.empty() && event.data.back() == 0)) return 0;
    if (kind == 0x90) return 2;
    return 1;
}

void appendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    // Most significant byte first: 6 in 4 bytes gives 00 00 00 06.
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
}

// Only the four tag characters are written; the literal's terminating null is dropped.
void appendTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}

std::vector<std::uint8_t> encodeTrack(const MidiTrack& track) {
    std::vector<const MidiEvent*> events;
    events.reserve(track.events.size());
    for (const auto& event : track.events)
        events.push_back(&event);
    // stable_sort keeps the track's own order among events of equal tick and rank.
    std::stable_sort(events.begin(), events.end(), [](const MidiEvent* a, const MidiEvent* b) {
        if (a->tick != b->tick) return a->tick < b->tick;
        return orderAtTick(*a) < orderAtTick(*b);
    });
    std::vector<std::uint8_t> body;
    std::uint32_t now = 0;
    for (const MidiEvent* event : events) {
        // Sorting guarantees tick ≥ now, so the unsigned delta never wraps.
        appendVariableLength(body, event->tick - now);
        now = event->tick;
        body.push_back(event->status);
        // Meta events carry their type and payload length before the payload; channel data follows
        // the status directly.
        if (event->status == 0xFF) {
            body.push_back(event->metaType);
            appendVariableLength(body, static_cast<std::uint32_t>(event->data.size()));
        }
        body.insert(body.end(), event->data.begin(), event->data.end());
    }
    // Ends at endTick, or with delta 0 right after the last event when endTick is earlier.
    appendVariableLength(body, std::max(track.endTick, now) - now);
    body.insert(body.end(), {0xFF, 0x2F, 0x00});
    return body;
}

} // namespace

MidiEvent midiNoteOn(std::uint32_t tick, int channel, int key, int velocity) {
    // Velocity 0 would mean a note's end; a struck note is at least 1.
    return {
        tick, channelStatus(0x90, channel), 0, {dataByte(key), dataByte(std::max(1, velocity))}};
}

MidiEvent midiNoteOff(std::uint32_t tick, int channel, int key) {
    return {tick, channelStatus(0x80, channel), 0, {dataByte(key), 64}};
}

MidiEvent midiProgramChange(std::uint32_t tick, int channel, int program) {
    return {tick, channelStatus(0xC0, channel), 0, {dataByte(program)}};
}

MidiEvent midiTrackName(std::uint32_t tick, std::string_view name) {
    return textEvent(tick, 0x03, name);
}

MidiEvent midiMarker(std::uint32_t tick, std::string_view text) {
    return textEvent(tick, 0x06, text);
}

MidiEvent midiTempo(std::uint32_t tick, int beatsPerMinute) {
    const auto micros =
        static_cast<std::uint32_t>(std::lround(60'000'000.0 / std::max(1, beatsPerMinute)));
    std::vector<std::uint8_t> data;
    appendBigEndian(data, std::min<std::uint32_t>(micros, 0xFFFFFF), 3);
    return metaEvent(tick, 0x51, std::move(data));
}

MidiEvent midiTimeSignature(std::uint32_t tick, int beats) {
    // Quarter-note beats (2 = log2 of 4), 24 MIDI clocks per click, 8 thirty-seconds a quarter.
    return metaEvent(tick, 0x58, {dataByte(std::max(1, beats)), 2, 24, 8});
}

MidiEvent midiKeySignature(std::uint32_t tick, int fifths, bool minor) {
    // Negative fifths are stored as a two's-complement byte, so −3 is written as 0xFD.
    const auto sf = static_cast<std::int8_t>(std::clamp(fifths, -7, 7));
    return metaEvent(tick, 0x59, {static_cast<std::uint8_t>(sf), std::uint8_t(minor ? 1 : 0)});
}

void appendVariableLength(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // 0x0FFFFFFF is the largest value that four 7-bit groups can hold.
    value = std::min<std::uint32_t>(value, 0x0FFFFFFF);
    std::uint8_t groups[4];
    int count = 0;
    // Groups are collected least significant first, then written in reverse with the continuation
    // bit on all but the last. Example: 200 gives groups 0x48 and 0x01, written 0x81 0x48.
    do {
        groups[count++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1)
        out.push_back(static_cast<std::uint8_t>(groups[--count] | 0x80));
    out.push_back(groups[0]);
}

std::vector<std::uint8_t> encodeMidiFile(const std::vector<MidiTrack>& tracks,
                                         int ticksPerQuarter) {
    std::vector<std::uint8_t> out;
    appendTag(out, "MThd");
    // The header body is six bytes: format, track count and division.
    appendBigEndian(out, 6, 4);
    appendBigEndian(out, 1, 2); // format 1: simultaneous tracks, the first one the conductor
    appendBigEndian(out, static_cast<std::uint32_t>(tracks.size()), 2);
    // Division is held to 1..0x7FFF, because a set top bit would select SMPTE timing instead of
    // ticks per quarter.
    appendBigEndian(out, static_cast<std::uint32_t>(std::clamp(ticksPerQuarter, 1, 0x7FFF)), 2);
    for (const auto& track : tracks) {
        const std::vector<std::uint8_t> body = encodeTrack(track);
        appendTag(out, "MTrk");
        // The chunk length counts the body only, not the tag or the length field itself.
        appendBigEndian(out, static_cast<std::uint32_t>(body.size()), 4);
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}

} // namespace quendel
