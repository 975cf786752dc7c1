// Writes the user's copedents and favourites into a store the way the app does, one change after
// another, and prints a line once each change is committed: "copedents N" when the store holds N
// custom copedents, "favourites N" when the first copedent's list holds N favourites. The crash
// test kills it at random moments and checks that nothing it reported is lost.
#include "core/copedent/default_copedents.h"
#include "core/favorites/favorites.h"
#include "core/frame/app_frame.h"
#include "core/store/sqlite_store.h"
#include "core/util/log.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    using namespace quendel;
    if (argc != 2) {
        std::fprintf(stderr, "usage: store_writer <database file>\n");
        return 2;
    }
    setLogSink([](const std::string&) {});
    std::string error;
    auto store = SqliteStore::open(argv[1], &error);
    if (!store) {
        std::fprintf(stderr, "store_writer: %s\n", error.c_str());
        return 1;
    }
    AppFrame frame(*store, {});
    frame.start();
    std::vector<Copedent> customs = frame.customCopedents;
    for (int step = 0; step < 100000; ++step) {
        if (step % 2 == 0) {
            Copedent c = DEFAULT_COPEDENTS()[step / 2 % 4];
            c.id = "custom-" + std::to_string(customs.size() + 1);
            c.name = "Copedent " + std::to_string(customs.size() + 1);
            customs.push_back(c);
            if (!frame.setCustomCopedents(customs).success) return 1;
            std::printf("copedents %zu\n", customs.size());
        } else {
            // Each favourite differs by its filters, so each one adds to the list.
            const auto list = loadFavoriteChordList(*store, "custom-1");
            FavoriteChordData data;
            data.chordName = "C Major Triad";
            data.pedalCombo = {"P1"};
            data.intervalFilters = Json::array({list ? list->favorites.size() : 0});
            if (!addFavoriteChord(*store, "custom-1", buildFavoriteChord(data), {"Mine", "Mine"}))
                return 1;
            std::printf("favourites %zu\n",
                        loadFavoriteChordList(*store, "custom-1")->favorites.size());
        }
        std::fflush(stdout);
    }
    return 0;
}
