#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quendel::cli {

// The lock file the application holds in its data folder while it runs (a QLockFile: the
// holder's process id on the first line, then its name and the host name).
inline constexpr const char* kStoreLockFileName = "quendel.lock";

struct StoreLockHolder {
    long long pid = 0;    // 0 when the file names none
    std::string appName;  // as the lock file names it (may be empty)
    std::string hostName; // as the lock file names it (may be empty)
};

// Who holds the store in `dataDirectory`, or nothing when it is free: no lock file, or one left
// behind by a process on this host that no longer runs. A lock file that is locked, whose process
// still runs, or that was written on another host (whose processes cannot be checked from here)
// counts as held.
std::optional<StoreLockHolder> storeLockHolder(const std::filesystem::path& dataDirectory);

} // namespace quendel::cli
