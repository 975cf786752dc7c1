/*
 * Places a scale's notes on the neck and lists the catalogue scales that contain a chord. Both
 * work on 12-bit pitch-class masks, where bit n stands for the tone n semitones above the root.
 * The fretboard search asks the sounding-note computation what each string plays at each fret,
 * keeps the notes whose pitch class lies in the scale's mask, and respells them for that scale.
 */
#include "core/engine/scale_search.h"

#include "core/engine/fretted_notes.h"
#include "core/theory/catalogue.h"
#include "core/theory/notes.h"
#include "core/theory/spelling.h"

namespace quendel {
namespace {

// Always gives 0..11, even for negative input: -1 gives 11, because C++ % keeps the sign of the
// dividend.
int mod12(int v) {
    return ((v % 12) + 12) % 12;
}

} // namespace

std::vector<ScalePosition> findScaleOnFretboard(const Copedent& copedent, std::string_view root,
                                                std::string_view scaleName,
                                                const std::vector<std::string>& pedals,
                                                const std::vector<std::string>& levers,
                                                const std::vector<std::string>& mecs) {
    const Scale* scale = findScale(scaleName);
    if (!scale) return {};
    const std::uint16_t tones = scale->intervals.mask();
    // Octave 4 only gives the computation a pitch to measure from; distances are reduced mod 12
    // below, so the choice of octave does not change which notes match.
    const std::string rootNote = std::string(root) + "4";
    std::vector<ScalePosition> out;
    for (int fret = 0; fret < 12; ++fret) {
        const auto notes = calculateFrettedNotesWithEffects(copedent.strings, copedent, pedals,
                                                            levers, mecs, rootNote, fret);
        for (const auto& n : notes) {
            // Muted strings have no note and no distance, so they are skipped.
            if (!n.finalNote || !n.semitonesFromRoot) continue;
            const int semitones = mod12(*n.semitonesFromRoot);
            // A note 16 semitones above the root reduces to 4 and is kept only if bit 4 of the
            // scale's mask is set.
            if (!((tones >> semitones) & 1)) continue;
            out.push_back({fret, n.stringId, getScaleNoteEnharmonic(*n.finalNote, root, scaleName),
                           getScaleIntervalName(semitones, scaleName), semitones});
        }
    }
    return out;
}

std::vector<std::string> findScalesForChord(const std::vector<int>& intervals) {
    std::uint16_t chord = 0;
    for (int i : intervals)
        chord |= static_cast<std::uint16_t>(1u << mod12(i));
    std::vector<std::string> out;
    for (const auto& scale : SCALES())
        if ((scale.intervals.mask() & chord) == chord) out.emplace_back(scale.name);
    return out;
}

} // namespace quendel
