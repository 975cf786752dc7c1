#pragma once

#include "core/copedent/copedent.h"

#include <optional>
#include <string>

namespace quendel {

inline constexpr const char* kCopInvalidMessage =
    "Import failed: The file does not appear to be a valid copedent.";
inline constexpr const char* kCopOutdatedSplitMessage =
    "Import failed: Copedent has an outdated split format.";

struct CopFileCheck {
    bool ok = false;
    std::string message; // the toast text when refused
    std::optional<Copedent> copedent;
};

// Checks a parsed `.cop` object as the import reads it: it must name itself and list its strings,
// its splits must be in the current format, and its metadata is rebuilt from the six known fields
// (missing dates become the import time). The id is left as read; the import gives a new one.
CopFileCheck checkCopedentFile(const Json& object);

// The `.cop` text of a copedent: JSON indented by two spaces.
std::string copedentFileText(const Copedent& copedent);

} // namespace quendel
