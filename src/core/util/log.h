#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quendel {

// Console diagnostics. Messages name their service first ("ChordCache: ...").
using LogSink = std::function<void(const std::string&)>;

void logMessage(std::string_view text);

// Replaces the destination of log lines (standard error by default) and returns the previous one.
LogSink setLogSink(LogSink sink);

} // namespace quendel
