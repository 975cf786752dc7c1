#pragma once

#include "core/progression/measure.h"
#include "core/voiceleader/arrangement_entry.h"

#include <optional>
#include <string>
#include <vector>

namespace quendel {

// Finding a grid chord's arrangement entry. Entries are always found by position, never by
// their place in the list.

const ArrangementEntry* getArrangementEntryForSlot(const Arrangement& arrangement,
                                                   Position position);
// The entry of the chord with that progression index; null beyond the last chord.
const ArrangementEntry* getArrangementEntryByProgressionIndex(const Arrangement& arrangement,
                                                              const std::vector<Measure>& measures,
                                                              int progressionIndex);

struct ArrangementSyncReport {
    bool isValid = false;
    std::vector<std::string> issues;
    int totalEntries = 0;
    int validEntries = 0;
    int orphanEntries = 0;
    int missingEntries = 0;
};

// Exactly one entry per filled slot, none elsewhere, each with its slot's chord.
ArrangementSyncReport validateArrangementSync(const std::vector<Measure>& measures,
                                              const Arrangement& arrangement);

} // namespace quendel
