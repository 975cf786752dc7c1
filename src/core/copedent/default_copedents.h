#pragma once

#include "core/copedent/copedent.h"

#include <vector>

namespace quendel {

// The four built-in copedents, in their fixed order; the first is the start-up selection.
// Built once, on first use; their dates are that moment.
const std::vector<Copedent>& DEFAULT_COPEDENTS();

const Copedent* findDefaultCopedent(const std::string& id);

} // namespace quendel
