// Any text handed to the '.cprog' reader. Nothing may crash, hang or read out of bounds, and a
// record the reader accepts must be one the program can live with: checking it again changes
// nothing, it writes out as JSON that reads back to the same record, and the progression it
// loads is a grid the program could have made.
#include "fuzz_support.h"

#include "core/progression/measure.h"
#include "core/theory/catalogue.h"
#include "core/util/log.h"
#include "core/voiceleader/cp_file.h"
#include "core/voiceleader/progression_file.h"
#include "core/voiceleader/voice_leader_operations.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

void require(bool holds, const char* what) {
    quendel::fuzz::require(holds, "cprog_file_fuzz", what);
}

std::string written(const quendel::Json& record) {
    try {
        return record.dump(2);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cprog_file_fuzz: the record does not write out: %s\n", e.what());
        std::abort();
    }
}

// At most 32 measures (of the time signature's beats when the progression has one), every
// chord a note and a catalogue type.
void requireGrid(const std::vector<quendel::Measure>& measures,
                 const std::optional<std::string>& timeSignature) {
    using namespace quendel;
    require(measures.size() <= static_cast<std::size_t>(kMaxGridMeasures),
            "the loaded grid has more than 32 measures");
    for (const Measure& measure : measures) {
        if (timeSignature)
            require(measure.slots.size() ==
                        static_cast<std::size_t>(beatsPerMeasure(*timeSignature)),
                    "a loaded measure has another number of beats");
        for (const Slot& slot : measure.slots) {
            if (!slot.chord) continue;
            require(isRootName(slot.chord->root), "a loaded chord's root is no note");
            require(findChordType(slot.chord->type) != nullptr,
                    "a loaded chord's type is not in the catalogue");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quendel;
    quendel::fuzz::silenceLogs();

    const FileCheck read =
        readCPFileText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read.record) {
        require(!read.error.empty(), "a refused file has no reason");
        return 0;
    }
    require(read.error.empty(), "an accepted file carries a refusal");
    const Json& record = *read.record;

    const FileCheck again = checkCPFileData(record);
    require(again.record.has_value(), "the checked record is refused when checked again");
    require(*again.record == record, "checking the checked record changes it");

    const std::string text = written(record);
    require(Json::accept(text), "the written record is not JSON");
    if (text.size() <= kMaxExchangeFileBytes) {
        const FileCheck reread = readCPFileText(text);
        require(reread.record.has_value(), "the written record is refused when read back");
        require(written(*reread.record) == text, "the written record reads back differently");
    }

    const ProgressionToLoad progression = progressionFromRecord(record);
    requireGrid(progression.measures, progression.timeSignature);
    if (progression.tempo)
        require(*progression.tempo >= kMinTempo && *progression.tempo <= kMaxTempo,
                "the loaded tempo is outside 40-500");
    return 0;
}
