/*
 * Reads a progression file from disk, checks it, copies its settings into a fresh VoiceLeaderState
 * and arranges it on a copedent. readProgressionText caps the file's size before loading it.
 * arrangeProgressionFile parses the text, checks each chord's type and root, and fills the state.
 * It then either calculates afresh or replays the stored arrangement, with the log silenced.
 * arrangeForPlaying lays the --per-fret and --tempo options over that result. The returned
 * ArrangedProgression owns its VoiceLeader, so the state and the voice leader stay paired for the
 * caller's playback or export.
 */
#include "progression_argument.h"

#include "core/theory/catalogue.h"
#include "core/theory/notes.h"
#include "core/util/log.h"
#include "core/voiceleader/grid_operations.h"
#include "core/voiceleader/progression_builder.h"
#include "core/voiceleader/voice_leader_operations.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace quendel::cli {

namespace {

// A missing path, a directory or anything else that is not a regular file is refused before any
// read is tried.
std::string readProgressionText(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        throw UsageError{"cannot read the progression file '" + path + "'"};
    // The size is checked before reading, so an oversized file is never loaded; if file_size fails
    // it returns the largest value, and the error flag also leads to this message.
    if (std::filesystem::file_size(path, error) > kMaxProgressionFileBytes || error)
        throw UsageError{"the progression file '" + path + "' is too large"};
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A read that stopped for any reason other than reaching the end of the file is refused.
    if (!in.good() && !in.eof())
        throw UsageError{"cannot read the progression file '" + path + "'"};
    return text.str();
}

} // namespace

ArrangedProgression arrangeProgressionFile(const std::string& path, const Copedent& copedent,
                                           std::optional<int> resultsPerFret, bool useFavorites) {
    const ProgressionFileRead read = readProgressionFile(readProgressionText(path));
    if (!read.file)
        throw UsageError{"the progression file '" + path + "' cannot be used: " + read.error};
    ArrangedProgression out;
    out.file = *read.file;
    const ProgressionFile& file = out.file;
    if (file.measures.empty())
        throw UsageError{"the progression file '" + path + "' has no measures"};
    // Every chord is checked before anything is arranged, and the error names its measure counted
    // from 1: measureIndex 0 is reported as measure 1.
    for (const auto& [position, chord] : getChordPositions(file.measures)) {
        const std::string where = " in measure " + std::to_string(position.measureIndex + 1);
        if (!findChordType(chord.type))
            throw UsageError{"unknown chord type '" + chord.type + "'" + where};
        // The root is tested with octave 4 appended, e.g. "F#" as "F#4", because isValidNote takes
        // whole note names.
        if (!isValidNote(chord.root + "4"))
            throw UsageError{"'" + chord.root + "' is not a note name" + where};
    }

    VoiceLeaderState& state = out.state;
    state.measures = file.measures;
    // Each optional setting replaces the state's value only when the file gives one.
    if (file.timeSignature) state.timeSignature = *file.timeSignature;
    if (file.tonalCenter) state.tonalCenter = *file.tonalCenter;
    if (file.tempo) state.tempo = *file.tempo;
    // The argument wins, then the file's value, then 1: with no --per-fret and a file that says 2,
    // the state gets 2.
    state.resultsPerFret = resultsPerFret.value_or(file.resultsPerFret.value_or(1));
    state.chordIntervalFilters = file.chordIntervalFilters;
    state.lockedVoicings = file.lockedVoicings;
    state.maskedStrings = file.maskedStrings;
    if (file.playFromMeasure) state.playFromMeasure = *file.playFromMeasure;
    state.useFavorites = useFavorites;

    // Diagnostics of the calculation are not the command's answer.
    const LogSink previous = setLogSink([](const std::string&) {});
    VoiceLeader& voiceLeader = *out.voiceLeader;
    const auto collect = [&](const VLUpdate& update) {
        out.toasts.insert(out.toasts.end(), update.toasts.begin(), update.toasts.end());
    };
    // The measure limit is applied before any calculation, and its toasts are kept with the ones
    // from the calculation.
    collect(enforceMeasureLimit(state, voiceLeader));
    Arrangement stored = file.voiceLeadingArrangement;
    // Stored entries at or beyond the grid's measure limit are dropped before replay.
    std::erase_if(stored,
                  [](const ArrangementEntry& e) { return e.measureIndex >= kMaxGridMeasures; });
    if (stored.empty()) {
        collect(smartRecalculateProgression(state, voiceLeader, copedent));
    } else {
        // A stored arrangement is kept as it was saved, entry for entry.
        collect(handleCalculate(state, voiceLeader, copedent, stored));
        // If replaying the stored arrangement leaves the state with none, the progression is
        // calculated afresh.
        if (state.voiceLeadingArrangement.empty())
            collect(smartRecalculateProgression(state, voiceLeader, copedent));
    }
    setLogSink(previous);
    return out;
}

ArrangedProgression arrangeForPlaying(const Options& options, const Copedent& copedent) {
    std::optional<int> perFret;
    // Without --per-fret the value stays empty, so the file's own setting or 1 applies.
    if (options.has("per-fret")) perFret = parseInt("per-fret", options.value("per-fret"), 1, 3);
    ArrangedProgression arranged =
        arrangeProgressionFile(options.value("progression"), copedent, perFret, false);
    // The tempo is set after arranging, so it overrides the file's tempo but triggers no new
    // calculation.
    if (options.has("tempo"))
        arranged.state.tempo = parseInt("tempo", options.value("tempo"), kMinTempo, kMaxTempo);
    return arranged;
}

} // namespace quendel::cli
