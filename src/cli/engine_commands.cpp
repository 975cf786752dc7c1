// quendel-cli find, decipher, scale and scales-for: the chord engine on the command line.
#include "chord_argument.h"
#include "command_registry.h"
#include "copedent_argument.h"

#include "core/copedent/copedent_utils.h"
#include "core/engine/chord_identification.h"
#include "core/engine/scale_search.h"
#include "core/engine/voicing_search.h"
#include "core/theory/catalogue.h"
#include "core/theory/notes.h"
#include "core/util/json.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <sstream>

namespace quendel::cli {
namespace {

// Checked before Options is built: Options would refuse "-h" as an unexpected argument and would
// stop on missing or invalid options, so help is shown whatever else was given.
bool wantsHelp(const Args& args) {
    return std::find(args.begin(), args.end(), "--help") != args.end() ||
           std::find(args.begin(), args.end(), "-h") != args.end();
}

// Prints each registered command with this name, leaving out the details line when it is empty,
// and reports success with 0.
int printCommandHelp(const std::string& name) {
    for (const auto& c : commands()) {
        if (c.name != name) continue;
        std::cout << "quendel-cli " << c.usage << "\n    " << c.summary << "\n";
        if (!c.details.empty()) std::cout << c.details << "\n";
    }
    return 0;
}

// Defaults to json; each command calls this right after parsing, so a bad --format is refused
// before the copedent is loaded or the search runs.
bool tableFormat(const Options& options) {
    const std::string format = options.valueOr("format", "json");
    if (format != "json" && format != "table") throw UsageError{"--format must be json or table"};
    return format == "table";
}

// Lists only strings played in the voicing as "id:note" pairs separated by blanks, e.g. "4:G#
// 5:B"; a played string without a final note shows "muted".
std::string played(const std::vector<StringNote>& notes) {
    std::string out;
    for (const auto& n : notes) {
        if (!n.isPlayedInVoicing) continue;
        if (!out.empty()) out += ' ';
        out += std::to_string(n.stringId) + ":" + n.finalNote.value_or("muted");
    }
    return out;
}

// Left-aligns text in a column; longer text is kept whole, so it pushes the rest of that row to
// the right.
std::string pad(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// ---- find ------------------------------------------------------------------------------------

int runFind(const Args& args) {
    if (wantsHelp(args)) return printCommandHelp("find");
    Options options(args, {"copedent", "root", "type", "intervals", "per-fret", "format"}, {});
    const bool table = tableFormat(options);
    // Options are checked in the order written (format, copedent, root, chord, per-fret), so the
    // first problem met is the one reported.
    const Copedent copedent = loadCopedentArgument(options.value("copedent"));
    const std::string root = checkRootName(options.value("root"));
    const ChordArgument chord = chordArgument(options);
    // Absent --per-fret means 1; the value must lie in 1 to 5.
    const int perFret = parseInt("per-fret", options.valueOr("per-fret", "1"), 1, 5);

    // The root name carries no octave (checkRootName refuses one), so appending "4" places it in
    // octave 4, e.g. "F#" becomes "F#4".
    const auto results = findChordVoicings(copedent, root + "4", chord.intervals, perFret);
    if (!table) {
        Json out = Json::array();
        for (const auto& v : results)
            out.push_back(toJson(v, false));
        std::cout << out.dump(2) << '\n';
        return 0;
    }
    // With --intervals the heading repeats the option's raw text, e.g. "<name>: C intervals 0,4,7,
    // 3 voicings".
    std::cout << copedent.name << ": " << root << " "
              << (chord.typeName.empty() ? "intervals " + options.value("intervals")
                                         : chord.typeName)
              << ", " << results.size() << (results.size() == 1 ? " voicing\n" : " voicings\n");
    // An empty result still prints the heading, then this notice instead of the table.
    if (results.empty()) {
        std::cout << "Impossible full Chord in this copedent. Filter intervals to see options.\n";
        return 0;
    }
    // Header widths match the pad() widths below: 6, 30, 7, 9, 11 and 15 characters, with the
    // played notes last; the controls# column shows score.easeOfPlay.
    std::cout << "fret  controls                      block  strings  controls#  parent scale   "
                 "played\n";
    for (const auto& v : results) {
        std::cout << pad(std::to_string(v.fret), 6)
                  << pad(formatControlCombination(v.pedalCombo, v.leverCombo, v.mecCombo,
                                                  &copedent),
                         30)
                  << pad(std::to_string(v.score.largestBlockSize), 7)
                  << pad(std::to_string(v.score.usableStrings), 9)
                  << pad(std::to_string(v.score.easeOfPlay), 11)
                  << pad(v.parentScale.value_or("-"), 15) << played(v.notes) << '\n';
    }
    return 0;
}

// ---- decipher --------------------------------------------------------------------------------

int runDecipher(const Args& args) {
    if (wantsHelp(args)) return printCommandHelp("decipher");
    Options options(
        args, {"copedent", "fret", "strings", "pedals", "levers", "mechanisms", "format"}, {});
    const bool table = tableFormat(options);
    const Copedent copedent = loadCopedentArgument(options.value("copedent"));
    const int fret = parseInt("fret", options.value("fret"), 0, 24);
    std::vector<int> strings;
    // Each string id must exist on the copedent; repeats are dropped keeping first-seen order, so
    // "4,5,4" gives {4,5}. An empty or all-blank list is refused after the loop.
    for (const auto& item : splitList(options.value("strings"))) {
        const int id = parseInt("strings", item, 1, 100000);
        if (!copedent.findString(id))
            throw UsageError{"the copedent has no string " + std::to_string(id)};
        if (std::find(strings.begin(), strings.end(), id) == strings.end()) strings.push_back(id);
    }
    if (strings.empty()) throw UsageError{"--strings needs at least one string id"};
    // Missing control options read as empty text, meaning no controls of that kind, and are still
    // checked as a combination.
    const ControlArguments controls =
        checkControlArguments(copedent, options.valueOr("pedals", ""),
                              options.valueOr("levers", ""), options.valueOr("mechanisms", ""));

    const auto results =
        decipherChord(copedent, fret, strings, controls.pedals, controls.levers, controls.mecs);
    if (!table) {
        Json out = Json::array();
        for (const auto& r : results) {
            Json record = Json::object();
            record["chordName"] = r.chordName.value_or("");
            record["fret"] = r.fret;
            record["pedalCombo"] = r.pedalCombo;
            record["leverCombo"] = r.leverCombo;
            record["mecCombo"] = r.mecCombo;
            Json notes = Json::array();
            for (const auto& n : r.notes)
                notes.push_back(toJson(n));
            record["notes"] = std::move(notes);
            // A copedent with an empty id is written as JSON null rather than an empty string.
            record["selectedCopedent"] = copedent.id.empty() ? Json(nullptr) : Json(copedent.id);
            out.push_back(std::move(record));
        }
        std::cout << out.dump(2) << '\n';
        return 0;
    }
    // The scores come from a second call; readings[i] is printed beside results[i], so both calls
    // must list their readings in the same order and readings must be at least as long.
    const auto readings =
        rankChordReadings(copedent, fret, strings, controls.pedals, controls.levers, controls.mecs);
    std::cout << copedent.name << ", fret " << fret << ", "
              << formatControlCombination(controls.pedals, controls.levers, controls.mecs,
                                          &copedent)
              << '\n';
    // The heading with fret and controls is printed even when no chord is named.
    if (results.empty()) {
        std::cout << "Fewer than three distinct notes sound: no chord to name.\n";
        return 0;
    }
    std::cout << "chord                                    score     played\n";
    for (std::size_t i = 0; i < results.size(); ++i) {
        char score[32];
        // Two decimals, e.g. a score of 0.8333 prints as "0.83".
        std::snprintf(score, sizeof score, "%.2f", readings[i].score);
        // Column widths 41 and 10 match the header line above.
        std::cout << pad(results[i].chordName.value_or(""), 41) << pad(score, 10)
                  << played(results[i].notes) << '\n';
    }
    return 0;
}

// ---- scale -----------------------------------------------------------------------------------

int runScale(const Args& args) {
    if (wantsHelp(args)) return printCommandHelp("scale");
    Options options(args, {"copedent", "root", "scale", "pedals", "levers", "mechanisms", "format"},
                    {});
    const bool table = tableFormat(options);
    const Copedent copedent = loadCopedentArgument(options.value("copedent"));
    const std::string root = checkRootName(options.value("root"));
    const std::string scale = options.value("scale");
    // The scale name must be in the catalogue; the root goes to the search without an octave,
    // unlike find.
    if (!findScale(scale)) throw UsageError{"unknown scale '" + scale + "'"};
    const ControlArguments controls =
        checkControlArguments(copedent, options.valueOr("pedals", ""),
                              options.valueOr("levers", ""), options.valueOr("mechanisms", ""));

    const auto positions = findScaleOnFretboard(copedent, root, scale, controls.pedals,
                                                controls.levers, controls.mecs);
    if (!table) {
        Json out = Json::array();
        for (const auto& p : positions)
            out.push_back(toJson(p));
        std::cout << out.dump(2) << '\n';
        return 0;
    }
    std::cout << copedent.name << ": " << root << " " << scale << ", "
              << formatControlCombination(controls.pedals, controls.levers, controls.mecs,
                                          &copedent)
              << '\n';
    // One row per fret 0 to 11, each listing the positions at that fret as "string:note
    // (interval)" in the order returned; positions at other frets appear only in the JSON output.
    for (int fret = 0; fret < 12; ++fret) {
        std::cout << "fret " << pad(std::to_string(fret), 3);
        for (const auto& p : positions)
            if (p.fret == fret)
                std::cout << "  " << p.stringId << ":" << p.noteName << " (" << p.intervalName
                          << ")";
        std::cout << '\n';
    }
    return 0;
}

// ---- scales-for ------------------------------------------------------------------------------

int runScalesFor(const Args& args) {
    if (wantsHelp(args)) return printCommandHelp("scales-for");
    Options options(args, {"type", "intervals", "format"}, {});
    const bool table = tableFormat(options);
    const ChordArgument chord = chordArgument(options);
    // No copedent or root is read; only the intervals go to the search.
    const auto names = findScalesForChord(chord.intervals);
    if (!table) {
        // JSON output is a plain array of scale names.
        std::cout << Json(names).dump(2) << '\n';
        return 0;
    }
    // The table prints this notice, while JSON gives an empty array.
    if (names.empty()) std::cout << "No common scales found containing all notes of this chord.\n";
    for (const auto& name : names)
        std::cout << name << '\n';
    return 0;
}

// Help fragments shared by several commands; each registration joins the ones that apply into its
// details text.
const std::string kCopedentHelp =
    "      --copedent is a built-in id (see 'quendel-cli copedents') or a .cop file.\n";
const std::string kControlsHelp =
    "      --pedals, --levers and --mechanisms take comma-separated control ids (P1,P2 / LKL,RKR "
    "/\n"
    "      M1); they must belong to the copedent and be playable together.\n";
const std::string kFormatHelp =
    "      --format json (the default) writes JSON records; --format table a readable table.\n";

// An immediately invoked lambda registers all four commands while this one bool is initialized,
// putting them in the registry in this order.
const bool registered = [] {
    registerCommand(
        {"find",
         "find --copedent <id|file.cop> --root <note name> (--type \"<chord type>\" | "
         "--intervals 0,4,7) [--per-fret N] [--format json|table]",
         "every voicing of a chord on the copedent, frets 0 to 11, the best N (1-5, default 1) "
         "per fret",
         kCopedentHelp +
             "      The root is a note name without octave (C, F#, Bb); the search places it in\n"
             "      octave 4. --type names a chord type of the catalogue ('Major Triad', '7');\n"
             "      --intervals gives semitones above the root instead.\n" +
             kFormatHelp,
         runFind});
    registerCommand(
        {"decipher",
         "decipher --copedent <id|file.cop> --fret F --strings 4,5,6 [--pedals P1,P2] "
         "[--levers LKL,RKR] [--mechanisms M1] [--format json|table]",
         "names the chord the selected strings sound at fret F (0-24): up to six readings, best "
         "first",
         kCopedentHelp + kControlsHelp +
             "      --strings takes string ids; fewer than three distinct notes name nothing.\n" +
             kFormatHelp,
         runDecipher});
    registerCommand({"scale",
                     "scale --copedent <id|file.cop> --root C --scale \"<scale name>\" [--pedals "
                     "...] [--levers ...] [--mechanisms ...] [--format json|table]",
                     "where the notes of a scale lie on frets 0 to 11 with the given controls",
                     kCopedentHelp + kControlsHelp + kFormatHelp, runScale});
    registerCommand({"scales-for",
                     "scales-for (--type \"<chord type>\" | --intervals 0,4,7) [--format "
                     "json|table]",
                     "the scales that hold every tone of a chord, in catalogue order", kFormatHelp,
                     runScalesFor});
    return true;
}();

} // namespace
} // namespace quendel::cli
