#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quendel {

// The chords that belong to a scale: the seven degree chords of a seven-note mode family, the
// inherited harmony of the bebop family and the hand-picked chords of the other scales.

// A chord of a scale's harmony. `quality` is a chord type of the catalogue; `degree` (1-7) and
// `isTonic` are set only for the degree chords of a seven-note family.
struct HarmonyChord {
    std::string root; // note name without octave, spelled for the scale
    std::string quality;
    int degree = 0;
    bool isTonic = false;
    bool operator==(const HarmonyChord&) const = default;
};

// A mode's place in its family: degree 2-7 of the parent scale.
struct ModeRelation {
    std::string_view scale;
    std::string_view parentScale;
    int degree = 0;
};

// The twelve seven-note parent scales, in menu order.
std::span<const std::string_view> PARENT_SCALES();
// The 72 modes of those parents (degrees 2 to 7 of each family).
std::span<const ModeRelation> MODE_RELATIONS();
// The relation of a mode, or null for a parent and for any scale outside the families.
const ModeRelation* findModeRelation(std::string_view scale);

// One row of degree chords, degrees 1 to 7, for a parent scale.
struct DegreeChordRow {
    std::string_view parentScale;
    std::array<std::string_view, 7> chords;
};
// The triads and seventh chords stacked in thirds on each degree of every parent scale.
std::span<const DegreeChordRow> SCALE_TRIADS();
std::span<const DegreeChordRow> SCALE_SEVENTH_CHORDS();

// A chord given by its quality and its root's distance above the scale root.
struct OffsetChord {
    std::string_view quality;
    int offset = 0;
};

// The eight-note bebop family: each scale inherits the harmony of a seven-note twin and adds
// two chords of its own.
struct BebopScaleHarmony {
    std::string_view scale;
    std::string_view similarTwin;
    std::array<OffsetChord, 2> polyChords;
};
std::span<const BebopScaleHarmony> BEBOP_SCALE_HARMONY();

// Scales that are not seven-note modes: a chord on the scale root, two poly scale chords and
// up to four cadence chords.
struct NonModalScaleHarmony {
    std::string_view scale;
    std::string_view scaleChord;
    std::array<OffsetChord, 2> polyChords;
    std::optional<std::vector<OffsetChord>> cadenceChords;
};
std::span<const NonModalScaleHarmony> NON_MODAL_SCALE_HARMONY();

// A note name with any accidentals (ASCII '#'/'b' runs or the symbols ♯ ♭ 𝄪 𝄫 × ÷) in sharp
// spelling without octave: 'Bbb' gives 'A', 'F###' 'G#', 'E♭' 'D#'. Octave digits are dropped.
// Turns a spelled root into something the pitch arithmetic reads.
std::string normalizeNoteName(std::string_view note);

// The scale's notes from the root, spelled for the scale, without octave ('D' Dorian gives
// D E F G A B C). Empty for an unknown scale or root.
std::vector<std::string> getScaleNotes(std::string_view root, std::string_view scale);

// The degree chords of the scale's parent, in parent order from its first degree, with the
// scale's own degree marked as tonic. Empty for a scale outside the seven-note families.
std::vector<HarmonyChord> getScaleHarmony(std::string_view root, std::string_view scale,
                                          bool includeSevenths = false);

// Where a mode sits in its parent, with the parent's root for this mode's root.
struct ModeRelationInfo {
    std::string parentScale;
    std::string parentRoot;
    int degree = 0;
    bool operator==(const ModeRelationInfo&) const = default;
};

// The chords a scale offers to play over, by kind of scale.
struct HarmonicContext {
    std::string type; // "7-note-modal", "orvane-bebop" or "non-modal"
    // "7-note-modal": the triads of the parent, and the relation when the scale is a mode.
    std::vector<HarmonyChord> harmony;
    std::optional<ModeRelationInfo> modeRelation;
    // "orvane-bebop": the twin and its triads.
    std::string similarTwin;
    std::vector<HarmonyChord> inheritedHarmony;
    // "orvane-bebop" and "non-modal".
    std::vector<HarmonyChord> polyChords;
    // "non-modal".
    std::optional<HarmonyChord> scaleChord;
    std::optional<std::vector<HarmonyChord>> cadenceChords;
    // Whether triads/sevenths and Roman/Nashville can be switched (the degree harmonies).
    bool showToggles = false;
};

// The harmonic context of a scale on a root, or nothing (symmetrical and unknown scales).
std::optional<HarmonicContext> getScaleHarmonicContext(std::string_view root,
                                                       std::string_view scale);

// "{root} {quality}" in ASCII. Named apart from the short-name formatter of chord_names.h, whose
// (text, bool) overload a pair of string literals would otherwise select.
std::string formatHarmonyChordName(std::string_view root, std::string_view quality);

// The notes of a chord for a background chord, in octave 3 and catalogue interval order
// ('D Minor 7' gives D3 F3 A3 C4). A long name is root and type; a compact name ('C#', 'Dm7') is
// read as root plus a type; a type that is not in the catalogue plays a major triad. An empty or
// unreadable name gives no notes.
std::vector<std::string> createSimpleChordVoicing(std::string_view chordName);

// The label of a degree chord at `position` (0-6): Roman 'I'..'VII', lower case for minor
// qualities, lower case with '°' for diminished ones, '+' for augmented ones; Nashville '1'..'7'
// with 'm', '°' or '+'.
std::string getDegreeLabel(int position, std::string_view quality, bool roman);

// "st", "nd", "rd" for 1, 2, 3, "th" otherwise.
std::string ordinalSuffix(int number);

// "Relative to: {parentRoot} {parentScale} ({degree}{suffix} mode)", in ASCII.
std::string modeRelationLine(const ModeRelationInfo& relation);

} // namespace quendel
