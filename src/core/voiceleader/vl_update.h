#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quendel {

// A message for the user: type 'success', 'error', 'info' or 'warning' (drawn as info).
struct VLToast {
    std::string message;
    std::string type;
    bool operator==(const VLToast&) const = default;
};

// What a Voice Leader operation asks of the view besides the state it changed: messages to
// show, playback to stop, and the incremental recalculation to run after a short pause (so the
// grid is drawn first).
struct VLUpdate {
    bool changed = false;
    std::vector<VLToast> toasts;
    bool stopPlayback = false;
    std::optional<int> recalculateAfterMs;

    void toast(std::string message, std::string type) {
        toasts.push_back({std::move(message), std::move(type)});
    }
};

} // namespace quendel
