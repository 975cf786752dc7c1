/*
 * Finds the user manual, trying the copy under the resource directory first and then the copy in
 * the working directory's build folder, and returns an error text when the working directory can't
 * be read or neither file exists.
 */
#include "core/host/manual_locator.h"

namespace quendel {

ManualLocation locateUserManual(
    const std::optional<std::filesystem::path>& resourceDirectory,
    const std::function<std::optional<std::filesystem::path>(std::string& error)>& currentDirectory,
    const std::function<bool(const std::filesystem::path&)>& exists) {
    if (resourceDirectory) {
        auto candidate = *resourceDirectory / "resources" / kManualFileName;
        if (exists(candidate)) return {candidate, {}};
    }
    std::string error;
    auto cwd = currentDirectory(error);
    // A missing resource-directory copy is never reported; only this failure or the fallback's
    // absence reaches the error.
    if (!cwd) return {std::nullopt, "Failed to get current directory: " + error};
    auto fallback = *cwd / kDevelopmentFolder / "resources" / kManualFileName;
    if (!exists(fallback)) return {std::nullopt, "User manual not found at: " + fallback.string()};
    return {fallback, {}};
}

} // namespace quendel
