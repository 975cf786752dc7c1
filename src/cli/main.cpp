// quendel-cli: answers the program's musical questions on the command line.
#include "core/copedent/default_copedents.h"
#include "core/util/json.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr const char* kHelp = R"(quendel-cli - pedal steel chord tools without a window

Commands:
  copedents        list the built-in copedents (id and name)

Options:
  --help           show this text
)";

int listCopedents() {
    quendel::Json out = quendel::Json::array();
    for (const auto& c : quendel::DEFAULT_COPEDENTS())
        out.push_back({{"id", c.id}, {"name", c.name}});
    std::cout << out.dump(2) << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::cout << kHelp;
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "copedents") return listCopedents();
    std::cerr << "quendel-cli: unknown command '" << args[0] << "' (see --help)\n";
    return 2;
}
