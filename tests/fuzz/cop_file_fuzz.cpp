// Any text handed to the '.cop' importer. Nothing may crash, hang or exhaust memory, and a
// copedent the importer accepts must be one the editor could have written: it keeps every rule,
// it writes out as a file that imports again unchanged, it is stored and read back at the next
// start, and its control combinations stay within what the search can hold.
#include "fuzz_support.h"

#include "core/copedent/cop_file.h"
#include "core/copedent/copedent_library.h"
#include "core/copedent/copedent_rules.h"
#include "core/engine/control_combinations.h"
#include "core/frame/app_frame.h"
#include "core/store/key_value_store.h"
#include "core/util/log.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

void require(bool holds, const char* what) {
    quendel::fuzz::require(holds, "cop_file_fuzz", what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quendel;
    quendel::fuzz::silenceLogs();

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const CopFileCheck read = readCopedentFileText(text);
    if (!read.ok) {
        require(!read.message.empty(), "a refused file has no message");
        require(!read.copedent.has_value(), "a refused file hands over a copedent");
        return 0;
    }
    require(read.copedent.has_value(), "an accepted file hands over no copedent");
    const Copedent& copedent = *read.copedent;
    require(!firstBrokenCopedentRule(copedent).has_value(),
            "an accepted copedent breaks an editor rule");

    const std::string written = copedentFileText(copedent);
    const CopFileCheck again = readCopedentFileText(written);
    require(again.ok, "the written copedent does not import again");
    require(copedentFileText(*again.copedent) == written,
            "the written copedent reads back changed");

    try {
        require(generateAllCombinations(copedent).size() <= kMaxControlCombinations,
                "more combinations than the search may hold");
    } catch (const TooManyCombinationsError&) {
    }

    // Imported through the library, stored, and read back at the next start.
    MemoryStore store;
    AppFrame frame(store, {});
    frame.start();
    const ImportOutcome outcome = handleImportCopedent(frame, *parseBoundedJson(text, size, 64));
    require(!outcome.refused, "the library refuses an accepted copedent");
    // A default's name conflicts: imported under another name.
    const std::optional<Copedent> stored =
        outcome.conflict ? resolveImportConflict(frame, *outcome.conflict, {"rename", "Fuzzed"})
                         : outcome.imported;
    require(stored.has_value(), "the library did not store an accepted copedent");
    AppFrame restarted(store, {});
    restarted.start();
    require(restarted.customCopedents.size() == 1, "the stored copedent is not read back");
    require(restarted.startNotices.empty(), "the stored copedent reads back as unreadable");
    require(toJson(restarted.customCopedents[0]) == toJson(*stored),
            "the stored copedent reads back changed");
    return 0;
}
