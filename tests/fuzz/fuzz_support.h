#pragma once

// What every fuzz target needs: a quiet log and a way to stop at a broken expectation.
#include "core/util/log.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace quendel::fuzz {

// Stops the run when an expectation does not hold: libFuzzer keeps the input as a finding.
inline void require(bool holds, const char* target, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "%s: %s\n", target, what);
    std::abort();
}

// The readers log every refusal; millions of lines would drown libFuzzer's own report.
inline void silenceLogs() {
    static const bool silenced = [] {
        setLogSink([](const std::string&) {});
        return true;
    }();
    (void)silenced;
}

} // namespace quendel::fuzz
