// quendel-cli backup and restore: the whole setup of a data folder into one '.quendelbackup'
// file, and such a file merged back into a data folder, as the app's backup dialog does it.
#include "command_registry.h"
#include "store_lock.h"

#include "app/host/app_paths.h"
#include "app/host/host_commands.h"
#include "core/backup/app_migration_system.h"
#include "core/store/sqlite_store.h"
#include "core/util/clock.h"
#include "core/util/log.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>

#include <sys/utsname.h>
#include <unistd.h>

namespace quendel::cli {
namespace {

namespace fs = std::filesystem;

// Backup, restore and the dry run all look for this file inside the data folder.
constexpr const char* kStoreFileName = "quendel.db";

// The app's data folder: --data-dir, else $QUENDEL_DATA_DIR, else where Qt puts the application
// data of organisation and application "Quendel" ($XDG_DATA_HOME when it is an absolute path,
// else ~/.local/share).
fs::path dataDirectory(const Options& options) {
    // A --data-dir given but empty is refused instead of falling through to the environment.
    if (options.has("data-dir")) {
        const std::string dir = options.value("data-dir");
        if (dir.empty()) throw UsageError{"--data-dir needs a folder"};
        return dir;
    }
    // An empty variable counts as unset.
    if (const char* env = std::getenv(app::kDataDirEnv); env && *env) return env;
    fs::path base;
    // Only an XDG_DATA_HOME that starts with '/' is used; a relative one falls back to HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home)
            throw UsageError{"cannot find the data folder (HOME is not set); give --data-dir"};
        base = fs::path(home) / ".local" / "share";
    }
    return base / app::HostConfig::productName / app::HostConfig::productName;
}

// Keeps the core's diagnostics off standard error while it lives: the commands answer in their
// own lines.
struct QuietLog {
    // The quiet sink is installed as this member is initialised. setLogSink returns the sink it
    // replaced, and that sink is kept for the destructor.
    LogSink previous = setLogSink([](const std::string&) {});
    ~QuietLog() { setLogSink(previous); }
    QuietLog() = default;
    // Copying is deleted so that only one object restores the saved sink; a copy would restore it
    // a second time when it ended.
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

// Turns a failure to open into a UsageError that carries the store's own error text.
std::unique_ptr<SqliteStore> openStore(const fs::path& file) {
    std::string error;
    auto store = SqliteStore::open(file, &error);
    if (!store) throw UsageError{error};
    return store;
}

std::string deviceInfo() {
    std::string info = "quendel-cli";
    utsname name{};
    // If uname fails, the text stays 'quendel-cli' alone; otherwise the system name and release
    // are appended.
    if (::uname(&name) == 0) info += std::string(" on ") + name.sysname + " " + name.release;
    return info;
}

// Writes beside the target first, so that the target is either the old file or the whole new one.
void writeAtomically(const fs::path& path, const std::string& text) {
    // The process id in the name keeps two concurrent runs from sharing a temporary file.
    const fs::path temporary = path.string() + ".part-" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Flushing before the check makes a failed buffered write show in the stream state. The
        // inner scope closes the file before the rename.
        out.flush();
        if (!out) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            throw UsageError{"cannot write " + path.string()};
        }
    }
    std::error_code ec;
    // On POSIX, rename replaces an existing target in one step, which is what keeps the target
    // either old or wholly new.
    fs::rename(temporary, path, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw UsageError{"cannot write " + path.string() + ": " + ec.message()};
    }
}

int runBackup(const Args& args) {
    if (printedHelp(args, "backup")) return 0;
    Options options(args, {"data-dir", "out"}, {});
    const fs::path out = outputFile(options);
    const fs::path dir = dataDirectory(options);
    const fs::path storeFile = dir / kStoreFileName;
    std::error_code ec;
    // Checked before anything is opened, so a folder without a store is reported plainly.
    if (!fs::is_regular_file(storeFile, ec))
        throw UsageError{"there is no store in " + dir.string() + " (" + storeFile.string() +
                         " is missing)"};

    // Diagnostics stay silenced from here to the end of the function, including while the store is
    // opened and read.
    const QuietLog quiet;
    const auto store = openStore(storeFile);
    // Reads every item of the store into one export record. Keys that cannot be read are collected
    // in unreadableKeys and do not stop the backup.
    AppExport data = generateAppExportData(
        *store, {"Quendel backup", "Complete backup of all app data and customizations", ""},
        deviceInfo(), nowMillis());
    // The summary must be taken here, because the record is moved into the migration file on the
    // next line.
    const ExportSummary summary = generateExportSummary(data.record);
    // Written with two-space indentation through writeAtomically, so an interrupted run leaves any
    // earlier file at out intact.
    writeAtomically(out, createMigrationFile(std::move(data.record)).dump(2));
    std::cout << "Backed up " << summary.totalItems
              << (summary.totalItems == 1 ? " item" : " items") << " to " << out.string() << "\n";
    // Unreadable keys only produce a warning on standard error; the backup stands and the exit
    // status stays 0.
    if (!data.unreadableKeys.empty()) {
        std::string keys;
        for (const auto& key : data.unreadableKeys)
            keys += (keys.empty() ? "" : ", ") + key;
        std::cerr << "quendel-cli backup: warning: could not read " << keys
                  << "; left out of the backup\n";
    }
    return 0;
}

// The file's text, refused when it is missing, too large or unreadable.
std::string readBackupFile(const fs::path& path) {
    std::error_code ec;
    // With an error code, is_regular_file returns false instead of throwing, so a missing path, a
    // folder and an unreachable path all give the same message.
    if (!fs::is_regular_file(path, ec)) throw UsageError{"cannot read " + path.string()};
    const auto size = fs::file_size(path, ec);
    if (ec) throw UsageError{"cannot read " + path.string() + ": " + ec.message()};
    // The size is checked before reading, so an oversized file is refused without being loaded.
    // The limit is reported in whole MiB.
    if (size > kMaxMigrationFileBytes)
        throw UsageError{path.string() + " is larger than " +
                         std::to_string(kMaxMigrationFileBytes / (1024 * 1024)) +
                         " MiB: no Quendel backup"};
    std::ifstream in(path, std::ios::binary);
    // Reads exactly file_size bytes; if the file has shrunk in the meantime, the short read fails
    // the stream check.
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (!in) throw UsageError{"cannot read " + path.string()};
    return text;
}

std::string textOf(const Json& object, const char* name) {
    // Gives an empty string when object is not an object, lacks the name, or holds a non-string
    // there, so callers only need to test for empty.
    const auto it = object.is_object() ? object.find(name) : object.end();
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void printPreview(const fs::path& file, const Json& backup, const ConflictReport& report) {
    const auto it = backup.find("metadata");
    const Json metadata = it != backup.end() ? *it : Json();
    std::cout << "Restore preview of " << file.string();
    // The parentheses adapt to the metadata present. A name and a date give ' ("N", made D)', only
    // a date gives ' (made D)', and neither gives nothing.
    const std::string name = textOf(metadata, "name"), date = textOf(metadata, "exportDate");
    if (!name.empty()) std::cout << " (\"" << name << "\"";
    if (!date.empty()) std::cout << (name.empty() ? " (" : ", ") << "made " << date;
    if (!name.empty() || !date.empty()) std::cout << ")";
    std::cout << ":\n";
    // The widths 20, 7, 7, 12, 11, 12 and 9 are repeated in the row lambda so that headings and
    // numbers line up.
    std::cout << "  " << std::left << std::setw(20) << "kind" << std::right << std::setw(7)
              << "total" << std::setw(7) << "new" << std::setw(12) << "overwrites" << std::setw(11)
              << "conflicts" << std::setw(12) << "duplicates" << std::setw(9) << "refused"
              << "\n";
    const auto row = [](const char* kind, const KindPreview& p) {
        std::cout << "  " << std::left << std::setw(20) << kind << std::right << std::setw(7)
                  << p.total << std::setw(7) << p.fresh << std::setw(12) << p.overwrites
                  << std::setw(11) << p.conflicts << std::setw(12) << p.duplicates << std::setw(9)
                  << p.refused << "\n";
    };
    row("copedents", report.copedents);
    row("progressions", report.cpFiles);
    row("Voice Leader files", report.vlFiles);
    row("favourite chords", report.favorites);
    std::cout << "Conflicts in total: " << report.totalConflicts << "\n";
}

int runRestore(const Args& args) {
    if (printedHelp(args, "restore")) return 0;
    std::vector<std::string> files;
    // Arguments that are not options are collected into files, and exactly one is required.
    Options options(args, {"data-dir"}, {"dry-run"}, &files);
    if (files.empty()) throw UsageError{"name the backup file to restore"};
    if (files.size() > 1) throw UsageError{"unexpected argument '" + files[1] + "'"};
    const fs::path file = files.front();
    const bool dryRun = options.has("dry-run");
    const fs::path dir = dataDirectory(options);

    // A live lock on the data folder stops the restore before the backup file is even read, so a
    // running app's store is never changed underneath it.
    if (const auto holder = storeLockHolder(dir)) {
        std::string who = holder->appName.empty() ? "Quendel" : holder->appName;
        // The process and host are added only when a pid is known, giving for example 'Quendel
        // (process 42 on host)'.
        if (holder->pid > 0) who += " (process " + std::to_string(holder->pid);
        if (holder->pid > 0 && !holder->hostName.empty()) who += " on " + holder->hostName;
        if (holder->pid > 0) who += ")";
        throw UsageError{"the store in " + dir.string() + " is in use by " + who +
                         ": quit it first (lock file " + (dir / kStoreLockFileName).string() + ")"};
    }

    std::string error;
    const auto backup = readMigrationFile(readBackupFile(file), &error);
    if (!backup) throw UsageError{file.string() + " is not a Quendel backup (" + error + ")"};
    // Besides parsing, the signature field must match exactly. A missing or non-string field reads
    // as empty and fails this test.
    if (textOf(*backup, "_migrationFileSignature") != kMigrationFileSignature)
        throw UsageError{file.string() +
                         " is not a Quendel backup (Invalid migration file format)"};

    const QuietLog quiet;
    const fs::path storeFile = dir / kStoreFileName;
    std::error_code ec;
    // Errors are absorbed into ec, so an unreadable path counts as no store.
    const bool storeExists = fs::is_regular_file(storeFile, ec);
    if (dryRun) {
        // The import runs on a copy in memory: its verdict is the one a restore would give.
        MemoryStore copy;
        // Without a store the copy stays empty, and the preview runs against an empty store.
        if (storeExists) {
            const auto store = openStore(storeFile);
            for (const auto& key : store->keys())
                if (auto value = store->get(key)) copy.set(key, *value);
        }
        // Conflicts are detected before the import runs on the copy. Afterwards the copy would
        // already hold the backup's items.
        const ConflictReport report = detectAllConflicts(copy, *backup);
        // Unlike the real restore below, this call gets no backup folder and a time of 0.
        const ImportResult result = validateAndImportAppData(copy, *backup, std::nullopt, 0);
        if (!result.success) throw UsageError{"the restore would fail: " + result.error};
        printPreview(file, *backup, report);
        std::cout << "A restore would answer: " << result.message << "\n"
                  << "Dry run: nothing was changed.\n";
        return 0;
    }

    // The store is opened only after every check has passed, so a refused restore never touches
    // it.
    const auto store = openStore(storeFile);
    const ImportResult result =
        validateAndImportAppData(*store, *backup, automaticBackupDirectory(dir), nowMillis());
    if (!result.success) throw UsageError{result.error};
    std::cout << result.message << "\n";
    return 0;
}

// Both commands are registered during static initialisation through the immediately invoked
// lambda.
const bool registered = [] {
    registerCommand(
        {"backup", "backup [--data-dir DIR] --out FILE.quendelbackup",
         "writes the whole setup of a data folder into one backup file",
         "    Custom copedents, progressions, Voice Leader files, favourites and preferences.\n"
         "    The data folder is --data-dir, else $QUENDEL_DATA_DIR, else the app's own\n"
         "    ($XDG_DATA_HOME/Quendel/Quendel or ~/.local/share/Quendel/Quendel). It must hold a\n"
         "    store. Values that cannot be read are left out and named in a warning on standard\n"
         "    error; the backup is still written and the exit status is 0.",
         runBackup});
    registerCommand(
        {"restore", "restore [--data-dir DIR] FILE.quendelbackup [--dry-run]",
         "merges a backup file into a data folder as the app's import does",
         "    Refused while Quendel runs on that data folder. Stored items of the same name are\n"
         "    replaced (progressions, Voice Leader files); copedents and favourites already\n"
         "    present are kept. An automatic backup of the store goes to DIR/backups first.\n"
         "    --dry-run prints what would happen and changes nothing: per kind the new items,\n"
         "    the stored ones replaced (overwrites), the copedents and favourites already\n"
         "    present (conflicts, duplicates: skipped) and the damaged records (refused; for\n"
         "    favourites, whole lists). Exit status 0 also when some records were refused (the\n"
         "    message says which), 2 when nothing was restored.",
         runRestore});
    return true;
}();

} // namespace
} // namespace quendel::cli
