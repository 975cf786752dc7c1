#pragma once

#include <optional>
#include <string>

namespace quendel {

// The answer of a library operation: never an exception. `warning` is set when an unreadable
// stored value was kept aside before this write (shown once, as a warning toast).
struct FileLibraryResult {
    bool success = false;
    std::string message;
    bool isDuplicate = false;
    bool isQuotaError = false;
    std::string newName; // duplicates: the copy's name
    std::optional<std::string> warning;
};

} // namespace quendel
