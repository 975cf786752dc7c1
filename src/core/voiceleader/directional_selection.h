#pragma once

#include "core/copedent/copedent.h"
#include "core/engine/voicing.h"
#include "core/favorites/favorites.h"
#include "core/voiceleader/arrangement_manager.h"
#include "core/voiceleader/vl_update.h"
#include "core/voiceleader/voice_leader.h"
#include "core/voiceleader/voice_leader_state.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quendel {

// The direction buttons re-choose every unlocked chord: each takes the pool-A voicing nearest to
// a target fret that steps from the previous chord's fret through a fret window.

inline constexpr int kFavoriteDistanceThreshold = 3;

// The next target fret. Up wraps to the bottom of the window, down to the top; a jump of 0 stays.
int calculateUpTarget(int currentFret, int jump, std::pair<int, int> range);
int calculateDownTarget(int currentFret, int jump, std::pair<int, int> range);

struct ZigZagTarget {
    int targetFret = 0;
    bool goingUp = true;
    bool operator==(const ZigZagTarget&) const = default;
};
// Bounces off the window's edges and turns round there.
ZigZagTarget calculateZigZagTarget(int currentFret, int jump, std::pair<int, int> range,
                                   bool goingUp);

// The voicing nearest to the target (earlier in pool order on a tie). With favourites, a
// voicing with a favourite's controls within `threshold` frets of the target wins first.
// `favorites` are the copedent's favourites; those of other chord types are passed over. Null
// for an empty pool.
const Voicing* findNearestVoicingWithFavorites(const std::vector<Voicing>& pool, int targetFret,
                                               const std::vector<FavoriteChord>& favorites,
                                               std::string_view chordType, bool useFavorites,
                                               int threshold = kFavoriteDistanceThreshold);

struct DirectionSettings {
    int fretStart = 0;
    std::pair<int, int> fretRange{0, 11};
    int jumpSize = 1;
    int resultsPerFret = 1;
};

// Directions: 'random', 'up', 'down', 'zigzag-up', 'zigzag-down'; anything else stays close to
// the running fret.
struct DirectionRun {
    std::string direction;
    DirectionSettings settings;
    std::vector<Position> locked;
    bool useFavorites = false;
    std::vector<FavoriteChord> favorites;
    // A number in [0, 1) for the 'random' direction.
    std::function<double()> random;
};

// The arrangement with every unlocked chord moved, in arrangement order.
Arrangement applyDirectionToArrangement(const Arrangement& arrangement, const ChordFilters& filters,
                                        const Copedent& copedent, const DirectionRun& run,
                                        VoiceLeader& voiceLeader);

// A direction button pressed: 'generate-tab' runs the incremental calculation; any other key
// calculates first when there is no arrangement yet, then re-chooses every unlocked chord with
// the state's settings, locks and favourites setting.
VLUpdate handleDirectionalSelection(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                                    const Copedent& copedent, const std::string& direction,
                                    const std::vector<FavoriteChord>& favorites,
                                    std::function<double()> random = {});

// The favourites toggle of the direction controls.
VLUpdate toggleUseFavorites(VoiceLeaderState& state);

} // namespace quendel
