// Any text handed to the '.quendelbackup' reader, previewed and imported against a small setup.
// Nothing may crash, hang or throw, and what the reader accepts must import as the preview says:
// the preview's figures add up, a refused import leaves the store as it was, an import that
// succeeded leaves nothing new for the same file, and importing it once more changes nothing.
#include "fuzz_support.h"

#include "core/backup/app_migration_system.h"
#include "core/copedent/default_copedents.h"
#include "core/favorites/favorites.h"
#include "core/frame/app_frame.h"
#include "core/util/log.h"
#include "core/voiceleader/cp_file.h"
#include "core/voiceleader/cp_file_storage.h"
#include "core/voiceleader/vl_file.h"
#include "core/voiceleader/vl_file_storage.h"
#include "core/voiceleader/voice_leader_state.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

namespace {

using namespace quendel;

constexpr std::int64_t kNow = 1'760'000'000'000;

void require(bool holds, const char* what) {
    quendel::fuzz::require(holds, "migration_file_fuzz", what);
}

std::map<std::string, std::string> contents(const KeyValueStore& store) {
    std::map<std::string, std::string> out;
    for (const auto& key : store.keys())
        out[key] = store.get(key).value_or("");
    return out;
}

// A custom copedent, two progressions, a Voice Leader file in a category of its own,
// favourites for two copedents (one list of them damaged) and the preferences.
MemoryStore makeSetup() {
    MemoryStore store;
    Copedent custom = DEFAULT_COPEDENTS()[0];
    custom.id = "custom-1";
    custom.name = "Mine";
    store.set(kCustomCopedentsKey, Json::array({toJson(custom)}).dump());
    VoiceLeaderState state;
    state.measures = emptyMeasures(2, 4);
    state.measures[0].slots[0].chord = ChordInSlot{"C", "Major Triad"};
    CPFileStorage progressions(store);
    for (const char* name : {"Blues", "Waltz"})
        progressions.saveCPFile(createCPFileData(state, {name, "", "", {}, ""}, kNow));
    VLFileStorage vl(store);
    vl.addCustomCategory("Gigs");
    vl.saveVLFileToStorage(
        createVLFileData(state, DEFAULT_COPEDENTS()[0], {"My Song", "", "", {}, "Gigs"}, kNow));
    FavoriteChord favorite;
    favorite.id = "a";
    favorite.chordType = "Major Triad";
    favorite.filteredChordName = "Major Triad";
    favorite.dateAdded = "2026-01-01T00:00:00.000Z";
    addFavoriteChord(store, DEFAULT_COPEDENTS()[0].id, favorite, {DEFAULT_COPEDENTS()[0].id, ""});
    Json favorites = Json::parse(*store.get(FAVORITE_CHORD_STORAGE_KEY));
    favorites["custom-1"] = "damaged";
    store.set(FAVORITE_CHORD_STORAGE_KEY, favorites.dump());
    store.set(kLastSelectedCopedentKey, "custom-1");
    store.set(kSortPreferenceKey, "fret");
    return store;
}

// Every figure of a kind is counted once: copedents are new, in conflict or refused;
// progressions and Voice Leader files new, overwriting or refused; favourites new or
// duplicates (their refusals count whole lists, which are not in the total).
void requireConsistent(const ConflictReport& r) {
    for (const KindPreview* p : {&r.copedents, &r.cpFiles, &r.vlFiles, &r.favorites})
        require(p->total >= 0 && p->fresh >= 0 && p->conflicts >= 0 && p->overwrites >= 0 &&
                    p->duplicates >= 0 && p->refused >= 0,
                "a preview figure is negative");
    require(r.copedents.total == r.copedents.fresh + r.copedents.conflicts + r.copedents.refused &&
                r.copedents.overwrites == 0 && r.copedents.duplicates == 0,
            "the copedent preview does not add up");
    for (const KindPreview* p : {&r.cpFiles, &r.vlFiles})
        require(p->total == p->fresh + p->overwrites + p->refused && p->conflicts == 0 &&
                    p->duplicates == 0,
                "a library preview does not add up");
    require(r.favorites.total == r.favorites.fresh + r.favorites.duplicates &&
                r.favorites.conflicts == 0 && r.favorites.overwrites == 0,
            "the favourites preview does not add up");
    require(r.totalConflicts == r.copedents.conflicts + r.cpFiles.overwrites + r.vlFiles.overwrites,
            "the conflicts in total are not the sum of the kinds'");
    require(r.hasConflicts == (r.totalConflicts > 0), "hasConflicts disagrees with the total");
}

// The import did what the preview said it would.
void requireAsPreviewed(const ImportResult& result, const ConflictReport& preview) {
    int imported = 0;
    for (const KindResult& kind : result.kinds) {
        if (kind.present && kind.success) imported += kind.imported;
        if (!kind.present || !kind.success) continue;
        const KindPreview* p = kind.kind == "userCopedents"       ? &preview.copedents
                               : kind.kind == "chordProgressions" ? &preview.cpFiles
                               : kind.kind == "voiceLeaderFiles"  ? &preview.vlFiles
                                                                  : nullptr;
        if (kind.kind == "favoriteChords")
            require(kind.refused == preview.favorites.refused,
                    "the import refused other favourite lists than the preview");
        if (!p) continue;
        require(kind.total == p->total && kind.refused == p->refused,
                "the import counted other records than the preview");
        require(kind.imported == p->fresh + p->overwrites && kind.skipped == p->conflicts,
                "the import took other records than the preview");
    }
    require(imported == result.totalImported, "totalImported is not the sum of the kinds");
    require(result.message.rfind("Import successful: ", 0) == 0 ||
                result.message.rfind("Import finished with problems: ", 0) == 0,
            "the import's message does not say how it went");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quendel::fuzz::silenceLogs();
    static const MemoryStore setup = makeSetup();
    static const auto setupContents = contents(setup);

    std::string error;
    const auto file =
        readMigrationFile(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    if (!file) {
        require(error == "Invalid JSON file", "a refused file has another reason");
        return 0;
    }

    const ConflictReport preview = detectAllConflicts(setup, *file);
    requireConsistent(preview);
    require(contents(setup) == setupContents, "the preview changed the store");

    MemoryStore store = setup;
    const ImportResult result = validateAndImportAppData(store, *file, std::nullopt, kNow);
    if (!result.success) {
        require(!result.error.empty(), "a failed import has no reason");
        require(contents(store) == setupContents, "a failed import changed the store");
        return 0;
    }
    requireAsPreviewed(result, preview);

    // Everything the file holds is in the store now.
    const ConflictReport after = detectAllConflicts(store, *file);
    requireConsistent(after);
    require(after.copedents.fresh == 0 && after.cpFiles.fresh == 0 && after.vlFiles.fresh == 0 &&
                after.favorites.fresh == 0,
            "the same file still has new items after its import");

    const auto imported = contents(store);
    const ImportResult again = validateAndImportAppData(store, *file, std::nullopt, kNow + 1);
    require(again.success, "the same file is refused the second time");
    require(contents(store) == imported, "importing the same file again changes the store");
    return 0;
}
