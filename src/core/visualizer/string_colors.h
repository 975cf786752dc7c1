#pragma once

#include <optional>
#include <string>

namespace quendel {

// The named shades of the neck drawings. Views turn a shade into a colour; the rules below only
// decide which shade a string or a note gets.
enum class Shade {
    White,
    Black,
    NearBlack,
    DarkGrey,
    LightGrey,
    Grey,
    Red,
    Blue,
    Green,
    LightGreen,
    DarkGreen,
    Yellow,
    LightYellow,
    DarkYellow,
    Indigo,
    LightIndigo,
    DarkIndigo,
    YellowToIndigo, // a gradient: unison strings whose note a split decides
};

// A readable name of the shade ("light green"), for diagnostics and tests.
std::string shadeName(Shade shade);

// The area behind a played string's note.
struct DisplayAreaColors {
    Shade background = Shade::LightGreen;
    Shade text = Shade::NearBlack;

    bool operator==(const DisplayAreaColors&) const = default;
};

// A split that sets the string's note counts; one that mutes the string does not.
bool isIncludeSplit(const std::optional<std::string>& splitType);

// Played string: unison with an including split, unison, split, or plain.
DisplayAreaColors getDisplayAreaColors(bool isUnison, const std::optional<std::string>& splitType);

// The colour of the control names beside a played string's note, in the same four cases.
Shade getControlTextColor(bool isUnison, const std::optional<std::string>& splitType);

// A string button of a chord: its shade and whether a click may change it.
struct StringButtonColors {
    Shade background = Shade::Green;
    bool clickable = true;

    bool operator==(const StringButtonColors&) const = default;
};

StringButtonColors getStringButtonColors(bool isPlayed, bool isAvailable, bool isUnison,
                                         const std::optional<std::string>& splitType,
                                         bool disabled = false);

} // namespace quendel
