/*
 * MidiByteReader makes one pass over a byte vector with a cursor. It reads the header, then each
 * MTrk chunk, turning delta times into absolute ticks and keeping every event's status, meta type
 * and data. The first problem ends the read with nullopt and a message. The ReadMidi structs hold
 * the result and offer lookups by meta type and by track name, and notesOf pairs each note-on with
 * a note-off into spans. readMidi is the entry point tests call.
 */
#pragma once

// A strict reader of Standard MIDI Files for the tests, independent of the writer: it walks the
// bytes itself and refuses anything the writer promises not to do (running status, a chunk
// whose length is wrong, a track without its end-of-track event, a delta time longer than four
// bytes, a data byte with its top bit set).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quendel::testing {

struct ReadMidiEvent {
    std::uint32_t tick = 0; // absolute, from the deltas
    std::uint8_t status = 0;
    // Set only when status is 0xFF; it stays 0 for every other event.
    std::uint8_t metaType = 0;
    std::vector<std::uint8_t> data;

    bool isMeta(std::uint8_t type) const { return status == 0xFF && metaType == type; }
    // Meaningful only for channel messages; a meta event's 0xFF gives 15.
    int channel() const { return status & 0x0F; }
    // The data bytes taken as characters, for text meta events such as names and markers.
    std::string text() const { return std::string(data.begin(), data.end()); }
};

struct ReadMidiTrack {
    std::vector<ReadMidiEvent> events; // the end-of-track event last
    // Empty when the track has no name event. If there are several, the last one read wins.
    std::string name;                  // from its track-name event

    // Returns pointers into events, which stay valid only while events is left unchanged.
    std::vector<const ReadMidiEvent*> metas(std::uint8_t type) const {
        std::vector<const ReadMidiEvent*> out;
        for (const auto& e : events)
            if (e.isMeta(type)) out.push_back(&e);
        return out;
    }
};

struct ReadMidiFile {
    int format = 0;
    int division = 0;
    std::vector<ReadMidiTrack> tracks;

    // Returns the first track with that name, or nullptr. Unnamed tracks match an empty name.
    const ReadMidiTrack* track(const std::string& name) const {
        for (const auto& t : tracks)
            if (t.name == name) return &t;
        return nullptr;
    }
};

// A note from its note-on to its note-off.
struct ReadMidiNote {
    int channel = 0;
    int key = 0;
    int velocity = 0;
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    // Memberwise equality, so tests can compare whole vectors of notes.
    bool operator==(const ReadMidiNote&) const = default;
};

// Reads with a cursor. ok_ latches false on any read past the end, and the readers then return 0
// or empty. Callers therefore test ok_ once after a group of reads rather than after every byte.
class MidiByteReader {
public:
    explicit MidiByteReader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

    std::optional<ReadMidiFile> read(std::string* error) {
        ReadMidiFile file;
        // The header must be the tag and a 32-bit length of 6. Format, track count and division
        // follow as big-endian 16-bit values.
        if (!tag("MThd") || u32() != 6) return fail(error, "no MThd header of length 6");
        file.format = u16();
        const int count = u16();
        file.division = u16();
        for (int t = 0; t < count; ++t) {
            if (!tag("MTrk")) return fail(error, "track " + std::to_string(t) + ": no MTrk");
            const std::uint32_t length = u32();
            // ok_ catches a truncated length field. The second test catches a chunk that claims
            // more bytes than remain.
            if (!ok_ || at_ + length > bytes_.size())
                return fail(error, "track " + std::to_string(t) + ": length past the end");
            // Bounds this chunk, so every event must end inside it.
            const std::size_t end = at_ + length;
            ReadMidiTrack track;
            std::uint32_t tick = 0;
            bool ended = false;
            while (at_ < end) {
                // Any byte left in the chunk after end-of-track is refused.
                if (ended) return fail(error, "an event after end-of-track");
                const std::size_t before = at_;
                const std::uint32_t delta = vlq();
                // Counts the bytes the delta used. vlq accepts up to five, so a five-byte delta
                // reaches this check and gets its own message.
                if (!ok_ || at_ - before > 4) return fail(error, "a delta time of over 4 bytes");
                tick += delta;
                ReadMidiEvent event;
                event.tick = tick;
                event.status = byte();
                // A byte below 0x80 here would be data reusing the previous status, which is
                // running status.
                if (event.status < 0x80)
                    return fail(error, "running status at tick " + std::to_string(tick));
                if (event.status == 0xFF) {
                    event.metaType = byte();
                    // A meta event is a type byte, a variable-length count, then that many data
                    // bytes.
                    event.data = take(vlq());
                    if (event.metaType == 0x2F) {
                        if (!event.data.empty()) return fail(error, "end-of-track with data");
                        ended = true;
                    }
                    // Meta type 0x03 names the track.
                    if (event.metaType == 0x03) track.name = event.text();
                } else if (event.status == 0xF0 || event.status == 0xF7) {
                    // System exclusive events carry a variable-length count and their bytes, like
                    // metas but with no type byte.
                    event.data = take(vlq());
                } else {
                    const int kind = event.status & 0xF0;
                    // Program change and channel pressure carry one data byte; every other channel
                    // message carries two.
                    event.data = take(kind == 0xC0 || kind == 0xD0 ? 1 : 2);
                    for (auto b : event.data)
                        if (b >= 0x80) return fail(error, "a data byte with its top bit set");
                }
                // ok_ catches an event cut off by the end of the bytes. at_ > end catches one that
                // runs into the next chunk.
                if (!ok_ || at_ > end) return fail(error, "an event past its track's end");
                track.events.push_back(std::move(event));
            }
            if (!ended) return fail(error, "track " + std::to_string(t) + " has no end-of-track");
            file.tracks.push_back(std::move(track));
        }
        // The file must end exactly with its last track.
        if (at_ != bytes_.size()) return fail(error, "bytes after the last track");
        return file;
    }

private:
    // Writes the message only when error is non-null. Returning nullopt lets `return fail(...)`
    // end read in one step.
    std::optional<ReadMidiFile> fail(std::string* error, const std::string& message) {
        if (error) *error = message;
        return std::nullopt;
    }
    // At the end of the bytes, clears ok_ and yields 0 instead of reading out of range.
    std::uint8_t byte() {
        if (at_ >= bytes_.size()) {
            ok_ = false;
            return 0;
        }
        return bytes_[at_++];
    }
    // Compares four bytes with text and stops at the first mismatch. text must hold at least four
    // characters.
    bool tag(const char* text) {
        for (int i = 0; i < 4; ++i)
            if (byte() != static_cast<std::uint8_t>(text[i])) return false;
        return ok_;
    }
    // Big-endian: the first byte is the most significant.
    std::uint32_t u32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = (v << 8) | byte();
        return v;
    }
    int u16() {
        const int hi = byte();
        return (hi << 8) | byte();
    }
    // Seven bits a byte, most significant first, with the top bit marking that more bytes follow.
    // E.g. 0x83 0x60 gives (3 << 7) | 0x60 = 480. A fifth byte that still has its top bit set
    // clears ok_.
    std::uint32_t vlq() {
        std::uint32_t v = 0;
        for (int i = 0; i < 5; ++i) {
            const std::uint8_t b = byte();
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80)) return v;
        }
        ok_ = false;
        return 0;
    }
    // Copies the next n bytes. If fewer remain, it clears ok_, returns empty and leaves the cursor
    // where it was.
    std::vector<std::uint8_t> take(std::uint32_t n) {
        if (at_ + n > bytes_.size()) {
            ok_ = false;
            return {};
        }
        std::vector<std::uint8_t> out(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                                      bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + n));
        at_ += n;
        return out;
    }

    // A reference: the bytes must outlive the reader.
    const std::vector<std::uint8_t>& bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// The reader lives only for this call, so the bytes need only outlive the call.
inline std::optional<ReadMidiFile> readMidi(const std::vector<std::uint8_t>& bytes,
                                            std::string* error = nullptr) {
    return MidiByteReader(bytes).read(error);
}

// The notes of a track, in the order they start, each paired with the first note-off of its
// channel and key that follows it. A note-on with velocity 0 counts as a note-off.
inline std::vector<ReadMidiNote> notesOf(const ReadMidiTrack& track) {
    std::vector<ReadMidiNote> notes;
    // Maps each (channel, key) to the indices of its notes still sounding, oldest first. A
    // note-off therefore ends the earliest open note of its key.
    std::map<std::pair<int, int>, std::vector<std::size_t>> open;
    for (const auto& e : track.events) {
        const int kind = e.status & 0xF0;
        if (kind != 0x80 && kind != 0x90) continue;
        // Safe because read gives every 0x80 and 0x90 event exactly two data bytes.
        const std::pair<int, int> key{e.channel(), e.data[0]};
        if (kind == 0x90 && e.data[1] > 0) {
            open[key].push_back(notes.size());
            // The end starts equal to the start, and stays so if no note-off ever comes.
            notes.push_back({e.channel(), e.data[0], e.data[1], e.tick, e.tick});
        } else if (!open[key].empty()) {
            notes[open[key].front()].end = e.tick;
            open[key].erase(open[key].begin());
        }
    }
    return notes;
}

} // namespace quendel::testing
