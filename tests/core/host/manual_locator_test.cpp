/*
 * Tests locateUserManual, which takes an optional resource directory, a current-directory callback
 * that can fill in an error text, and an existence check. It returns either a found path or an
 * error message. The manual is looked for under resources/ in the resource directory first, then
 * under build/resources/ in the current directory.
 */
#include "core/host/manual_locator.h"

#include <gtest/gtest.h>

#include <set>

namespace quendel {
namespace {

namespace fs = std::filesystem;

// The callback always succeeds with dir and leaves the error string untouched.
auto cwdAt(const char* dir) {
    return [dir](std::string&) -> std::optional<fs::path> { return fs::path(dir); };
}

TEST(ManualLocator, PrefersTheResourceDirectoryThenTheCheckout) {
    std::set<fs::path> present{"/opt/q/resources/Quendel_Manual.pdf",
                               "/src/build/resources/Quendel_Manual.pdf"};
    auto exists = [&](const fs::path& p) { return present.count(p) > 0; };

    auto installed = locateUserManual(fs::path("/opt/q"), cwdAt("/src"), exists);
    EXPECT_EQ(installed.path, fs::path("/opt/q/resources/Quendel_Manual.pdf"));

    auto noResources = locateUserManual(std::nullopt, cwdAt("/src"), exists);
    EXPECT_EQ(noResources.path, fs::path("/src/build/resources/Quendel_Manual.pdf"));

    // A resource directory without the file falls through to the checkout location instead of
    // failing.
    auto missingInResources = locateUserManual(fs::path("/elsewhere"), cwdAt("/src"), exists);
    EXPECT_EQ(missingInResources.path, fs::path("/src/build/resources/Quendel_Manual.pdf"));
}

TEST(ManualLocator, FailureTexts) {
    auto nothing = [](const fs::path&) { return false; };
    auto missing = locateUserManual(fs::path("/opt/q"), cwdAt("/home/u"), nothing);
    // When nothing exists, the error names the checkout path built from the current directory, not
    // the resource directory path.
    EXPECT_FALSE(missing.path);
    EXPECT_EQ(missing.error,
              "User manual not found at: /home/u/build/resources/Quendel_Manual.pdf");

    auto noCwd = locateUserManual(
        std::nullopt,
        [](std::string& e) -> std::optional<fs::path> {
            // The text the callback writes into its argument is appended to the "Failed to get
            // current directory" prefix.
            e = "No such file or directory";
            return std::nullopt;
        },
        nothing);
    EXPECT_EQ(noCwd.error, "Failed to get current directory: No such file or directory");
}

} // namespace
} // namespace quendel
