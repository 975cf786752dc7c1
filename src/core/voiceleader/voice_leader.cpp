#include "core/voiceleader/voice_leader.h"

#include "core/engine/chord_cache.h"

namespace quendel {

VoiceLeader::VoiceLeader() {
    // Pools are views of the search's answers: when those go, the pools go with them.
    cacheListener_ = addChordCacheClearListener([this](const std::optional<std::string>& id) {
        if (id) {
            chordPoolManager.clearPoolsForCopedent(*id);
        } else {
            chordPoolManager.clearAllPools();
        }
        multiPoolManager.clearCache();
    });
}

VoiceLeader::~VoiceLeader() {
    removeChordCacheClearListener(cacheListener_);
}

} // namespace quendel
