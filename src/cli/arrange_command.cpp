// quendel-cli arrange: a progression file arranged on a copedent, as the Voice Leader does it.
#include "command_registry.h"
#include "copedent_argument.h"
#include "progression_argument.h"

#include "core/copedent/copedent_utils.h"
#include "core/util/log.h"
#include "core/voiceleader/directional_selection.h"
#include "core/voiceleader/progression_builder.h"
#include "core/voiceleader/progression_file.h"

#include <algorithm>
#include <iostream>

namespace quendel::cli {
namespace {

// Splits at the first '-', so '3-7' gives {3, 7}. parseInt holds each bound to 0..24, and '5-2' is
// refused because the low end is above the high end.
std::pair<int, int> parseRange(const std::string& text) {
    const auto dash = text.find('-');
    if (dash == std::string::npos) throw UsageError{"--fret-range must be LO-HI, e.g. 0-11"};
    const int lo = parseInt("fret-range", text.substr(0, dash), 0, 24);
    const int hi = parseInt("fret-range", text.substr(dash + 1), 0, 24);
    if (lo > hi) throw UsageError{"--fret-range must not start above its end"};
    return {lo, hi};
}

// Pads with spaces on the right up to the width. Text already that wide or wider is returned
// whole, so an overlong cell pushes the following columns to the right.
std::string pad(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// Lists only the strings the voicing plays, as 'string:note' separated by spaces, for example '3:E
// 5:G#'. A played string with no final note shows as 'muted'.
std::string playedStrings(const Voicing& voicing) {
    std::string out;
    for (const auto& n : voicing.notes) {
        if (!n.isPlayedInVoicing) continue;
        if (!out.empty()) out += ' ';
        out += std::to_string(n.stringId) + ":" + n.finalNote.value_or("muted");
    }
    return out;
}

int runArrange(const Args& args) {
    // --help anywhere prints this command's registered usage and returns before any option is
    // parsed.
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        for (const auto& c : commands())
            if (c.name == "arrange")
                std::cout << "quendel-cli " << c.usage << "\n    " << c.summary << "\n"
                          << c.details << "\n";
        return 0;
    }
    // favorites is listed apart from the options that carry a value and is only ever tested with
    // has().
    Options options(args,
                    {"copedent", "progression", "per-fret", "direction", "fret-start", "fret-range",
                     "jump", "format"},
                    {"favorites"});
    const std::string format = options.valueOr("format", "json");
    if (format != "json" && format != "table") throw UsageError{"--format must be json or table"};
    const bool hasDirection = options.has("direction");
    const std::string direction = options.valueOr("direction", "");
    if (hasDirection && direction != "up" && direction != "down" && direction != "zigzag-up" &&
        direction != "zigzag-down")
        throw UsageError{"--direction must be up, down, zigzag-up or zigzag-down"};
    // These settings only matter for a direction run, so giving any of them without --direction is
    // refused rather than silently ignored.
    for (const char* setting : {"fret-start", "fret-range", "jump"})
        if (options.has(setting) && !hasDirection)
            throw UsageError{std::string("--") + setting + " goes with --direction"};
    // The defaults are fret 0 as the start and a jump of 1. The range keeps DirectionSettings' own
    // value unless --fret-range is given.
    DirectionSettings settings;
    settings.fretStart = parseInt("fret-start", options.valueOr("fret-start", "0"), 0, 24);
    if (options.has("fret-range")) settings.fretRange = parseRange(options.value("fret-range"));
    settings.jumpSize = parseInt("jump", options.valueOr("jump", "1"), 0, 11);

    const Copedent copedent = loadCopedentArgument(options.value("copedent"));
    std::optional<int> perFret;
    if (options.has("per-fret")) perFret = parseInt("per-fret", options.value("per-fret"), 1, 3);
    ArrangedProgression arranged = arrangeProgressionFile(options.value("progression"), copedent,
                                                          perFret, options.has("favorites"));
    VoiceLeaderState& state = arranged.state;
    VoiceLeader& voiceLeader = *arranged.voiceLeader;
    const std::vector<VLToast>& toasts = arranged.toasts;
    // Silences the core's log during the direction run and the pool lookups, so only this
    // command's output reaches the terminal. The previous sink is put back before printing.
    const LogSink previous = setLogSink([](const std::string&) {});
    // An empty arrangement has nothing to re-choose, so the direction step is skipped.
    if (hasDirection && !state.voiceLeadingArrangement.empty()) {
        // The per-fret count is taken from the arranged state, so the value arrangeProgressionFile
        // settled on also governs the direction run.
        settings.resultsPerFret = state.resultsPerFret;
        DirectionRun run;
        run.direction = direction;
        run.settings = settings;
        run.locked = state.lockedVoicings;
        run.useFavorites = state.useFavorites;
        state.voiceLeadingArrangement = applyDirectionToArrangement(
            state.voiceLeadingArrangement, state.chordIntervalFilters, copedent, run, voiceLeader);
        // Stores the re-chosen arrangement with the voice leader under the copedent's id, keeping
        // its manager in step with state.
        voiceLeader.voiceLeadingArrangementManager.setArrangement(copedent.id,
                                                                  state.voiceLeadingArrangement);
    }
    // voicings[i] below belongs to ordered[i]; the JSON and the table both rely on that pairing.
    const Arrangement ordered = inArrangementOrder(state.voiceLeadingArrangement);
    std::vector<std::optional<Voicing>> voicings;
    // A chord with no voicing on this copedent leaves an empty optional. It shows as null in JSON
    // and as '-' with 'impossible on this copedent' in the table.
    for (const auto& entry : ordered)
        voicings.push_back(getVoicingFromPool(
            entry, entryIntervals(entry, state.chordIntervalFilters), state.resultsPerFret,
            copedent, state.useFavorites, voiceLeader.poolRegistryManager));
    setLogSink(previous);

    if (format == "json") {
        Json out = Json::object();
        out["arrangement"] = toJson(ordered);
        Json list = Json::array();
        for (const auto& v : voicings)
            list.push_back(v ? toJson(*v, false) : Json(nullptr));
        out["voicings"] = std::move(list);
        Json messages = Json::array();
        for (const auto& t : toasts) {
            Json m = Json::object();
            m["type"] = t.type;
            m["message"] = t.message;
            messages.push_back(std::move(m));
        }
        out["toasts"] = std::move(messages);
        std::cout << out.dump(2) << '\n';
        return 0;
    }
    // 'chord' is singular only for exactly one entry; zero entries read '0 chords'.
    std::cout << copedent.name << ": " << ordered.size()
              << (ordered.size() == 1 ? " chord\n" : " chords\n");
    for (const auto& t : toasts)
        std::cout << "(" << t.type << ") " << t.message << '\n';
    std::cout << "position  chord                 pool  fret  controls                      "
                 "played\n";
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        const auto& entry = ordered[i];
        const auto& v = voicings[i];
        // The column widths 10, 22, 6, 6 and 30 match the heading line above; the played strings
        // fill the rest of the line.
        std::cout << pad(positionKey(entry.position()), 10)
                  << pad(entry.chord.root + " " + entry.chord.type, 22) << pad(entry.pool(), 6)
                  << pad(std::to_string(entry.fret), 6)
                  << pad(v ? formatControlCombination(v->pedalCombo, v->leverCombo, v->mecCombo,
                                                      &copedent)
                           : "-",
                         30)
                  << (v ? playedStrings(*v) : "impossible on this copedent") << '\n';
    }
    return 0;
}

// The immediately invoked lambda registers the command during static initialisation, before main
// runs.
const bool registered = [] {
    registerCommand(
        {"arrange",
         "arrange --copedent <id|file.cop> --progression <file.cprog|file.vlead> [--per-fret 1-3] "
         "[--favorites] [--direction up|down|zigzag-up|zigzag-down --fret-start F "
         "--fret-range LO-HI --jump J] [--format json|table]",
         "one voicing per chord of the progression, chosen as the Voice Leader chooses it",
         "    A .cprog (or a .vlead without an arrangement) is calculated afresh; a .vlead's\n"
         "    arrangement is kept as saved. --direction then re-chooses every unlocked chord.",
         runArrange});
    return true;
}();

} // namespace
} // namespace quendel::cli
