#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quendel::cli {

using Args = std::vector<std::string>;

// A sub-command of quendel-cli. Each command file registers its commands at start-up.
struct Command {
    std::string name;
    std::string usage;   // one line: "find --copedent <id|file.cop> --root <note> ..."
    std::string summary; // what it answers
    std::string details; // further lines for --help (may be empty)
    std::function<int(const Args&)> run;
};

// Registers a command; use through a namespace-scope `const bool registered = ...`.
bool registerCommand(Command command);
const std::vector<Command>& commands();

// A bad argument: the message is printed as one line on standard error, exit status 2.
struct UsageError {
    std::string message;
};

// Option parsing shared by the commands: "--name value" pairs and bare flags. Other arguments
// are refused, unless `operands` is given: then they are collected there in order.
class Options {
public:
    Options(const Args& args, const std::vector<std::string>& valueOptions,
            const std::vector<std::string>& flagOptions,
            std::vector<std::string>* operands = nullptr);

    bool has(const std::string& name) const;
    std::string value(const std::string& name) const; // throws UsageError when missing
    std::string valueOr(const std::string& name, const std::string& fallback) const;

private:
    std::vector<std::pair<std::string, std::string>> values_;
    std::vector<std::string> flags_;
};

// Whole numbers and comma lists, with errors that name the option. A whole number is written
// in decimal digits with an optional '-': no '+', blanks, other bases or exponents.
int parseInt(const std::string& option, const std::string& text, int lo, int hi);
std::vector<std::string> splitList(const std::string& text);

// Prints the command's usage and details when the arguments ask for --help; true when they did.
bool printedHelp(const Args& args, const std::string& commandName);

// A decimal number written as digits with at most one '.' ("2", "0.25", ".5"): no sign, blanks,
// exponent, other bases, "inf" or "nan". Nothing for any other text.
std::optional<double> readDecimal(const std::string& text);

// The file named by --out, checked before the command does any work: the writers put a new file
// in its place, so a name that is there and is no regular file (a folder, a FIFO, a device) is
// refused rather than replaced. A link counts as what it points to.
std::string outputFile(const Options& options);

} // namespace quendel::cli
