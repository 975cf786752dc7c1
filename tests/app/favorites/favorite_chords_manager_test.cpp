/*
 * Tests FavoriteChordsManager and StarToggleButton against a MemoryStore. The fixture installs
 * OpenOnly as the Platform instance so the import's file dialog returns a preset path, silences
 * the log, collects every toast the FrameModel requests, and restores the previous platform and
 * log sink in TearDown. The manager test writes the favourites of another copedent to a real
 * temporary file and imports them under E9, then checks that a malformed file leaves the list as
 * it was.
 */
#include "app/favorites/favorite_chords_manager.h"
#include "app/favorites/star_toggle_button.h"
#include "app/frame/frame_model.h"
#include "app/host/platform.h"
#include "core/copedent/default_copedents.h"
#include "core/favorites/favorites_file.h"
#include "core/util/log.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quendel::app {
namespace {

// Overrides only openFileName and returns whatever answer holds, so a test sets answer before
// triggering an import.
struct OpenOnly : Platform {
    std::optional<QString> answer;
    std::optional<QString> openFileName(QWidget*, const QString&, const FileFilter&) override {
        return answer;
    }
};

FavoriteChordData chord(const std::string& name, std::vector<std::string> pedals) {
    FavoriteChordData d;
    d.chordName = name;
    d.pedalCombo = std::move(pedals);
    return d;
}

struct FavoriteChordsManagerTest : ::testing::Test {
    MemoryStore store;
    FrameModel model{store};
    OpenOnly platform;
    Platform* previous = nullptr;
    LogSink previousLog;
    QStringList toasts;
    const Copedent& e9 = DEFAULT_COPEDENTS()[0];

    void SetUp() override {
        // setInstance returns the platform it replaces, which is kept so TearDown can restore it;
        // the previous log sink is kept the same way.
        previous = Platform::setInstance(&platform);
        previousLog = setLogSink([](const std::string&) {});
        QObject::connect(&model, &FrameModel::toastRequested,
                         [this](const QString& m, const QString&) { toasts << m; });
    }
    void TearDown() override {
        Platform::setInstance(previous);
        setLogSink(previousLog);
    }
};

TEST_F(FavoriteChordsManagerTest, ListsTheCopedentsFavouritesAndImportsAFile) {
    // With no favourites the export button is disabled, and calling exportAll anyway only raises a
    // toast.
    FavoriteChordsManager empty(model, e9);
    EXPECT_FALSE(empty.exportButton()->isEnabled());
    EXPECT_EQ(empty.countLabel()->text(), "0 favorite chords");
    empty.exportAll();
    EXPECT_EQ(toasts.last(), "No favorite chords to export");

    // A file exported from another copedent with two favourites.
    toggleFavoriteStatus(store, "other", chord("C Major Triad", {"P1"}), {"Other", ""});
    toggleFavoriteStatus(store, "other", chord("C Minor Triad", {"P2"}), {"Other", ""});
    QTemporaryDir dir;
    const QString path = dir.filePath("set.favs");
    // The file text is built from the "other" copedent's list under the collection name "Set",
    // which the manager shows after import as "Collection Name: Set".
    const std::string text = favoritesFileText(*loadFavoriteChordList(store, "other"), "other",
                                               "Other", {"Set", "", ""});
    ASSERT_TRUE(writeFileAtomically(path, QByteArray::fromStdString(text)));
    platform.answer = path;

    FavoriteChordsManager manager(model, e9);
    manager.importFile();
    EXPECT_EQ(toasts.last(), "Imported 2 favorite chords successfully");
    EXPECT_EQ(manager.countLabel()->text(), "2 favorite chords");
    EXPECT_TRUE(manager.exportButton()->isEnabled());
    bool named = false;
    for (auto* label : manager.findChildren<QLabel*>())
        named |= label->text() == "Collection Name: Set";
    EXPECT_TRUE(named);

    // favoriteChords is a number instead of a list, so the import fails with "Invalid file format"
    // and the count stays at 2.
    ASSERT_TRUE(writeFileAtomically(path, "{\"favoriteChords\": 3}"));
    manager.importFile();
    EXPECT_EQ(toasts.last(), "Error importing favorite chords: Invalid file format");
    EXPECT_EQ(manager.countLabel()->text(), "2 favorite chords");
}

// The toggle callback receives the chord and copedent id given to setChord; toggles counts how
// often it runs.
TEST(StarToggleButtonTest, TellsItsStateAndTogglesOnlyWhenEnabled) {
    StarToggleButton star;
    int toggles = 0;
    star.setChord(chord("C Major Triad", {"P1"}), "c1");
    star.setToggle([&](const FavoriteChordData& d, const std::string& copedent) {
        EXPECT_EQ(d.chordName, "C Major Triad");
        EXPECT_EQ(copedent, "c1");
        ++toggles;
    });
    EXPECT_EQ(star.toolTip(), "Add to favorites");
    star.setFavorite(true);
    EXPECT_EQ(star.toolTip(), "Remove from favorites");
    star.click();
    EXPECT_EQ(toggles, 1);
    // Once toggling is disabled, a click no longer reaches the callback and the accessible name
    // reports the state.
    star.setToggleDisabled(true);
    EXPECT_EQ(star.accessibleName(), "Favorite toggle disabled");
    star.click();
    EXPECT_EQ(toggles, 1);
}

} // namespace
} // namespace quendel::app
