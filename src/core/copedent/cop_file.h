#pragma once

#include "core/copedent/copedent.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quendel {

inline constexpr const char* kCopInvalidMessage =
    "Import failed: The file does not appear to be a valid copedent.";
inline constexpr const char* kCopOutdatedSplitMessage =
    "Import failed: Copedent has an outdated split format.";

// Copedent and favourites files are a few kilobytes; anything over 1 MB is refused unread.
inline constexpr std::size_t kMaxCopFileBytes = 1024 * 1024;
// Outside JSON nests no deeper than this; a copedent needs five levels.
inline constexpr std::size_t kMaxCopJsonDepth = 64;
inline constexpr const char* kCopTooLargeMessage = "Import failed: The file is larger than 1 MB.";

struct CopFileCheck {
    bool ok = false;
    std::string message; // the toast text when refused
    std::optional<Copedent> copedent;
};

// Checks a parsed `.cop` object as the import reads it: it must name itself and list its strings,
// its splits must be in the current format, and its metadata is rebuilt from the six known fields
// (missing dates become the import time). The id is left as read; the import gives a new one.
// A copedent the editor could not have written is refused with the editor's message for the first
// rule it breaks ("Import failed: A copedent has at most 20 strings."); the metadata texts are
// held to the editor's limits.
CopFileCheck checkCopedentFile(const Json& object);

// Reads a `.cop` file's text: refused when over 1 MB, nested too deeply or not JSON, then checked
// as above.
CopFileCheck readCopedentFileText(std::string_view text);

// The `.cop` text of a copedent: JSON indented by two spaces.
std::string copedentFileText(const Copedent& copedent);

} // namespace quendel
