#include "core/audio/midi_file.h"

#include "midi_reader.h"

#include <gtest/gtest.h>

namespace quendel {
namespace {

using testing::notesOf;
using testing::readMidi;

TEST(MidiFile, VariableLengthQuantitiesUseSevenBitsAByte) {
    struct Case {
        std::uint32_t value;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {0, {0x00}},
        {0x40, {0x40}},
        {0x7F, {0x7F}},
        {0x80, {0x81, 0x00}},
        {480, {0x83, 0x60}},
        {0x3FFF, {0xFF, 0x7F}},
        {0x4000, {0x81, 0x80, 0x00}},
        {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
        {0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}}, // held to the largest four-byte quantity
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> out;
        appendVariableLength(out, c.value);
        EXPECT_EQ(out, c.bytes) << c.value;
    }
}

TEST(MidiFile, AFileReadsBackWithItsHeaderDeltasAndAStatusByteOnEveryEvent) {
    MidiTrack conductor;
    conductor.events = {midiTempo(0, 90), midiTimeSignature(0, 3), midiMarker(960, "A7")};
    conductor.endTick = 2880;
    MidiTrack notes;
    // Out of order on purpose, with a note struck again on the tick where it ends and a note
    // whose length needs a two-byte delta.
    notes.events = {midiNoteOn(480, 2, 64, 100), midiNoteOff(480, 2, 64),
                    midiNoteOn(0, 2, 64, 90),    midiNoteOn(0, 2, 67, 90),
                    midiNoteOff(20000, 2, 67),   midiNoteOff(960, 2, 64),
                    midiProgramChange(0, 2, 25)};
    const std::vector<std::uint8_t> bytes = encodeMidiFile({conductor, notes});

    // MThd, length 6, format 1, two tracks, 480 ticks per quarter note.
    const std::vector<std::uint8_t> header{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0x01, 0xE0};
    ASSERT_GE(bytes.size(), header.size());
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 14), header);

    std::string error;
    const auto file = readMidi(bytes, &error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->format, 1);
    EXPECT_EQ(file->division, 480);
    ASSERT_EQ(file->tracks.size(), 2u);

    // The conductor ends where it was asked to, after its last event.
    const auto& first = file->tracks[0];
    EXPECT_EQ(first.events.back().tick, 2880u);
    ASSERT_EQ(first.metas(0x51).size(), 1u);
    EXPECT_EQ(first.metas(0x51)[0]->data, (std::vector<std::uint8_t>{0x0A, 0x2C, 0x2B})); // 666667
    EXPECT_EQ(first.metas(0x58)[0]->data, (std::vector<std::uint8_t>{3, 2, 24, 8}));
    EXPECT_EQ(first.metas(0x06)[0]->tick, 960u);
    EXPECT_EQ(first.metas(0x06)[0]->text(), "A7");

    // The program comes before the notes of its tick; the note ending at 480 ends before it is
    // struck again there; the track ends with its last note.
    const auto& second = file->tracks[1];
    EXPECT_EQ(second.events.front().status, 0xC2);
    EXPECT_EQ(notesOf(second),
              (std::vector<testing::ReadMidiNote>{
                  {2, 64, 90, 0, 480}, {2, 67, 90, 0, 20000}, {2, 64, 100, 480, 960}}));
    EXPECT_EQ(second.events.back().tick, 20000u);
}

TEST(MidiFile, MetaEventsCarryTheirValues) {
    struct Case {
        MidiEvent event;
        std::uint8_t type;
        std::vector<std::uint8_t> data;
    };
    const Case cases[] = {
        {midiTempo(0, 40), 0x51, {0x16, 0xE3, 0x60}},  // 1 500 000 µs a quarter
        {midiTempo(0, 500), 0x51, {0x01, 0xD4, 0xC0}}, // 120 000 µs a quarter
        {midiTimeSignature(0, 4), 0x58, {4, 2, 24, 8}},
        {midiKeySignature(0, -3, true), 0x59, {0xFD, 1}},
        {midiKeySignature(0, 9, false), 0x59, {7, 0}},
        {midiTrackName(0, "Steel"), 0x03, {'S', 't', 'e', 'e', 'l'}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.event.status, 0xFF);
        EXPECT_EQ(c.event.metaType, c.type);
        EXPECT_EQ(c.event.data, c.data);
    }
    // A struck note is never velocity 0, which would end it.
    EXPECT_EQ(midiNoteOn(0, 0, 60, 0).data[1], 1);
    EXPECT_EQ(midiNoteOn(0, 9, 200, 300).data, (std::vector<std::uint8_t>{127, 127}));
    EXPECT_EQ(midiNoteOn(0, 9, 60, 1).status, 0x99);
}

} // namespace
} // namespace quendel
