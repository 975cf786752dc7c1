// quendel-cli render: a note or a block chord as the program sounds it, written to a WAV file.
#include "command_registry.h"
#include "copedent_argument.h"
#include "progression_argument.h"

#include "core/audio/offline_output.h"
#include "core/audio/sound_service.h"
#include "core/audio/wav_writer.h"
#include "core/theory/notes.h"
#include "core/util/log.h"
#include "core/voiceleader/progression_playback.h"
#include "core/voiceleader/voice_leader_operations.h"

#include <algorithm>
#include <iostream>
#include <memory>

namespace quendel::cli {
namespace {

// Accepts a decimal greater than 0 and at most 60: "2.5" gives 2.5, while "0", "61" or "abc"
// throw.
double parseSeconds(const std::string& option, const std::string& text) {
    const std::optional<double> seconds = readDecimal(text);
    if (!seconds)
        throw UsageError{"--" + option + " needs a number of seconds, not '" + text + "'"};
    const double value = *seconds;
    if (value <= 0.0 || value > 60.0)
        throw UsageError{"--" + option + " must be more than 0 and at most 60 seconds"};
    return value;
}

// Renders one note, or with --block several notes together, through an offline output and writes
// the samples as a WAV file.
int renderNotes(const Args& args) {
    Options options(args, {"notes", "duration", "out"}, {"block"});
    const std::string out = outputFile(options);
    const std::vector<std::string> notes = splitList(options.value("notes"));
    const bool block = options.has("block");
    if (notes.empty()) throw UsageError{"--notes needs at least one note"};
    // Several notes without --block are refused rather than cut down to the first.
    if (!block && notes.size() > 1)
        throw UsageError{"--notes takes one note; add --block to sound several together"};
    for (const std::string& note : notes)
        if (!isValidNote(note)) throw UsageError{"'" + note + "' is not a note (e.g. A4, F#3)"};
    // The default length depends on the mode: 1.5 s for a single note, 1.0 s for a block chord.
    const double duration = options.has("duration")
                                ? parseSeconds("duration", options.value("duration"))
                                : (block ? 1.0 : 1.5);

    // The SoundService plays into this offline output, which yields samples only when it is asked
    // to render.
    auto output = std::make_shared<OfflineOutput>();
    SoundService sound(output);
    if (block)
        sound.playBlockChord(notes, duration);
    else
        sound.playSingleNote(notes.front(), duration);
    // Rendering runs until the output reports silence, so the note's decay ends up in the file
    // rather than being cut at the duration.
    const std::vector<float> samples = output->renderUntilSilent(0.05);

    std::string error;
    // The sample rate is the engine's, so the WAV header matches the rendered frames.
    if (!writeWavFile(out, samples, output->engine()->sampleRate(), &error))
        throw UsageError{error};
    std::cout << out << ": " << samples.size() << " frames at " << output->engine()->sampleRate()
              << " Hz\n";
    return 0;
}

// Only the upper bound and the number's form are checked here; per the usage text, 0 leaves the
// clicks out.
double parseClickVolume(const std::string& text) {
    const std::optional<double> value = readDecimal(text);
    if (!value || *value > 1.0)
        throw UsageError{"--click-volume must be a number from 0 to 1, not '" + text + "'"};
    return *value;
}

// A whole progression as Play schedules it: the same events and gains, the first beat 0.5 s in,
// rendered until the run's end.
int renderProgression(const Args& args) {
    // This mode has no flags; every option takes a value.
    Options options(
        args,
        {"progression", "copedent", "per-fret", "tempo", "from-measure", "click-volume", "out"},
        {});
    const std::string out = outputFile(options);
    const Copedent copedent = loadCopedentArgument(options.value("copedent"));
    ArrangedProgression arranged = arrangeForPlaying(options, copedent);
    VoiceLeaderState& state = arranged.state;
    // Parsed after arranging, so the range is 1 to the number of measures the state holds: a
    // 12-measure grid accepts 1 to 12.
    if (options.has("from-measure"))
        state.playFromMeasure = parseInt("from-measure", options.value("from-measure"), 1,
                                         static_cast<int>(state.measures.size()));
    if (options.has("click-volume"))
        state.clickVolume = parseClickVolume(options.value("click-volume"));

    auto output = std::make_shared<OfflineOutput>();
    SoundService sound(output);
    ProgressionPlayer player(sound);
    // Scheduling diagnostics are silenced and the earlier sink restored right after.
    const LogSink previous = setLogSink([](const std::string&) {});
    const bool started = player.handlePlayProgression(state, *arranged.voiceLeader, copedent);
    setLogSink(previous);
    // A false start means nothing could be scheduled on this copedent, reported with status 2.
    if (!started) throw UsageError{"the progression has no chord this copedent can play"};
    // The scheduler's plan gives the time the whole run ends, so rendering that long covers every
    // scheduled event.
    const double end = player.scheduler()->plan().completionTime;
    std::vector<float> samples = output->renderSeconds(end);
    // Polling after the end lets the player see that the run finished and fade its tones; the
    // extra 20 ms carries that fade into the file.
    player.poll(state); // the run ends and its tones fade
    const std::vector<float> tail = output->renderSeconds(0.02);
    samples.insert(samples.end(), tail.begin(), tail.end());

    std::string error;
    if (!writeWavFile(out, samples, output->engine()->sampleRate(), &error))
        throw UsageError{error};
    std::cout << out << ": " << samples.size() << " frames at " << output->engine()->sampleRate()
              << " Hz, " << state.tempo << " bpm from measure " << state.playFromMeasure << "\n";
    return 0;
}

// An exact "--progression" token anywhere among the arguments selects the progression renderer;
// otherwise the arguments are read as notes.
int runRender(const Args& args) {
    if (std::find(args.begin(), args.end(), "--progression") != args.end())
        return renderProgression(args);
    return renderNotes(args);
}

// Registered during static initialization like every command, with a usage text that covers both
// modes.
const bool registered = registerCommand(
    {"render",
     "render (--notes <note>[,<note>...] [--block] [--duration S] | --progression "
     "<file.cprog|file.vlead> --copedent <id|file.cop> [--per-fret N] [--tempo BPM] "
     "[--from-measure M] [--click-volume V]) --out <file.wav>",
     "writes a note, a block chord (--block) or a whole progression as the program plays it, as "
     "a 16-bit mono WAV at 48 kHz",
     "      --duration is the note's length in seconds (1.5 for a note, 1 for a chord)\n"
     "      --progression arranges the file as 'arrange' does and renders it as Play sounds it;\n"
     "      tempo and time signature come from the file, --click-volume 0 leaves the clicks out",
     runRender});

} // namespace
} // namespace quendel::cli
