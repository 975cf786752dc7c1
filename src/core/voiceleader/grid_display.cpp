/*
 * Turns the Voice Leader's display settings and chord data into the strings and size steps the
 * grid draws, keeping no state beyond two constant key tables.
 */
#include "core/voiceleader/grid_display.h"

#include "core/theory/chord_names.h"
#include "core/theory/keys.h"
#include "core/theory/numbering.h"
#include "core/theory/symbols.h"
#include "core/util/text.h"

namespace quendel {

std::string nextDisplayMode(std::string_view mode) {
    // Any unrecognised mode falls back to 'names', restarting the cycle.
    if (mode == "names") return "roman";
    if (mode == "roman") return "nashville";
    return "names";
}

SlotLabel slotLabel(const ChordInSlot& chord, std::string_view displayMode, bool useSymbols,
                    std::string_view tonalCenter) {
    SlotLabel label;
    label.name = formatChordName(chord, useSymbols);
    // Any mode other than 'roman' or 'nashville' leaves analysis empty.
    if (displayMode == "roman")
        label.analysis = asciiToUnicode(getRomanNumeral(chord, tonalCenter));
    else if (displayMode == "nashville")
        label.analysis = asciiToUnicode(getNashvilleNumber(chord, tonalCenter));
    return label;
}

int pillSizeStep(std::string_view displayedName) {
    // Count characters, not bytes: music symbols take several bytes each.
    const std::size_t length = characterCount(displayedName);
    // For example, "Cmaj7#11" has 8 characters, which gives step 1.
    if (length <= 6) return 0;
    if (length <= 8) return 1;
    if (length <= 10) return 2;
    if (length <= 12) return 3;
    return 4;
}

const std::array<std::string_view, 12>& majorKeyChoices() {
    static const std::array<std::string_view, 12> keys{"C",  "Db", "D",  "Eb", "E",  "F",
                                                       "Gb", "G",  "Ab", "A",  "Bb", "B"};
    return keys;
}

const std::array<std::string_view, 12>& minorKeyChoices() {
    static const std::array<std::string_view, 12> keys{"Am",  "Bbm", "Bm", "Cm",  "C#m", "Dm",
                                                       "Ebm", "Em",  "Fm", "F#m", "Gm",  "G#m"};
    return keys;
}

bool isRelativeOf(std::string_view key, std::string_view selected) {
    // A key is never reported as its own relative, even if getRelativeKey returns it.
    return key != selected && getRelativeKey(selected) == key;
}

std::string gridTitle(const std::string* loadedFileName) {
    // A null pointer and an empty name both give the plain title.
    if (loadedFileName && !loadedFileName->empty())
        return "Chord Progression Loaded: " + *loadedFileName;
    return "Chord Progression";
}

} // namespace quendel
