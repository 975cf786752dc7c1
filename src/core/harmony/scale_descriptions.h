#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace quendel {

// One short sentence about the sound of every scale of the catalogue.
struct ScaleDescription {
    std::string_view scale;
    std::string_view description;
};

// In catalogue order.
std::span<const ScaleDescription> SCALE_DESCRIPTIONS();

// The scale's sentence, or nothing for a name outside the catalogue.
std::optional<std::string_view> findScaleDescription(std::string_view scale);

} // namespace quendel
