/*
 * Pairs each scale name with one sentence about its sound, in a constant array inside an unnamed
 * namespace, so that only the two functions below can read it. SCALE_DESCRIPTIONS hands out the
 * whole array as a read-only span. findScaleDescription scans the same array for a single name.
 * Nothing here changes after compile time, so the functions can be called in any order. Concurrent
 * calls only read constant data.
 */
#include "core/harmony/scale_descriptions.h"

namespace quendel {
namespace {

// Comments group the rows by scale family, each parent scale followed by its modes, but the
// grouping plays no part in lookup; only the name strings matter. Names are matched exactly, so
// case, spacing and punctuation are part of the key: "Lydian pentatonic" with a lower-case p and
// "Harmonic minor b5" must be looked up with exactly that spelling, and renaming a row without
// renaming the lookup makes its sentence silently unfound. Every field is a string_view over a
// string literal with static storage, so the views never dangle. The array length is deduced from
// the rows, so adding a row needs no size change.
constexpr ScaleDescription kDescriptions[] = {
    // Major modes
    {"Ionian", "The classic, bright, and happy major sound."},
    {"Dorian", "Jazzy and sophisticated minor sound"},
    {"Phrygian", "Dark minor with a Spanish flavor from its flat second."},
    {"Lydian", "Dreamy, floating major with a raised fourth."},
    {"Mixolydian", "Bluesy major with a flat seventh, home of the dominant chord."},
    {"Aeolian", "The natural minor: sad, serious and song-like."},
    {"Locrian", "Unstable and tense, built on a diminished triad."},
    // Melodic minor modes
    {"Melodic Minor", "Minor with a major sixth and seventh: smooth and modern."},
    {"Dorian b2", "Dorian with a flat second: dark and exotic over suspended chords."},
    {"Lydian Augmented", "Lydian with a raised fifth: bright, floating and unresolved."},
    {"Lydian Dominant", "Funky, quirky, and a jazz fusion staple."},
    {"Mixolydian b6", "Mixolydian with a flat sixth: a major start with a wistful ending."},
    {"Locrian n2", "Locrian with a natural second: the smooth choice over half-diminished chords."},
    {"Super Locrian (Altered Scale)", "Every tension at once: the altered dominant of jazz."},
    // Harmonic minor modes
    {"Harmonic Minor", "Minor with a raised seventh: classical drama with an exotic leap."},
    {"Locrian n6", "Locrian with a natural sixth: dark and brooding."},
    {"Ionian #5", "Major with a raised fifth: bright but restless."},
    {"Dorian #4", "Minor with a raised fourth: eerie, with an Eastern European color."},
    {"Phrygian Dominant", "Spanish and Middle Eastern fire: a major third over a flat second."},
    {"Lydian #2", "Bright and exotic: Lydian with a raised second."},
    {"Super Locrian bb7", "Dense and dark, built on a diminished seventh chord."},
    // Harmonic major modes
    {"Harmonic Major", "Major with a flat sixth: bright with a bittersweet twist."},
    {"Dorian b5", "Dorian with a flat fifth: a moody half-diminished color."},
    {"Phrygian b4", "Phrygian with a flat fourth: dark, with a hidden major third."},
    {"Lydian b3", "A minor third under a Lydian top: mysterious and modern."},
    {"Mixolydian b2", "A dominant sound with a flat second: tense and exotic."},
    {"Lydian Augmented #2", "Bright and strange, with raised second, fourth and fifth."},
    {"Locrian bb7", "Very dark: Locrian with a diminished seventh."},
    // Orvane and bebop scales
    {"Orvane Major 6 Diminished", "From Orvane Harmonic Concepts."},
    {"Orvane Minor 6 Diminished",
     "From Orvane Harmonic Concepts: a minor sixth chord alternating with a diminished seventh."},
    {"Orvane Seventh Diminished",
     "From Orvane Harmonic Concepts: a dominant seventh alternating with a diminished seventh."},
    {"Orvane Seventh b5 Diminished", "From Orvane Harmonic Concepts: the flat-five dominant "
                                     "alternating with a diminished seventh."},
    {"Bebop Minor", "Dorian with an added major seventh, for smooth bebop lines."},
    {"Bebop Dominant", "Mixolydian with an added major seventh, so chord tones land on the beat."},
    // Symmetrical scales
    {"Whole Tone", "Dreamy and ambiguous, made only of whole steps."},
    {"Whole-Half Diminished", "Whole and half steps in turn: symmetrical and tense."},
    {"Half-Whole Diminished", "Half and whole steps in turn: the diminished color of a dominant."},
    // Hungarian major modes
    {"Hungarian Major", "A bold, exotic dominant sound with a raised second and fourth."},
    {"Altered Diminished bb6", "Densely altered and highly unstable, for tense passing moments."},
    {"Harmonic minor b5", "Harmonic minor with a flat fifth: dark and dramatic."},
    {"Altered Dominant n6", "The altered dominant softened by a natural sixth."},
    {"Melodic Minor #5", "Melodic minor with a raised fifth: tense and unsettled."},
    {"Ukrainian Dorian b2", "Dorian with a flat second and raised fourth: folk-like and intense."},
    {"Lydian Augmented #3", "An unusual, floating sound with raised third, fourth and fifth."},
    // Hungarian minor modes
    {"Hungarian Minor", "Passionate and fiery 'Gypsy' sound."},
    {"Oriental", "An exotic dominant sound with a flat second and flat fifth."},
    {"Ionian Augmented #2", "Major with a raised second and fifth: bright and exotic."},
    {"Locrian bb3 bb7", "Extremely dark, with a chromatic cluster above the root."},
    {"Double Harmonic Major", "Two augmented seconds give this scale its Middle Eastern drama."},
    {"Lydian #2 #6", "Bright and shimmering: Lydian with a raised second and sixth."},
    {"Ultraphrygian", "Phrygian pushed darker by a flat fourth and a diminished seventh."},
    // Neapolitan major modes
    {"Neapolitan Major", "Operatic color: a flat second below a bright melodic-minor top."},
    {"Leading Whole-Tone", "Whole tones rising to a leading tone: dreamy and unresolved."},
    {"Synthetic Mixture #5", "A whole-tone flavor with a major sixth: a bright, hazy dominant."},
    {"Lydian Minor", "Lydian brightness that falls into a minor sixth and seventh."},
    {"Major Locrian", "A major third with flat fifth and sixth: Arabic-tinged and tense."},
    {"Alt n2", "The altered scale with a natural second."},
    {"Leading Whole-Tone Inverse", "Chromatic steps leading into whole tones: dark and unsettled."},
    // Neapolitan minor modes
    {"Neapolitan Minor", "Harmonic minor with a flat second: dark and dramatic."},
    {"Mela Citrambari", "A South Indian melakarta: Lydian with a raised sixth."},
    {"Mixolydian Augmented", "A dominant sound with a raised fifth."},
    {"Mela Sanmukhapriya", "A South Indian melakarta: natural minor with a raised fourth."},
    {"Locrian Dominant", "A major third inside Locrian: tense and exotic."},
    {"Raga Sailadesakshi", "Major with a raised second: bright, with a bluesy rub."},
    {"Porian", "Chromatic steps, then whole tones, then a diminished seventh: very dark."},
    // Romanian major modes
    {"Romanian Major", "A folk dominant: flat second and raised fourth over a major third."},
    {"Lydian Augmented #2 #3", "Bright and alien, with almost every degree raised."},
    {"Locrian n2 bb7", "A half-diminished sound with a diminished seventh: dark but smooth."},
    {"Superlocrian bb6", "The altered scale with a lowered sixth, hiding a perfect fifth."},
    {"Varens' Mode",
     "Minor with a flat fifth under a major sixth and seventh: restless and refined."},
    {"Kathian", "A dark minor start with a bright sixth and a flat seventh."},
    {"Lydian Augmented b3", "A minor third below a raised fourth and fifth: eerie and modern."},
    // Todi modes
    {"Todi", "A classical Indian color: serious, dark and intense."},
    {"Mela Naganandini", "A South Indian melakarta: major with a raised sixth."},
    {"Dorian Augmented", "Dorian with a raised fifth: minor and restless."},
    {"Mela Bhavapriya", "A South Indian melakarta: Phrygian with a raised fourth."},
    {"Lydian #3", "Lydian with a raised third: suspended and airy."},
    {"Raga Ganavaridhi", "Mixolydian with a raised second: a bluesy dominant."},
    {"Phradian", "Crowded chromatic steps above the root: dark and unstable."},
    // Persian modes
    {"Persian", "A mystical Middle Eastern color with flat second and flat fifth."},
    {"Raga Madhuranjani", "A bright raga color: major with a raised second and sixth."},
    {"Chromatic Phrygian Inverse", "Two chromatic clusters, one at the root and one at the fifth."},
    {"Chromatic Lydian Inverse", "Phrygian darkness with a raised fourth and a leading tone."},
    {"Raga Loom Sarang", "An open raga sound: suspended, with raised fourth and sixth."},
    {"Raga Dvigandharabushini", "A raga with two thirds over a raised fifth: bluesy and bright."},
    {"Phrygian Hungarian Minor", "Dark and chromatic, with a flat fifth and a diminished seventh."},
    // Ionian b2 modes
    {"Ionian b2", "Major with a flat second: bright with an exotic edge."},
    {"Lydian augmented #2 #6", "Bright and exotic, with raised second, fourth, fifth and sixth."},
    {"Raga Malini", "Phrygian with a diminished seventh: dark and devotional."},
    {"Lydian Harmonic Major", "Lydian with a flat sixth: bright and bittersweet."},
    {"Mixolydian b5", "A dominant sound with a flat fifth."},
    {"Sabach", "A tense minor color with a flat fourth, close to the Arabic maqam Saba."},
    {"Locrian bb3", "Locrian with a double-flat third: extremely dark."},
    // Pentatonic modes
    {"Major Pentatonic", "Open and sunny: five notes without a half step."},
    {"Suspended Pentatonic (Egyptian)", "Suspended and open, neither major nor minor."},
    {"Banshiki-Cho Scale", "A Japanese mode with a floating minor quality."},
    {"Ritsu Scale", "A Japanese court-music mode: bright and suspended."},
    {"Minor Pentatonic", "The backbone of blues and rock soloing."},
    // Blues modes
    {"Blues Major Scale", "Major pentatonic with a blue minor third: sweet and soulful."},
    {"Pyrimic", "A sparse six-note color with a flat second."},
    {"Raga Marwa", "A sunset raga: restless, with a flat second and raised fourth."},
    {"Raga Malkauns", "A deep, meditative night-raga color with an added leading tone."},
    {"Dadimic", "A suspended six-note sound with both sixths."},
    {"Blues Minor Scale", "Minor pentatonic plus the blue note: the classic blues sound."},
    // Hirajoshi modes
    {"Hirajoshi Scale", "A Japanese scale: haunting and introspective."},
    {"Iwato Scale", "A Japanese scale: dark and stark, built around a tritone."},
    {"Raga Bhinna Shadja", "A calm raga color without second or fifth."},
    {"Sakura", "Delicate and beautiful, like a Japanese cherry blossom."},
    {"Lydian pentatonic", "Five-note Lydian: bright, open and modern."},
    // Kumoi modes
    {"Kumoi Scale", "A Japanese scale: a gentle minor with a major sixth."},
    {"Insen Scale", "A Japanese scale: sparse, dark and suspended."},
    {"Raga Sanjh Ka Hindol", "An evening raga: bright, with a flat fifth."},
    {"Han-Kumoi", "A Japanese scale: suspended, with a minor sixth."},
    {"Minor 7 b5 Pentatonic", "Five notes that outline a half-diminished chord."},
    // Major b6 pentatonic modes
    {"Major b6 Pentatonic", "Major pentatonic with a flat sixth: bittersweet."},
    {"Ionaritonic", "Suspended with a flat fifth: ambiguous and airy."},
    {"Dynitonic", "Both thirds over a raised fifth and flat seventh: bluesy and augmented."},
    {"Altered Pentatonic", "A flat second over a suspended sound: exotic and open."},
    {"Aeolanitonic", "A major third with flat and raised fifths: shimmering and unstable."},
    // Exotic scales
    {"Major b2 Pentatonic", "Major pentatonic with a flat second: exotic and sunny."},
    {"Minor 6 Pentatonic", "Minor pentatonic with a major sixth: a Dorian flavor."},
    {"Whole Tone Pentatonic", "Five notes of the whole-tone scale: dreamy and dominant."},
    {"Eight Tone Spanish Scale",
     "Phrygian dominant with an added flat fifth: flamenco in eight notes."},
    {"Algerian Scale", "A North African color: harmonic minor with an added flat fifth."},
    {"Raga Simantini Scale", "A six-note raga: dark and Phrygian."},
    {"Ryu-Kyu Scale", "From the Okinawan islands: bright and gentle."},
    {"Enigmatic Scale", "Mysterious and otherworldly"},
};

} // namespace

// The span covers every row in the order written above, so a caller walking it meets the families
// one after another as listed, and its size is the number of rows.
std::span<const ScaleDescription> SCALE_DESCRIPTIONS() {
    // The built-in array converts implicitly to a span of const elements; no copy is made, and the
    // span points into the static array for the program's whole life.
    return kDescriptions;
}

// Linear scan, one comparison per row on every call. The first matching row wins, so if a name
// were ever listed twice, the earlier sentence would be returned. The comparison is byte for byte
// and case-sensitive: "lydian pentatonic" or a name with a trailing space finds nothing.
std::optional<std::string_view> findScaleDescription(std::string_view scale) {
    // The returned view looks at the same literal as the table, so the caller may keep it past the
    // call without copying.
    for (const ScaleDescription& entry : kDescriptions)
        if (entry.scale == scale) return entry.description;
    // A name that matched no row, including one that differs only in case, gives an empty
    // optional; nothing is logged and no exception is thrown.
    return std::nullopt;
}

} // namespace quendel
