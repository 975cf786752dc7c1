/*
 * Tests abstract chord notes, meaning notes built from a root, chord type and octave with no
 * instrument, and their playback through SoundService. Playback goes to an offline output that
 * renders samples on demand, so sample content, start frames and active voice counts can be
 * checked without an audio device. LogCapture collects the log lines for the unknown-type case.
 */
#include "core/audio/abstract_chord_audio.h"

#include "core/audio/offline_output.h"

#include "core/audio/audio_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quendel {
namespace {

using testing::LogCapture;

// A missing finalNote becomes "?", so the vector comparison shows it instead of failing to
// compare.
std::vector<std::string> noteNames(const std::vector<StringNote>& notes) {
    std::vector<std::string> out;
    for (const StringNote& n : notes)
        out.push_back(n.finalNote.value_or("?"));
    return out;
}

TEST(AbstractChordAudio, PlacesExtensionsAnOctaveUp) {
    struct Case {
        const char* root;
        const char* type;
        int octave;
        std::vector<std::string> notes;
    };
    // Each case gives root, type, base octave and the expected note names in order. The stringId
    // of each note must equal its index.
    const std::vector<Case> cases = {
        {"C", "Major Triad", 3, {"C3", "E3", "G3"}},
        {"C", "Major 9", 3, {"C3", "E3", "G3", "B3", "D4"}},
        {"C", "add 9", 3, {"C3", "E3", "G3", "D4"}},
        // No extension in the name: the sixth stays in the base octave.
        {"C", "Major 6", 3, {"C3", "E3", "G3", "A3"}},
        // '9' in the name lifts the sixth at position 3 as well.
        {"C", "6/9", 3, {"C3", "E3", "G3", "A4", "D4"}},
        {"A", "Minor 11", 3, {"A3", "C4", "E4", "G4", "B4", "D5"}},
        {"G", "13", 2, {"G2", "B2", "D3", "F3", "A3", "C4", "E4"}},
        // Flat roots come out in sharp spelling.
        {"Bb", "Major Triad", 3, {"A#3", "D4", "F4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.root) + " " + c.type);
        const auto notes = generateAbstractChordNotes(c.root, c.type, c.octave);
        EXPECT_EQ(noteNames(notes), c.notes);
        for (std::size_t i = 0; i < notes.size(); ++i)
            EXPECT_EQ(notes[i].stringId, int(i));
    }
}

TEST(AbstractChordAudio, UnknownChordTypesGiveNoNotesAndNoSound) {
    auto output = std::make_shared<OfflineOutput>();
    SoundService sound(output);
    LogCapture log;
    // One lookup plus one arpeggio and one block call give five log lines in order. Each call logs
    // the failed type lookup, and the arpeggio and the block each add their own no-notes line.
    EXPECT_TRUE(generateAbstractChordNotes("C", "Hyper 23").empty());
    EXPECT_EQ(playAbstractChordArpeggio("C", "Hyper 23", 3, sound), 0);
    playAbstractChordBlock("C", "Hyper 23", 3, sound);
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "Chord type \"Hyper 23\" not found in CHORD_TYPES",
                             "Chord type \"Hyper 23\" not found in CHORD_TYPES",
                             "No notes generated for abstract chord arpeggio",
                             "Chord type \"Hyper 23\" not found in CHORD_TYPES",
                             "No notes generated for abstract chord block",
                         }));
    // Half a second of output must be all zero samples, because no voice was ever started.
    const auto out = output->renderSeconds(0.5);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0.0f; }));
}

TEST(AbstractChordAudio, ArpeggioPlaysNotes333MillisecondsApart) {
    auto output = std::make_shared<OfflineOutput>();
    SoundService sound(output);
    // The call's return value for a three-note triad is pinned at 1299. After 2.5 s of rendering,
    // no voice is still active.
    EXPECT_EQ(playAbstractChordArpeggio("C", "Major Triad", 3, sound), 1299);
    const auto out = output->renderSeconds(2.5);
    EXPECT_EQ(output->engine()->activeVoiceCount(), 0u); // the last note ends at 0.676 + 1.51 s

    // Against the first k notes alone, the arpeggio differs from the moment note k starts.
    const std::vector<std::string> notes{"C3", "E3", "G3"};
    // For each k, the reference plays only the first k notes at 0.01 + 0.333*i seconds. For k = 1
    // the first differing frame is llround(0.343*48000) + 1 = 16465, and for k = 2 it is
    // llround(0.676*48000) + 1 = 32449.
    for (std::size_t k = 1; k < notes.size(); ++k) {
        SCOPED_TRACE(k);
        auto reference = std::make_shared<OfflineOutput>();
        SoundService alone(reference);
        for (std::size_t i = 0; i < k; ++i)
            alone.playSingleNoteAt(notes[i], 0.01 + 0.333 * double(i));
        const auto partial = reference->renderSeconds(2.5);
        const auto firstDifference =
            std::mismatch(out.begin(), out.end(), partial.begin()).first - out.begin();
        // A tone starts at phase zero, so its first audible frame follows its start frame.
        EXPECT_EQ(firstDifference, std::llround((0.01 + 0.333 * double(k)) * 48000) + 1);
    }
}

TEST(AbstractChordAudio, BlockPreviewSoundsAllNotesTogether) {
    auto output = std::make_shared<OfflineOutput>();
    SoundService sound(output);
    playAbstractChordBlock("D", "Major 9", 3, sound);
    // Ten milliseconds in, all five notes of D Major 9 sound at once. After a further 1.1 s, none
    // remain.
    output->renderSeconds(0.01);
    EXPECT_EQ(output->engine()->activeVoiceCount(), 5u);
    output->renderSeconds(1.1);
    EXPECT_EQ(output->engine()->activeVoiceCount(), 0u);
}

} // namespace
} // namespace quendel
