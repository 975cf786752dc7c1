// quendel-cli copedents: the built-in copedents.
#include "command_registry.h"

#include "copedent_argument.h"

#include "core/copedent/default_copedents.h"
#include "core/util/json.h"

#include <iostream>

namespace quendel::cli {
namespace {

// Built-ins without a short name get an empty string, which leaves the first table column blank
// and gives "shortName": "" in JSON.
std::string shortNameOf(const std::string& id) {
    for (const auto& [shortName, fullId] : copedentShortNames())
        if (fullId == id) return shortName;
    return "";
}

int listCopedents(const Args& args) {
    Options options(args, {"format"}, {});
    const std::string format = options.valueOr("format", "json");
    if (format == "table") {
        for (const auto& c : DEFAULT_COPEDENTS())
            std::cout << shortNameOf(c.id) << "  " << c.id << "  " << c.name << "\n";
        return 0;
    }
    // Reached only when the format is not table, so any text other than json is refused here.
    if (format != "json") throw UsageError{"--format must be json or table"};
    Json out = Json::array();
    for (const auto& c : DEFAULT_COPEDENTS())
        out.push_back({{"id", c.id}, {"shortName", shortNameOf(c.id)}, {"name", c.name}});
    std::cout << out.dump(2) << '\n';
    return 0;
}

// Initializing this bool registers the command; its value is not read in this file.
const bool registered = registerCommand(
    {"copedents", "copedents [--format json|table]",
     "lists the built-in copedents (id, short name and name; --copedent takes either)", "",
     listCopedents});

} // namespace
} // namespace quendel::cli
