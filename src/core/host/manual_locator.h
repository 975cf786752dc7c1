#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace quendel {

inline constexpr const char* kManualFileName = "Quendel_Manual.pdf";
// The folder of a development checkout that holds the built manual: "<checkout>/build/resources".
inline constexpr const char* kDevelopmentFolder = "build";

struct ManualLocation {
    std::optional<std::filesystem::path> path; // set when the manual was found
    std::string error;                         // the message for the "Error" box otherwise
};

// Where the user manual is: "<resource dir>/resources/Quendel_Manual.pdf" when that exists,
// else "<working dir>/build/resources/Quendel_Manual.pdf".
// `currentDirectory` answers the working directory or sets its error text.
ManualLocation locateUserManual(
    const std::optional<std::filesystem::path>& resourceDirectory,
    const std::function<std::optional<std::filesystem::path>(std::string& error)>& currentDirectory,
    const std::function<bool(const std::filesystem::path&)>& exists);

} // namespace quendel
