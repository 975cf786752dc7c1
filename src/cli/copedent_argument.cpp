/*
 * Resolves the --copedent argument and the control lists given with it. A value is first mapped
 * through the short names, then looked up among the built-in copedents, and only then read as a
 * .cop file if it looks like one; every open note of the result is checked. Control lists are
 * split, matched against the copedent, checked for repeats and finally for whether they can be
 * played together.
 */
#include "copedent_argument.h"

#include "command_registry.h"

#include "core/copedent/cop_file.h"
#include "core/copedent/copedent_utils.h"
#include "core/copedent/default_copedents.h"
#include "core/theory/notes.h"
#include "core/util/log.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace quendel::cli {

namespace {

// Any of a .cop suffix, a '/' or an existing regular file makes the value a file; this is only
// asked when no built-in id matches.
bool looksLikeFile(const std::string& value) {
    return value.ends_with(".cop") || value.find('/') != std::string::npos ||
           std::filesystem::is_regular_file(value);
}

// Reads a `.cop` file exactly as the app's import does: the same size and nesting limits, the
// same checks and the same messages, in one line.
Copedent readCopFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        throw UsageError{"cannot read the copedent file '" + path + "'"};
    // Either condition gives the too-large message, so a size that cannot be read is reported as
    // too large.
    if (std::filesystem::file_size(path, error) > kMaxCopFileBytes || error)
        throw UsageError{path + ": " + kCopTooLargeMessage};
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) throw UsageError{"cannot read the copedent file '" + path + "'"};
    // The core parser's log output goes to a no-op sink while parsing and the previous sink is put
    // back, so the only text shown is check.message.
    const LogSink previous = setLogSink([](const std::string&) {});
    CopFileCheck check = readCopedentFileText(text.str());
    setLogSink(previous);
    if (!check.ok || !check.copedent) throw UsageError{path + ": " + check.message};
    return std::move(*check.copedent);
}

} // namespace

const std::vector<std::pair<std::string, std::string>>& copedentShortNames() {
    static const std::vector<std::pair<std::string, std::string>> names{
        {"e9", "default-varo_e9_3p_5kl_1hs"},
        {"c6", "default-varo_c6_5p_4kl"},
        {"12u", "default-gfi_12u_7p_5kl"},
        {"12u-3hs", "default-gfi_12u_7p_5kl_3hs"},
    };
    return names;
}

Copedent loadCopedentArgument(const std::string& value) {
    std::string id = value;
    for (const auto& [shortName, fullId] : copedentShortNames())
        if (value == shortName) id = fullId;
    Copedent copedent;
    if (const Copedent* builtIn = findDefaultCopedent(id))
        copedent = *builtIn;
    else if (looksLikeFile(value))
        copedent = readCopFile(value);
    else
        throw UsageError{"unknown copedent '" + value + "' (see quendel-cli copedents)"};
    // Built-in and file copedents alike go through this open-note check.
    for (const auto& s : copedent.strings)
        if (!isValidNote(s.openNote))
            throw UsageError{"string " + std::to_string(s.id) +
                             " of the copedent has the open note '" + s.openNote +
                             "', which is not a note"};
    return copedent;
}

ControlArguments checkControlArguments(const Copedent& copedent, const std::string& pedals,
                                       const std::string& levers, const std::string& mechanisms) {
    // Empty option text splits into no ids, so leaving out a control option means no controls of
    // that kind.
    ControlArguments out{splitList(pedals), splitList(levers), splitList(mechanisms)};
    for (const auto& id : out.pedals)
        if (!copedent.findPedal(id)) throw UsageError{"the copedent has no pedal '" + id + "'"};
    for (const auto& id : out.levers) {
        const Control* lever = copedent.findLever(id);
        if (!lever || !lever->active)
            throw UsageError{"the copedent has no active knee lever '" + id + "'"};
    }
    for (const auto& id : out.mecs)
        if (!copedent.findMechanism(id))
            throw UsageError{"the copedent has no mechanism '" + id + "'"};
    // Repeats are checked per kind only, after the existence checks, so an unknown id is reported
    // before a repeat; pedals "P1,P1" end in "'P1' is given twice".
    for (const auto* ids : {&out.pedals, &out.levers, &out.mecs})
        for (std::size_t i = 0; i < ids->size(); ++i)
            for (std::size_t j = i + 1; j < ids->size(); ++j)
                if ((*ids)[i] == (*ids)[j]) throw UsageError{"'" + (*ids)[i] + "' is given twice"};
    // The combination check runs last, once every id is known to exist on the copedent.
    const CombinationCheck check =
        isFullCombinationValid(out.pedals, out.levers, out.mecs, copedent);
    if (!check.valid) throw UsageError{check.message};
    return out;
}

} // namespace quendel::cli
