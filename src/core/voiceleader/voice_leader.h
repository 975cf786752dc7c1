#pragma once

#include "core/voiceleader/arrangement_manager.h"
#include "core/voiceleader/chord_pools.h"

namespace quendel {

// The Voice Leader's services for the life of a window: the pool stores, the arrangement service
// and the cycling service. The frame holds one; a test makes its own. Clearing the program's
// chord cache also drops the stored pools.
class VoiceLeader {
public:
    VoiceLeader();
    ~VoiceLeader();
    VoiceLeader(const VoiceLeader&) = delete;
    VoiceLeader& operator=(const VoiceLeader&) = delete;

    ChordPoolManager chordPoolManager;
    MultiPoolManager multiPoolManager{chordPoolManager};
    PoolRegistryManager poolRegistryManager{chordPoolManager, multiPoolManager};
    VoiceLeadingArrangementManager voiceLeadingArrangementManager;
    VLCyclingManager vlCyclingManager{poolRegistryManager};

private:
    int cacheListener_ = 0;
};

} // namespace quendel
