// Any text handed to the '.favs' importer. Nothing may crash, hang or exhaust memory; a refused
// file changes nothing; an accepted one leaves a favourites list that reads back, whose texts and
// customizations are within what the dialogs allow, and that a second import adds nothing to.
#include "fuzz_support.h"

#include "core/favorites/favorites.h"
#include "core/favorites/favorites_file.h"
#include "core/store/key_value_store.h"
#include "core/util/log.h"
#include "core/util/text.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void require(bool holds, const char* what) {
    quendel::fuzz::require(holds, "favs_file_fuzz", what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quendel;
    quendel::fuzz::silenceLogs();

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    MemoryStore store;
    const FavoritesImportResult result = importFavoritesFile(store, "custom-1", "Mine", text);
    require(!result.message.empty(), "an import says nothing");
    if (!result.success) {
        require(store.keys().empty(), "a refused import wrote to the store");
        return 0;
    }
    const auto list = loadFavoriteChordList(store, "custom-1");
    require(list.has_value(), "the imported list does not read back");
    require(list->favorites.size() == static_cast<std::size_t>(result.imported),
            "the list does not hold what was imported");
    for (const auto& favorite : list->favorites) {
        if (!favorite.customizations) continue;
        std::size_t saved = 0;
        for (const auto& c : *favorite.customizations) {
            if (!c.isDefault && c.id != 0) ++saved;
            require(characterCount(c.name) <= kMaxCustomizationNameLength,
                    "a customization name is longer than the dialog allows");
            require(!hasLineBreak(c.name), "a customization name has a line break");
        }
        require(saved <= kMaxCustomizations, "more customizations than a favourite may keep");
    }
    require(characterCount(list->metadata.name) <= kMaxFavoritesMetadataNameLength,
            "the list's name is longer than the dialog allows");

    const FavoritesImportResult twice = importFavoritesFile(store, "custom-1", "Mine", text);
    require(twice.success, "the same file is refused the second time");
    require(twice.imported == 0, "the second import adds favourites again");
    return 0;
}
