// Any text found in the store under the keys of the user's copedents and favourites (a damaged
// database, an older or newer version, a hand-edited file). Nothing may crash, hang or exhaust
// memory, and nothing the user had may be lost by the next change: a value that cannot be read
// is kept aside byte for byte, and records that cannot be read are written back unchanged.
#include "fuzz_support.h"

#include "core/copedent/default_copedents.h"
#include "core/favorites/favorites.h"
#include "core/frame/app_frame.h"
#include "core/store/key_value_store.h"
#include "core/store/stored_value.h"
#include "core/util/log.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void require(bool holds, const char* what) {
    quendel::fuzz::require(holds, "stored_value_fuzz", what);
}

// The value was kept aside byte for byte under a side key of `key`.
bool keptAside(const quendel::KeyValueStore& store, const std::string& key,
               const std::string& raw) {
    for (const auto& k : store.keys())
        if (k.rfind(key + ".unreadable.", 0) == 0 && store.get(k) == raw) return true;
    return false;
}

void customCopedents(const std::string& raw) {
    using namespace quendel;
    MemoryStore store;
    store.set(kCustomCopedentsKey, raw);
    AppFrame frame(store, {});
    frame.start();
    const StoredJson before = readStoredJson(store, kCustomCopedentsKey, StoredShape::List);
    Copedent added = DEFAULT_COPEDENTS()[1];
    added.id = "custom-fuzz";
    std::vector<Copedent> list = frame.customCopedents;
    list.push_back(added);
    require(frame.setCustomCopedents(list).success, "the memory store refused a write");
    const StoredJson after = readStoredJson(store, kCustomCopedentsKey, StoredShape::List);
    require(after.value.has_value(), "the written list does not read back");
    if (before.unreadable) {
        require(keptAside(store, kCustomCopedentsKey, raw), "an unreadable list was not kept");
        return;
    }
    // Every stored record, read or not, is still there.
    for (const auto& record : *before.value)
        require(std::find(after.value->begin(), after.value->end(), record) != after.value->end() ||
                    copedentFromJson(record).has_value(),
                "an unreadable record was dropped");
    AppFrame again(store, {});
    again.start();
    require(again.customCopedents.size() == list.size(), "the stored copedents do not read back");
}

void favourites(const std::string& raw) {
    using namespace quendel;
    MemoryStore store;
    store.set(FAVORITE_CHORD_STORAGE_KEY, raw);
    const StoredJson before = readStoredJson(store, FAVORITE_CHORD_STORAGE_KEY, StoredShape::Map);
    (void)loadFavoriteChordList(store, "custom-1");
    FavoriteChordData data;
    data.chordName = "C Major Triad";
    data.pedalCombo = {"P1"};
    require(addFavoriteChord(store, "custom-1", buildFavoriteChord(data), {"Mine", "Mine"}),
            "starring a chord failed");
    const StoredJson after = readStoredJson(store, FAVORITE_CHORD_STORAGE_KEY, StoredShape::Map);
    require(after.value.has_value(), "the written favourites do not read back");
    require(loadFavoriteChordList(store, "custom-1").has_value(), "the new list does not read");
    if (before.unreadable) {
        require(keptAside(store, FAVORITE_CHORD_STORAGE_KEY, raw),
                "unreadable favourites were not kept");
        return;
    }
    // Other copedents' lists are untouched; this copedent's, if unreadable, was kept aside.
    for (const auto& [id, list] : before.value->items()) {
        if (id != "custom-1") {
            require(after.value->contains(id) && (*after.value)[id] == list,
                    "another copedent's favourites changed");
        } else if (!list.is_null() && !favoriteListFromJson(list)) {
            require(keptAside(store, std::string(FAVORITE_CHORD_STORAGE_KEY) + ".custom-1",
                              list.dump()),
                    "an unreadable list of favourites was not kept");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quendel::fuzz::silenceLogs();
    if (size == 0) return 0;
    // The first byte chooses the key; the rest is the stored text.
    const std::string raw(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0)
        customCopedents(raw);
    else
        favourites(raw);
    return 0;
}
