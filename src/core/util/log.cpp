/*
 * Sends log lines through one replaceable sink guarded by a mutex. The sink runs while the lock is
 * held, so lines never interleave and a swap never races a write; an empty sink drops lines.
 */
#include "core/util/log.h"

#include <iostream>
#include <mutex>

namespace quendel {
namespace {

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

LogSink& currentSink() {
    static LogSink sink = [](const std::string& line) { std::clog << line << '\n'; };
    return sink;
}

} // namespace

void logMessage(std::string_view text) {
    std::lock_guard lock(sinkMutex());
    if (currentSink()) currentSink()(std::string(text));
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard lock(sinkMutex());
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

} // namespace quendel
