#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quendel {

// How note labels show their interval: "intervals" (names such as M3), "symbols" (ordinal
// labels such as 3rd) or "none". The note-display button cycles through them in this order.
struct IntervalDisplayOption {
    std::string_view mode;
    std::string_view icon;
    std::string_view label;
};

inline constexpr std::array<IntervalDisplayOption, 3> INTERVAL_DISPLAY_OPTIONS{{
    {"intervals", "R", "Intervals"},
    {"symbols", "\u266D9", "Symbols"},
    {"none", "\u25CB", "None"},
}};

// The option a mode shows; an unknown mode shows as Intervals.
const IntervalDisplayOption& intervalDisplayOption(std::string_view mode);

// The mode a press reports: the next in the cycle; "intervals" for an unknown mode.
std::string nextIntervalDisplayMode(std::string_view mode);

// "Current: {label}. Click to cycle through options."
std::string intervalDisplayTooltip(std::string_view mode);

} // namespace quendel
