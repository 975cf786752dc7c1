// quendel-cli midi: a progression arranged as the Voice Leader arranges it, written as a MIDI file
// that sounds what Play sounds.
#include "command_registry.h"
#include "copedent_argument.h"
#include "progression_argument.h"

#include "app/host/platform.h"
#include "core/util/log.h"
#include "core/util/text.h"
#include "core/voiceleader/arrangement_midi.h"
#include "core/voiceleader/voice_leader_operations.h"

#include <QByteArray>
#include <QString>

#include <iostream>

namespace quendel::cli {
namespace {

// Arranges the progression as arrangeForPlaying does, turns the arrangement into MIDI bytes,
// writes them to --out in one atomic write and prints a one-line summary.
int runMidi(const Args& args) {
    if (printedHelp(args, "midi")) return 0;
    // The first list names options that take a value, the second the flags that take none,
    // matching the usage text below.
    Options options(args, {"progression", "copedent", "per-fret", "tempo", "out"},
                    {"click", "per-string"});
    const std::string out = outputFile(options);
    const Copedent copedent = loadCopedentArgument(options.value("copedent"));
    ArrangedProgression arranged = arrangeForPlaying(options, copedent);
    VoiceLeaderState& state = arranged.state;

    ArrangementMidiOptions midi;
    midi.click = options.has("click");
    midi.perString = options.has("per-string");
    // A progression file without a name gives an empty title.
    midi.title = arranged.file.name.value_or("");
    // Diagnostics printed while the voicings are collected are swallowed, and the earlier sink is
    // put back before the file is written.
    const LogSink previous = setLogSink([](const std::string&) {});
    const ArrangementMidiInput input = arrangementMidiInput(state, *arranged.voiceLeader, copedent);
    setLogSink(previous);
    const std::vector<std::uint8_t> bytes = arrangementMidiFile(input, midi);
    // No bytes means no chord survived on this copedent, which is reported as a usage error with
    // status 2.
    if (bytes.empty()) throw UsageError{"the progression has no chord this copedent can play"};

    QString error;
    // The write either succeeds or leaves error with the reason, which becomes the command's error
    // line.
    if (!app::writeFileAtomically(
            QString::fromStdString(out),
            QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())),
            &error))
        throw UsageError{"cannot write '" + out + "': " + error.toStdString()};
    // The count is the number of voicings handed to the MIDI writer, so chords the copedent cannot
    // play are not counted.
    const auto chords = static_cast<long long>(input.voicings.size());
    std::cout << out << ": " << counted(chords, "chord", "chords") << " at " << state.tempo
              << " bpm in " << state.timeSignature << (midi.click ? ", with the click" : "")
              << (midi.perString ? ", one track per string" : "") << "\n";
    return 0;
}

// The call runs while the program's statics are initialized, before main looks the command up; the
// bool only holds its result.
const bool registered = registerCommand(
    {"midi",
     "midi --progression <file.cprog|file.vlead> --copedent <id|file.cop> [--per-fret N] "
     "[--tempo BPM] [--click] [--per-string] --out <file.mid>",
     "writes the progression as the Voice Leader arranges it as a Standard MIDI File that "
     "sounds what Play sounds",
     "      arranges the file as 'arrange' does; tempo (40-500), meter and key come from the "
     "file,\n"
     "      each chord's name is a marker on its beat, a chord the copedent cannot play is left\n"
     "      out; --click adds the metronome on channel 10, --per-string a track per string",
     runMidi});

} // namespace
} // namespace quendel::cli
