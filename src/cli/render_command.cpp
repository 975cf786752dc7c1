// quendel-cli render: a note or a block chord as the program sounds it, written to a WAV file.
#include "command_registry.h"

#include "core/audio/offline_output.h"
#include "core/audio/sound_service.h"
#include "core/audio/wav_writer.h"
#include "core/theory/notes.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>

namespace quendel::cli {
namespace {

double parseSeconds(const std::string& option, const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value))
        throw UsageError{"--" + option + " needs a number of seconds, not '" + text + "'"};
    if (value <= 0.0 || value > 60.0)
        throw UsageError{"--" + option + " must be more than 0 and at most 60 seconds"};
    return value;
}

int renderNotes(const Args& args) {
    Options options(args, {"notes", "duration", "out"}, {"block"});
    const std::vector<std::string> notes = splitList(options.value("notes"));
    const std::string out = options.value("out");
    const bool block = options.has("block");
    if (notes.empty()) throw UsageError{"--notes needs at least one note"};
    if (!block && notes.size() > 1)
        throw UsageError{"--notes takes one note; add --block to sound several together"};
    for (const std::string& note : notes)
        if (!isValidNote(note)) throw UsageError{"'" + note + "' is not a note (e.g. A4, F#3)"};
    const double duration = options.has("duration")
                                ? parseSeconds("duration", options.value("duration"))
                                : (block ? 1.0 : 1.5);

    auto output = std::make_shared<OfflineOutput>();
    SoundService sound(output);
    if (block)
        sound.playBlockChord(notes, duration);
    else
        sound.playSingleNote(notes.front(), duration);
    const std::vector<float> samples = output->renderUntilSilent(0.05);

    std::string error;
    if (!writeWavFile(out, samples, output->engine()->sampleRate(), &error))
        throw UsageError{error};
    std::cout << out << ": " << samples.size() << " frames at " << output->engine()->sampleRate()
              << " Hz\n";
    return 0;
}

const bool registered = registerCommand(
    {"render", "render --notes <note>[,<note>...] [--block] [--duration S] --out <file.wav>",
     "writes a note (or with --block a block chord) as the program plays it, as a 16-bit mono "
     "WAV at 48 kHz",
     "      --duration is the note's length in seconds (1.5 for a note, 1 for a chord)",
     renderNotes});

} // namespace
} // namespace quendel::cli
