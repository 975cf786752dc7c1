// Runs a fuzz target without a fuzzing engine: every seed file given on the command line, then
// a fixed number of mutations of them (bytes flipped, cut, repeated, spliced), from a fixed
// seed so that a failure repeats. Built with clang's -fsanitize=fuzzer the same target runs
// under libFuzzer instead (QUENDEL_LIBFUZZER).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::string mutate(std::string input, std::mt19937& random, const std::vector<std::string>& seeds) {
    const auto pick = [&](std::size_t n) {
        return n == 0 ? std::size_t{0}
                      : std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    const int steps = 1 + static_cast<int>(pick(4));
    for (int i = 0; i < steps; ++i) {
        switch (pick(6)) {
        case 0: // flip a byte
            if (!input.empty()) input[pick(input.size())] = static_cast<char>(pick(256));
            break;
        case 1: // cut a run
            if (!input.empty()) {
                const std::size_t at = pick(input.size());
                input.erase(at, pick(input.size() - at + 1));
            }
            break;
        case 2: // repeat a run
            if (!input.empty()) {
                const std::size_t at = pick(input.size());
                const std::string run = input.substr(at, pick(64) + 1);
                input.insert(pick(input.size() + 1), run);
            }
            break;
        case 3: { // splice another seed
            const std::string& other = seeds[pick(seeds.size())];
            if (!other.empty())
                input = input.substr(0, pick(input.size() + 1)) + other.substr(pick(other.size()));
            break;
        }
        case 4: { // insert a JSON token
            static const char* tokens[] = {"{",        "}",           "[",    "]",      "\"",
                                           ",",        ":",           "null", "-1",     "1e308",
                                           "\"12:3\"", "99999999999", "true", "\\u0000"};
            input.insert(pick(input.size() + 1), tokens[pick(std::size(tokens))]);
            break;
        }
        default: // nest deeper
            input = "[" + input + "]";
            break;
        }
    }
    return input;
}

} // namespace

int main(int argc, char** argv) {
    long runs = 2000;
    std::vector<std::string> seeds;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("-runs=", 0) == 0) {
            runs = std::strtol(arg.c_str() + 6, nullptr, 10);
            continue;
        }
        std::ifstream in(arg, std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (seeds.empty()) seeds.emplace_back("{}");
    for (const auto& seed : seeds)
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size());
    std::mt19937 random(20261216);
    for (long i = 0; i < runs; ++i) {
        const std::string input =
            mutate(seeds[static_cast<std::size_t>(i) % seeds.size()], random, seeds);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    }
    std::printf("%ld inputs ran without a fault\n", runs + static_cast<long>(seeds.size()));
    return 0;
}
