#pragma once

#include "core/favorites/favorites.h"
#include "core/store/key_value_store.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace quendel {

// The metadata an export of favourites carries: from the export dialog.
struct FavoritesFileMetadata {
    std::string name;
    std::string description;
    std::string author;
};

inline constexpr const char* kFavoritesInvalidFile =
    "Error importing favorite chords: Invalid file format";
inline constexpr const char* kFavoritesImportSaveFailed = "Failed to import favorite chords";
inline constexpr const char* kFavoritesFileTooLarge =
    "Error importing favorite chords: The file is larger than 1 MB.";
// Favourites files are a few kilobytes; anything over 1 MB is refused unread.
inline constexpr std::size_t kMaxFavoritesFileBytes = 1024 * 1024;
inline constexpr std::size_t kMaxFavoritesJsonDepth = 64;
// The limits of the texts a favourite's dialogs let the user type.
inline constexpr std::size_t kMaxCustomizationNameLength = 50;
inline constexpr std::size_t kMaxFavoritesMetadataNameLength = 100;
inline constexpr std::size_t kMaxFavoritesMetadataDescriptionLength = 500;
inline constexpr std::size_t kMaxFavoritesMetadataAuthorLength = 100;

// The `.favs` text: the copedent it was exported from, the export time, the dialog's metadata
// and the favourite records as stored, as JSON indented by two spaces.
std::string favoritesFileText(const FavoriteList& list, const std::string& copedentId,
                              const std::string& copedentName,
                              const FavoritesFileMetadata& metadata);

struct FavoritesImportResult {
    bool success = false;
    int imported = 0;    // favourites added
    std::string message; // the toast text
};

// Adds the favourites of a `.favs` text to the current copedent's list: favourites whose id the
// list already held are skipped; the file's non-empty name, description and author replace the
// list's. A text that is not such a file (over 1 MB, nested too deeply, not JSON, not favourites)
// changes nothing. Texts are held to what the dialogs allow, and a favourite keeps at most five
// customizations.
FavoritesImportResult importFavoritesFile(KeyValueStore& store, const std::string& copedentId,
                                          const std::string& copedentName, std::string_view text);

} // namespace quendel
