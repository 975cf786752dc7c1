/*
 * Turns a copedent's favourites into indented JSON file text and merges such text back into the
 * store. Export writes the copedent id and name, the export date, the metadata's name, description
 * and author, and each favourite through toJson. Import rejects oversized text, parses with size
 * and depth bounds, and reads every record before anything is stored. It holds customizations and
 * metadata text to the dialogs' limits, appends only favourites whose id the stored list lacks,
 * and saves the list.
 */
#include "core/favorites/favorites_file.h"

#include "core/util/clock.h"
#include "core/util/log.h"
#include "core/util/text.h"

#include <set>

namespace quendel {
namespace {

// A favourite as its dialogs could have made it: customization names of at most 50 characters on
// one line, and at most five customizations besides the default entry.
void holdFavoriteToLimits(FavoriteChord& favorite) {
    if (!favorite.customizations) return;
    std::vector<Customization> kept;
    std::size_t saved = 0;
    for (auto& c : *favorite.customizations) {
        // Short-circuiting keeps the default entry (isDefault or id 0) out of the count. With the
        // default and seven saved ones, saved reaches 7, the sixth and seventh saved ones are
        // dropped, and six entries are kept.
        if (!c.isDefault && c.id != 0 && ++saved > kMaxCustomizations) continue;
        c.name = onOneLine(cutToCharacters(c.name, kMaxCustomizationNameLength));
        kept.push_back(std::move(c));
    }
    // The count read from the file stays as it is unless entries were dropped.
    if (saved > kMaxCustomizations) favorite.customizationCount = int(kMaxCustomizations);
    favorite.customizations = std::move(kept);
}

} // namespace

std::string favoritesFileText(const FavoriteList& list, const std::string& copedentId,
                              const std::string& copedentName,
                              const FavoritesFileMetadata& metadata) {
    Json out = Json::object();
    out["copedentId"] = copedentId;
    out["copedentName"] = copedentName;
    out["exportDate"] = isoNow();
    out["metadata"] = {{"name", metadata.name},
                       {"description", metadata.description},
                       {"author", metadata.author}};
    Json favorites = Json::array();
    for (const auto& f : list.favorites)
        favorites.push_back(toJson(f));
    out["favoriteChords"] = std::move(favorites);
    return out.dump(2);
}

FavoritesImportResult importFavoritesFile(KeyValueStore& store, const std::string& copedentId,
                                          const std::string& copedentName, std::string_view text) {
    FavoritesImportResult out;
    // Every early return below reports an invalid file unless it sets another message.
    out.message = kFavoritesInvalidFile;
    if (text.size() > kMaxFavoritesFileBytes) {
        out.message = kFavoritesFileTooLarge;
        return out;
    }
    std::string parseError;
    // A failed parse gives a default Json, which fails the object test below and ends the import.
    const Json file =
        parseBoundedJson(text, kMaxFavoritesFileBytes, kMaxFavoritesJsonDepth, &parseError)
            .value_or(Json());
    if (!parseError.empty()) logMessage("FavoriteChordsManager: Import error: " + parseError);
    if (!file.is_object() || !file.contains("favoriteChords") ||
        !file["favoriteChords"].is_array()) {
        logMessage("FavoriteChordsManager: Import error: the file holds no favourites list");
        return out;
    }
    // Every record must be a favourite before anything is stored.
    std::vector<FavoriteChord> incoming;
    for (const auto& value : file["favoriteChords"]) {
        std::string error;
        auto favorite = favoriteChordFromJson(value, &error);
        if (!favorite) {
            logMessage("FavoriteChordsManager: Import error: " + error);
            return out;
        }
        holdFavoriteToLimits(*favorite);
        incoming.push_back(std::move(*favorite));
    }
    FavoritesFileMetadata meta;
    // Missing or null metadata is ignored. Metadata that is not an object, or a name, description
    // or author that is present but not a string, makes the file invalid.
    if (auto it = file.find("metadata"); it != file.end() && !it->is_null()) {
        if (!it->is_object()) return out;
        for (auto [key, target] :
             {std::pair{"name", &meta.name}, std::pair{"description", &meta.description},
              std::pair{"author", &meta.author}}) {
            auto field = it->find(key);
            if (field == it->end() || field->is_null()) continue;
            if (!field->is_string()) return out;
            *target = field->get<std::string>();
        }
        meta.name = onOneLine(cutToCharacters(meta.name, kMaxFavoritesMetadataNameLength));
        // The description keeps its line breaks, while the name and author are put on one line.
        meta.description =
            cutToCharacters(meta.description, kMaxFavoritesMetadataDescriptionLength);
        meta.author = onOneLine(cutToCharacters(meta.author, kMaxFavoritesMetadataAuthorLength));
    }

    FavoriteList list;
    // An existing list keeps its own metadata and creation date. A new one is named after the
    // copedent, so "Steel" gives "Steel Favorites".
    if (auto existing = loadFavoriteChordList(store, copedentId)) {
        list = std::move(*existing);
    } else {
        list.metadata.name = copedentName + " Favorites";
        list.metadata.dateCreated = isoNow();
    }
    // Empty imported fields leave the list's values in place.
    if (!meta.name.empty()) list.metadata.name = meta.name;
    if (!meta.description.empty()) list.metadata.description = meta.description;
    if (!meta.author.empty()) list.metadata.author = meta.author;

    std::set<std::string> known;
    for (const auto& f : list.favorites)
        known.insert(f.id);
    for (auto& f : incoming) {
        // A favourite already stored wins, and the imported record with the same id is not
        // counted.
        if (known.count(f.id)) continue;
        list.favorites.push_back(std::move(f));
        ++out.imported;
    }
    if (!saveFavoriteChordList(store, copedentId, std::move(list))) {
        out.message = kFavoritesImportSaveFailed;
        return out;
    }
    out.success = true;
    out.message =
        "Imported " + counted(out.imported, "favorite chord", "favorite chords") + " successfully";
    return out;
}

} // namespace quendel
