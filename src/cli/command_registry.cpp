/*
 * Keeps the process-wide list of sub-commands, filled by other files during static initialization,
 * and the argument helpers the commands share. Options sorts each argument once into a value
 * option, a flag or an operand, and its lookups scan those lists. The readers for numbers,
 * decimals and lists and the --out check report refusals as a UsageError naming the option.
 */
#include "command_registry.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iostream>

namespace quendel::cli {

namespace {
// A function-local static exists from its first call, so registrations made from other files'
// static initializers find it whatever order those files are initialized in.
std::vector<Command>& registry() {
    static std::vector<Command> all;
    return all;
}
} // namespace

bool registerCommand(Command command) {
    registry().push_back(std::move(command));
    return true;
}

const std::vector<Command>& commands() {
    return registry();
}

Options::Options(const Args& args, const std::vector<std::string>& valueOptions,
                 const std::vector<std::string>& flagOptions, std::vector<std::string>* operands) {
    auto known = [](const std::vector<std::string>& list, const std::string& name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Anything not starting with "--", including "-h" or "-5", is an operand.
        if (a.rfind("--", 0) != 0) {
            if (!operands) throw UsageError{"unexpected argument '" + a + "'"};
            operands->push_back(a);
            continue;
        }
        std::string name = a.substr(2);
        std::string inlineValue;
        bool hasInline = false;
        if (auto eq = name.find('='); eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasInline = true;
        }
        // A flag written as --name=value does not count as the flag; unless the name is also a
        // value option it ends in "unknown option".
        if (known(flagOptions, name) && !hasInline) {
            flags_.push_back(name);
        } else if (known(valueOptions, name)) {
            // has() also sees flags, so a second occurrence of a value option is refused in either
            // form.
            if (has(name)) throw UsageError{"--" + name + " is given twice"};
            if (hasInline) {
                values_.emplace_back(name, inlineValue);
            } else {
                if (i + 1 >= args.size()) throw UsageError{"--" + name + " needs a value"};
                // The next argument is taken as the value even if it starts with "--": "--root
                // --type" gives root the text "--type".
                values_.emplace_back(name, args[++i]);
            }
        } else {
            throw UsageError{"unknown option --" + name};
        }
    }
}

bool Options::has(const std::string& name) const {
    for (const auto& [n, v] : values_)
        if (n == name) return true;
    return std::find(flags_.begin(), flags_.end(), name) != flags_.end();
}

std::string Options::value(const std::string& name) const {
    for (const auto& [n, v] : values_)
        if (n == name) return v;
    throw UsageError{"--" + name + " is required"};
}

std::string Options::valueOr(const std::string& name, const std::string& fallback) const {
    for (const auto& [n, v] : values_)
        if (n == name) return v;
    return fallback;
}

int parseInt(const std::string& option, const std::string& text, int lo, int hi) {
    // At most nine characters keep std::stoi within int ("999999999" fits). The digit test starts
    // after a leading '-', so a lone "-" passes it and needs its own check.
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin() + (text[0] == '-' ? 1 : 0), text.end(),
                     [](char c) { return c >= '0' && c <= '9'; }) ||
        text == "-")
        throw UsageError{"--" + option + " needs a whole number, not '" + text + "'"};
    const int n = std::stoi(text);
    if (n < lo || n > hi)
        throw UsageError{"--" + option + " must be between " + std::to_string(lo) + " and " +
                         std::to_string(hi)};
    return n;
}

std::optional<double> readDecimal(const std::string& text) {
    const auto digits =
        std::count_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    const auto points = std::count(text.begin(), text.end(), '.');
    // Only digits and points may appear, so signs, blanks and letters fail before from_chars runs;
    // "0.25" has 3 digits and 1 point, its full length of 4.
    if (digits == 0 || points > 1 || static_cast<std::size_t>(digits + points) != text.size())
        return std::nullopt;
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::string outputFile(const Options& options) {
    const std::string out = options.value("out");
    if (out.empty()) throw UsageError{"--out needs a file name"};
    std::error_code ec;
    // status() follows links and, given the error code, does not throw; a name that is not there
    // reads as not existing and is allowed.
    const auto status = std::filesystem::status(out, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        throw UsageError{"cannot write '" + out + "': it is not a regular file"};
    return out;
}

bool printedHelp(const Args& args, const std::string& commandName) {
    // Only "--help" is looked for; true is returned even when no registered command has that name.
    if (std::find(args.begin(), args.end(), "--help") == args.end()) return false;
    for (const auto& c : commands())
        if (c.name == commandName)
            std::cout << "quendel-cli " << c.usage << "\n    " << c.summary << "\n"
                      << c.details << "\n";
    return true;
}

std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> out;
    std::string current;
    // Blanks are dropped anywhere and empty items skipped: "1, 2,,3" gives {"1","2","3"}, and "a
    // b" gives "ab".
    for (char c : text) {
        if (c == ',') {
            if (!current.empty()) out.push_back(current);
            current.clear();
        } else if (c != ' ') {
            current += c;
        }
    }
    if (!current.empty()) out.push_back(current);
    return out;
}

} // namespace quendel::cli
