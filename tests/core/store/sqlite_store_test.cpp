/*
 * Tests a file-backed key-value store. Values and the order in which keys were first inserted
 * survive closing and reopening the store. Keys and values are bound as plain data. Failed opens,
 * failed writes, a full disk and failed batches are returned as results carrying error text, and
 * the earlier values stay readable. Each test works in its own TempDir, which is deleted with all
 * its contents when the test ends. The last test covers MemoryStore's switch that makes every
 * write fail.
 */
#include "core/store/sqlite_store.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace quendel {
namespace {

// Gives each instance a distinct directory named from the process id and a counter shared by all
// instances. Test processes running side by side, and several TempDirs in one test, therefore
// never share a path.
class TempDir {
public:
    TempDir() {
        path_ = std::filesystem::temp_directory_path() /
                ("quendel-store-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::create_directories(path_);
    }
    // Owner permissions are added back before removal because one test leaves the directory
    // read-only, which would block remove_all. The error_code overloads keep the destructor from
    // throwing.
    ~TempDir() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    // Starts at zero in each process and grows by one per TempDir, so together with the pid each
    // name is used once per run.
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

TEST(SqliteStore, KeepsValuesAcrossReopenInInsertionOrder) {
    TempDir dir;
    // The "sub" directory does not exist yet, so opening must create missing parent directories.
    const auto file = dir.path() / "sub" / "quendel.db";
    {
        // The inner scope destroys the first store before the reopen below. The checks after it
        // therefore read what reached the file, not state held in memory.
        std::string error;
        auto store = SqliteStore::open(file, &error);
        ASSERT_TRUE(store) << error;
        EXPECT_TRUE(store->set("zeta", "1").success);
        EXPECT_TRUE(store->set("alpha", "two").success);
        EXPECT_TRUE(store->set("mid", "").success);
        EXPECT_TRUE(store->set("zeta", "updated").success); // keeps its first position
        EXPECT_TRUE(store->remove("mid").success);
        // Removing "mid" and setting it again places it after the keys that were never removed, so
        // the order read back is zeta, alpha, mid.
        EXPECT_TRUE(store->set("mid", "back").success);
    }
    // A null error pointer is accepted when the caller does not want the message.
    auto store = SqliteStore::open(file, nullptr);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->keys(), (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ(store->get("zeta"), "updated");
    EXPECT_EQ(store->get("alpha"), "two");
    // A missing key gives nullopt. This is distinct from the empty string that was stored for
    // "mid".
    EXPECT_EQ(store->get("missing"), std::nullopt);
    EXPECT_TRUE(store->clear().success);
    EXPECT_TRUE(store->keys().empty());
}

TEST(SqliteStore, ValuesAreDataNotSql) {
    TempDir dir;
    auto store = SqliteStore::open(dir.path() / "q.db", nullptr);
    ASSERT_TRUE(store);
    // If this text were spliced into SQL, its quote and semicolon would end the statement. Reading
    // it back intact as both key and value shows it was bound as data.
    const std::string hostile = "x'); DROP TABLE kv; --";
    // The length-3 constructor keeps the embedded NUL, and multi-byte UTF-8 follows it. The check
    // shows values are not cut at the NUL.
    const std::string binaryish = std::string("a\0b", 3) + "ü♯";
    EXPECT_TRUE(store->set(hostile, hostile).success);
    EXPECT_TRUE(store->set("bin", binaryish).success);
    EXPECT_EQ(store->get(hostile), hostile);
    EXPECT_EQ(store->get("bin"), binaryish);
}

TEST(SqliteStore, UnopenableFileIsReportedNotThrown) {
    TempDir dir;
    // A directory sitting where the database file should be makes open fail. The failure comes
    // back as nullptr with a message, not as an exception.
    std::filesystem::create_directories(dir.path() / "is-a-dir.db");
    std::string error;
    EXPECT_EQ(SqliteStore::open(dir.path() / "is-a-dir.db", &error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(SqliteStore, FailingWriteIsReportedAndKeepsTheOldValue) {
    // Permission bits do not stop root, so the read-only setup below would not make the write
    // fail.
    if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
    TempDir dir;
    const auto file = dir.path() / "q.db";
    {
        auto store = SqliteStore::open(file, nullptr);
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->set("k", "old").success);
    }
    // The file becomes read-only, and the directory allows only listing and entering, so no side
    // file can be created either. Reopening for reads still works.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_exec);
    auto store = SqliteStore::open(file, nullptr);
    ASSERT_TRUE(store);
    auto r = store->set("k", "new");
    EXPECT_FALSE(r.success);
    EXPECT_FALSE(r.error.empty());
    // The refused write leaves the previous value in place.
    EXPECT_EQ(store->get("k"), "old");
}

TEST(SqliteStore, FullDiskIsReportedAndKeepsTheOldValue) {
    TempDir dir;
    auto store = SqliteStore::open(dir.path() / "q.db", nullptr);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->set("k", "old").success);
    // Capping the database at eight pages leaves no room for a 200000-byte value. The write hits
    // the cap and reports the exact message checked below.
    store->limitPages(8);
    auto r = store->set("k", std::string(200000, 'x'));
    EXPECT_FALSE(r.success);
    EXPECT_EQ(r.error, "the disk is full");
    EXPECT_EQ(store->get("k"), "old");
    // After the refused write the store still accepts small writes.
    EXPECT_TRUE(store->set("small", "still works").success);
}

// A damaged page is found at start and reported; the file itself is left as it is.
TEST(SqliteStore, TheIntegrityCheckFindsADamagedPage) {
    TempDir dir;
    const auto file = dir.path() / "q.db";
    {
        auto store = SqliteStore::open(file, nullptr);
        ASSERT_TRUE(store);
        // 200 values of 300 bytes, each filled with a letter cycling a to z by i % 26, spread the
        // table's cells over many pages.
        for (int i = 0; i < 200; ++i)
            ASSERT_TRUE(
                store->set("key" + std::to_string(i), std::string(300, 'a' + i % 26)).success);
        EXPECT_EQ(store->checkIntegrity(), std::nullopt);
    }
    const auto size = std::filesystem::file_size(file);
    // At least four 4096-byte pages make sure the write at offset 8200 lands inside the file.
    ASSERT_GT(size, 4u * 4096u);
    {
        // Scribble over the middle of the third page, where the table's cells are.
        std::FILE* f = std::fopen(file.c_str(), "r+b");
        ASSERT_TRUE(f);
        // 2 * 4096 + 8 = 8200 is eight bytes into the third page. The 600 bytes of 0xff overwrite
        // cell data there.
        std::fseek(f, 2 * 4096 + 8, SEEK_SET);
        const std::string junk(600, '\xff');
        std::fwrite(junk.data(), 1, junk.size(), f);
        std::fclose(f);
    }
    auto store = SqliteStore::open(file, nullptr);
    ASSERT_TRUE(store);
    // checkIntegrity gives nullopt for a sound file and a description of the damage otherwise.
    const auto found = store->checkIntegrity();
    ASSERT_TRUE(found);
    EXPECT_FALSE(found->empty());
    // The unchanged size shows the check and the open only read the damaged file.
    EXPECT_EQ(std::filesystem::file_size(file), size);
}

// A batch goes in whole or not at all, also when the disk fills up half-way through.
TEST(SqliteStore, ABatchThatDoesNotFitChangesNothing) {
    TempDir dir;
    auto store = SqliteStore::open(dir.path() / "q.db", nullptr);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->set("a", "old a").success);
    ASSERT_TRUE(store->set("b", "old b").success);
    // Twelve pages hold the two small rows. The first two batch entries alone would fit, but the
    // third entry's 200000 bytes cannot.
    store->limitPages(12);
    // A nullopt value in a batch entry removes that key.
    const auto r =
        store->apply({{"a", "new a"}, {"b", std::nullopt}, {"c", std::string(200000, 'x')}});
    EXPECT_FALSE(r.success);
    EXPECT_EQ(store->get("a"), "old a");
    EXPECT_EQ(store->get("b"), "old b");
    EXPECT_FALSE(store->get("c"));
    // The same batch without the oversized entry succeeds, so the earlier failure came from the
    // page cap.
    EXPECT_TRUE(store->apply({{"a", "new a"}, {"b", std::nullopt}}).success);
    EXPECT_EQ(store->get("a"), "new a");
    EXPECT_FALSE(store->get("b"));
}

// setFailWrites(true) makes both set and remove report failure while leaving the stored data
// untouched.
TEST(MemoryStore, FailingWritesChangeNothing) {
    MemoryStore store;
    store.set("k", "v");
    store.setFailWrites(true);
    EXPECT_FALSE(store.set("k", "w").success);
    EXPECT_FALSE(store.remove("k").success);
    EXPECT_EQ(store.get("k"), "v");
}

} // namespace
} // namespace quendel
