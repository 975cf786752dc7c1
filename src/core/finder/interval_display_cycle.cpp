/*
 * Looks up the interval display options by mode and steps through them in table order, wrapping
 * from the last option back to the first.
 */
#include "core/finder/interval_display_cycle.h"

namespace quendel {

const IntervalDisplayOption& intervalDisplayOption(std::string_view mode) {
    for (const auto& option : INTERVAL_DISPLAY_OPTIONS)
        if (option.mode == mode) return option;
    return INTERVAL_DISPLAY_OPTIONS.front();
}

std::string nextIntervalDisplayMode(std::string_view mode) {
    for (std::size_t i = 0; i < INTERVAL_DISPLAY_OPTIONS.size(); ++i)
        if (INTERVAL_DISPLAY_OPTIONS[i].mode == mode)
            return std::string(
                INTERVAL_DISPLAY_OPTIONS[(i + 1) % INTERVAL_DISPLAY_OPTIONS.size()].mode);
    return std::string(INTERVAL_DISPLAY_OPTIONS.front().mode);
}

std::string intervalDisplayTooltip(std::string_view mode) {
    return "Current: " + std::string(intervalDisplayOption(mode).label) +
           ". Click to cycle through options.";
}

} // namespace quendel
