/*
 * Turns a chord type from the catalogue into concrete notes from a root and an octave, without any
 * copedent, and plays them through a SoundService as an arpeggio or a block.
 * generateAbstractChordNotes is the shared step. It looks the type up, lifts extension intervals
 * an octave in extended chords, and returns nothing on an unknown type or a note error. Both
 * players log and stop on that empty result. The arpeggio is scheduled on the service's audio
 * clock and returns its length, so a caller can wait for it to end.
 */
#include "core/audio/abstract_chord_audio.h"

#include "core/theory/catalogue.h"
#include "core/theory/notes.h"
#include "core/util/log.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace quendel {
namespace {

// 333 ms between arpeggio onsets; the 300 ms tail is only added to the reported length and changes
// no note.
constexpr int ARPEGGIO_STEP_MS = 333;
constexpr int ARPEGGIO_TAIL_MS = 300;
constexpr double ARPEGGIO_NOTE_SECONDS = 1.5;
constexpr double BLOCK_SECONDS = 1.0;

// The search ignores case, and any '9', "11" or "13" in the name counts, e.g. "Major 9", "maj13"
// or "7#11".
bool hasExtensions(std::string_view chordTypeName) {
    std::string lower(chordTypeName);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find('9') != std::string::npos || lower.find("11") != std::string::npos ||
           lower.find("13") != std::string::npos;
}

// Ninths (b9, 9, #9), elevenths (11, #11) and the thirteenth, as intervals within the octave.
bool isExtensionInterval(int interval) {
    // Values 3 and 9 are also the minor third and major sixth, which is why the caller applies
    // this test only from the fourth interval on.
    switch (interval) {
    case 1:
    case 2:
    case 3:
    case 5:
    case 6:
    case 9:
        return true;
    default:
        return false;
    }
}

} // namespace

std::vector<StringNote> generateAbstractChordNotes(std::string_view root,
                                                   std::string_view chordTypeName, int baseOctave) {
    const ChordType* type = findChordType(chordTypeName);
    if (!type) {
        logMessage("Chord type \"" + std::string(chordTypeName) + "\" not found in CHORD_TYPES");
        return {};
    }
    // Decided once from the name; chords without extensions keep every note in baseOctave.
    const bool extended = hasExtensions(chordTypeName);
    std::vector<StringNote> notes;
    try {
        for (std::size_t i = 0; i < type->intervals.size(); ++i) {
            const int interval = type->intervals[i];
            // For 'C', 'Major 9' the fifth entry (index 4) is an extension interval, so it takes
            // octave 3 + 1 = 4 and becomes D4.
            const int octave =
                baseOctave + (extended && i >= 3 && isExtensionInterval(interval) ? 1 : 0);
            StringNote note;
            // With no copedent, stringId is just the note's index in the interval list.
            note.stringId = static_cast<int>(i);
            note.finalNote = getNoteAtOffset(std::string(root) + std::to_string(octave), interval);
            notes.push_back(std::move(note));
        }
    } catch (const NoteError& e) {
        logMessage(std::string("AbstractChordAudioUtils: ") + e.what());
        return {};
    }
    return notes;
}

int playAbstractChordArpeggio(std::string_view root, std::string_view chordTypeName, int baseOctave,
                              SoundService& sound) {
    const std::vector<StringNote> notes =
        generateAbstractChordNotes(root, chordTypeName, baseOctave);
    if (notes.empty()) {
        logMessage("No notes generated for abstract chord arpeggio");
        return 0;
    }
    // Placed on the audio clock rather than on timers: the spacing cannot drift.
    sound.resumeAudioContext();
    // Starting 10 ms ahead keeps the first note from being scheduled at a time the clock has
    // already passed.
    const double start = sound.currentTime() + 0.01;
    for (std::size_t i = 0; i < notes.size(); ++i)
        sound.playSingleNoteAt(*notes[i].finalNote,
                               start + static_cast<double>(i) * ARPEGGIO_STEP_MS / 1000.0,
                               ARPEGGIO_NOTE_SECONDS);
    // Five notes give 5 × 333 + 300 = 1965 ms.
    return static_cast<int>(notes.size()) * ARPEGGIO_STEP_MS + ARPEGGIO_TAIL_MS;
}

void playAbstractChordBlock(std::string_view root, std::string_view chordTypeName, int baseOctave,
                            SoundService& sound) {
    const std::vector<StringNote> notes =
        generateAbstractChordNotes(root, chordTypeName, baseOctave);
    if (notes.empty()) {
        logMessage("No notes generated for abstract chord block");
        return;
    }
    // All notes start together and last BLOCK_SECONDS; nothing is returned, since the caller needs
    // no length here.
    sound.playBlockChord(notes, BLOCK_SECONDS);
}

} // namespace quendel
