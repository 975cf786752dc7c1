#include "store_lock.h"

#include <cerrno>
#include <fstream>
#include <limits>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

namespace quendel::cli {
namespace {

bool processRuns(long long pid) {
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
    // EPERM: the process runs under another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

std::string thisHost() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

// Whether another process keeps the file flock()ed, as QLockFile does for as long as it holds
// the lock.
bool flockedByAnother(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool busy = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd); // also gives back the shared lock when it was granted
    return busy;
}

std::optional<long long> wholeNumber(const std::string& text) {
    if (text.empty() || text.size() > 18) return std::nullopt;
    long long n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

} // namespace

std::optional<StoreLockHolder> storeLockHolder(const std::filesystem::path& dataDirectory) {
    const std::filesystem::path file = dataDirectory / kStoreLockFileName;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;

    StoreLockHolder holder;
    std::ifstream in(file, std::ios::binary);
    std::string pidLine;
    if (in) {
        std::getline(in, pidLine);
        std::getline(in, holder.appName);
        std::getline(in, holder.hostName);
    }
    if (const auto pid = wholeNumber(pidLine)) holder.pid = *pid;

    if (flockedByAnother(file)) return holder;
    if (holder.pid == 0) return std::nullopt; // no owner named, none keeps it locked
    if (!holder.hostName.empty() && holder.hostName != thisHost()) return holder;
    if (processRuns(holder.pid)) return holder;
    return std::nullopt; // left behind by a process that is gone
}

} // namespace quendel::cli
