/*
 * Shared builders for the Voice Leader tests: the two default copedents they use, a 4/4 measure
 * grid with chords placed by position, and hand-made voicings whose sounding notes are marked as
 * played chord tones.
 */
#pragma once

#include "core/copedent/default_copedents.h"
#include "core/engine/voicing.h"
#include "core/progression/measure.h"
#include "core/voiceleader/voice_leader_state.h"

#include <string>
#include <utility>
#include <vector>

namespace quendel::testing {

// The first default copedent; tests compare ids against it, so they depend on the order of that
// list.
inline const Copedent& e9Copedent() {
    return DEFAULT_COPEDENTS()[0];
}

inline const Copedent& universal12Copedent() {
    // The lookup result is dereferenced without a check, so this id must exist among the defaults.
    return *findDefaultCopedent("default-gfi_12u_7p_5kl_3hs");
}

// A 4/4 grid of `count` measures with chords at the given positions.
inline std::vector<Measure> gridWith(const std::vector<std::pair<Position, ChordInSlot>>& chords,
                                     int count = 4) {
    // Positions are used as indexes unchecked: each measureIndex must be below count, and each
    // slotIndex below the 4 slots.
    std::vector<Measure> measures = emptyMeasures(count, 4);
    for (const auto& [p, chord] : chords)
        measures[static_cast<std::size_t>(p.measureIndex)]
            .slots[static_cast<std::size_t>(p.slotIndex)]
            .chord = chord;
    return measures;
}

// A voicing whose strings 1, 2, … sound the given notes, every one of them played.
inline Voicing chordOf(std::vector<std::string> notes) {
    Voicing v;
    // String ids follow the order of notes, starting at 1.
    int id = 1;
    for (auto& n : notes) {
        StringNote note;
        note.stringId = id++;
        note.finalNote = std::move(n);
        note.isChordTone = true;
        note.isPlayedInVoicing = true;
        v.notes.push_back(note);
    }
    return v;
}

// A voicing at a fret whose single note sounds `note`.
inline Voicing voicingAt(int fret, std::string note = "E4", std::vector<std::string> pedals = {}) {
    Voicing v;
    v.fret = fret;
    v.pedalCombo = std::move(pedals);
    StringNote n;
    n.stringId = 1;
    n.finalNote = std::move(note);
    n.isChordTone = true;
    n.isPlayedInVoicing = true;
    v.notes.push_back(n);
    // String 2 is muted, so the voicing holds one silent string beside the sounding one.
    StringNote muted;
    muted.stringId = 2;
    muted.isMuted = true;
    v.notes.push_back(muted);
    return v;
}

inline std::vector<int> fretsOf(const std::vector<Voicing>& voicings) {
    // Frets in voicing order, so that lists of voicings can be compared by fret alone.
    std::vector<int> frets;
    for (const auto& v : voicings)
        frets.push_back(v.fret);
    return frets;
}

} // namespace quendel::testing
