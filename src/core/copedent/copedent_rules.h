#pragma once

#include "core/copedent/copedent.h"
#include "core/util/text.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quendel {

// What a copedent may hold: the editor enforces these limits while the user works, and every
// copedent that comes from outside (an imported file, a file given to the command line) is held
// to the same rules, so that a file the editor could have written always imports and nothing
// else does.
inline constexpr std::size_t kMinCopedentStrings = 3;
inline constexpr std::size_t kMaxCopedentStrings = 20;
inline constexpr std::size_t kMinCopedentPedals = 1;
inline constexpr std::size_t kMaxCopedentPedals = 15;
inline constexpr std::size_t kMaxCopedentMechanisms = 10;
inline constexpr int kMaxCopedentChange = 96;

// Text limits in characters.
inline constexpr std::size_t kMaxCopedentNameLength = 50;
inline constexpr std::size_t kMaxControlNameLength = 40;
inline constexpr std::size_t kMaxCopedentDescriptionLength = 1000;
inline constexpr std::size_t kMaxCopedentAuthorLength = 100;
inline constexpr std::size_t kMaxCopedentAuthorBioLength = 1000;
inline constexpr std::size_t kMaxCopedentSocialMediaLength = 500;

// The first rule the finished copedent breaks, as the message the editor shows; nothing when it
// keeps them all. The checks run in the order the editor meets them: name, strings, pedals,
// levers, mechanisms, changes, splits.
std::optional<std::string> firstBrokenCopedentRule(const Copedent& copedent);

// The metadata texts cut to their limits, the one-line ones (author, social media) on one line.
void holdMetadataToLimits(CopedentMetadata& metadata);

} // namespace quendel
