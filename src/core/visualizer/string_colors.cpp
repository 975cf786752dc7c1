/*
 * Maps a string's play state, unison flag and split type to the named shades the views draw. Split
 * types are compared as text: "include" marks a split that sets the note, while "exclude" matters
 * only to the string-button rule. The area and control-text rules test the same four cases in the
 * same order, with unison-plus-split first, so a string that is both gets the combined shades
 * rather than either single one.
 */
#include "core/visualizer/string_colors.h"

namespace quendel {

// Every enumerator returns its own name; "unknown" is reached only by a value outside the enum.
std::string shadeName(Shade shade) {
    switch (shade) {
    case Shade::White:
        return "white";
    case Shade::Black:
        return "black";
    case Shade::NearBlack:
        return "near-black";
    case Shade::DarkGrey:
        return "dark grey";
    case Shade::LightGrey:
        return "light grey";
    case Shade::Grey:
        return "grey";
    case Shade::Red:
        return "red";
    case Shade::Blue:
        return "blue";
    case Shade::Green:
        return "green";
    case Shade::LightGreen:
        return "light green";
    case Shade::DarkGreen:
        return "dark green";
    case Shade::Yellow:
        return "yellow";
    case Shade::LightYellow:
        return "light yellow";
    case Shade::DarkYellow:
        return "dark yellow";
    case Shade::Indigo:
        return "indigo";
    case Shade::LightIndigo:
        return "light indigo";
    case Shade::DarkIndigo:
        return "dark indigo";
    case Shade::YellowToIndigo:
        return "yellow-to-indigo gradient";
    }
    return "unknown";
}

bool isIncludeSplit(const std::optional<std::string>& splitType) {
    // No split, "exclude" or any other text all give false.
    return splitType && *splitType == "include";
}

DisplayAreaColors getDisplayAreaColors(bool isUnison, const std::optional<std::string>& splitType) {
    const bool split = isIncludeSplit(splitType);
    // The combined case must be tested before the single ones, or a unison would take it; it alone
    // uses dark grey text.
    if (isUnison && split) return {Shade::YellowToIndigo, Shade::DarkGrey};
    if (isUnison) return {Shade::LightYellow, Shade::NearBlack};
    if (split) return {Shade::LightIndigo, Shade::NearBlack};
    return {Shade::LightGreen, Shade::NearBlack};
}

Shade getControlTextColor(bool isUnison, const std::optional<std::string>& splitType) {
    const bool split = isIncludeSplit(splitType);
    if (isUnison && split) return Shade::NearBlack;
    if (isUnison) return Shade::DarkYellow;
    if (split) return Shade::DarkIndigo;
    return Shade::DarkGreen;
}

// Disabled overrides everything else. For example, played, unison and "include" gives the gradient
// and stays clickable.
StringButtonColors getStringButtonColors(bool isPlayed, bool isAvailable, bool isUnison,
                                         const std::optional<std::string>& splitType,
                                         bool disabled) {
    if (disabled) return {Shade::LightGrey, false};
    if (isPlayed) {
        // An excluding split is tested before the include cases, so such a string is red and
        // locked even when it is a unison.
        if (splitType && *splitType == "exclude") return {Shade::Red, false};
        const bool split = isIncludeSplit(splitType);
        if (isUnison && split) return {Shade::YellowToIndigo, true};
        if (isUnison) return {Shade::Yellow, true};
        if (split) return {Shade::Indigo, true};
        return {Shade::Green, true};
    }
    if (isAvailable) return {Shade::Grey, true};
    // The same red and lock as an excluded played string, here for a string that is neither played
    // nor available.
    return {Shade::Red, false};
}

} // namespace quendel
