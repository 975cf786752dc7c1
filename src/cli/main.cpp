// quendel-cli: answers the program's musical questions on the command line.
#include "command_registry.h"

#include <iostream>

namespace {

// Prints each registered command's usage and summary, and the details text only for commands that
// have one.
void printHelp() {
    std::cout << "quendel-cli - pedal steel chord tools without a window\n\nCommands:\n";
    for (const auto& c : quendel::cli::commands()) {
        std::cout << "  quendel-cli " << c.usage << "\n      " << c.summary << "\n";
        if (!c.details.empty()) std::cout << c.details << "\n";
    }
    std::cout << "\n  quendel-cli --help         show this text\n"
                 "\nErrors are one line on standard error with exit status 2.\n";
}

} // namespace

// The first argument names the command and the rest go to its run function; no arguments, an
// unknown name or any exception thrown by a command ends with status 2, help with 0.
int main(int argc, char** argv) {
    quendel::cli::Args args(argv + 1, argv + argc);
    if (args.empty()) {
        std::cerr << "usage: quendel-cli <command> [options] (quendel-cli --help lists them)\n";
        return 2;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        printHelp();
        return 0;
    }
    // The first command whose name matches takes the call; a later command with the same name is
    // never reached.
    for (const auto& c : quendel::cli::commands()) {
        if (c.name != args[0]) continue;
        try {
            return c.run(quendel::cli::Args(args.begin() + 1, args.end()));
        } catch (const quendel::cli::UsageError& e) {
            std::cerr << "quendel-cli " << c.name << ": " << e.message << "\n";
            return 2;
        } catch (const std::exception& e) {
            std::cerr << "quendel-cli " << c.name << ": " << e.what() << "\n";
            return 2;
        }
    }
    std::cerr << "quendel-cli: unknown command '" << args[0] << "' (see --help)\n";
    return 2;
}
