// quendel-cli copedents: the built-in copedents.
#include "command_registry.h"

#include "core/copedent/default_copedents.h"
#include "core/util/json.h"

#include <iostream>

namespace quendel::cli {
namespace {

int listCopedents(const Args& args) {
    Options options(args, {"format"}, {});
    const std::string format = options.valueOr("format", "json");
    if (format == "table") {
        for (const auto& c : DEFAULT_COPEDENTS())
            std::cout << c.id << "  " << c.name << "\n";
        return 0;
    }
    if (format != "json") throw UsageError{"--format must be json or table"};
    Json out = Json::array();
    for (const auto& c : DEFAULT_COPEDENTS())
        out.push_back({{"id", c.id}, {"name", c.name}});
    std::cout << out.dump(2) << '\n';
    return 0;
}

const bool registered =
    registerCommand({"copedents", "copedents [--format json|table]",
                     "lists the built-in copedents (id and name)", "", listCopedents});

} // namespace
} // namespace quendel::cli
