// Any text handed to the progression file reader, then what was read through the Voice
// Leader's calculation: nothing may crash, hang or read out of bounds.
#include "fuzz_support.h"

#include "core/copedent/default_copedents.h"
#include "core/util/log.h"
#include "core/voiceleader/grid_operations.h"
#include "core/voiceleader/progression_builder.h"
#include "core/voiceleader/progression_file.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quendel;
    quendel::fuzz::silenceLogs();
    const ProgressionFileRead read =
        readProgressionFile(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read.file) return 0;
    static VoiceLeader voiceLeader;
    VoiceLeaderState state;
    state.measures = read.file->measures;
    state.chordIntervalFilters = read.file->chordIntervalFilters;
    state.lockedVoicings = read.file->lockedVoicings;
    state.resultsPerFret = read.file->resultsPerFret.value_or(1);
    enforceMeasureLimit(state, voiceLeader);
    const Copedent& copedent = DEFAULT_COPEDENTS()[0];
    Arrangement stored = read.file->voiceLeadingArrangement;
    if (stored.empty())
        smartRecalculateProgression(state, voiceLeader, copedent);
    else
        handleCalculate(state, voiceLeader, copedent, stored);
    return 0;
}
