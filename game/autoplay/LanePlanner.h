#pragma once
// The autoplay's decisions: a search over lateral positions along the road ahead. The road is cut into
// stretches of one step; on each the character holds one of a few lanes. A dynamic programme over
// (lane, pieces carried) keeps, for every stretch, the best line into each state: pieces picked add to
// the stick, melting zones eat it by the metres of stick inside them, a roof rail needs at least its
// spacing in pieces, the stick must not run out before the finish; coins, cure bonuses and passengers
// add a little, heaps and obstacles take a little, and a lane change costs a trifle so the line is calm.
// It knows nothing of the world: tests feed it items and states.

#include "game/autoplay/LanePlan.h"
#include "game/autoplay/PlanState.h"
#include "game/autoplay/TrackItem.h"

#include <vector>

namespace Zemra::Autoplay {

class LanePlanner {
  public:
    struct Settings {
        std::vector<float> lanes{-2.5f, -1.7f, -0.85f, 0.0f, 0.85f, 1.7f, 2.5f}; ///< candidate X
        float step = 0.5f;           ///< metres of run per stretch
        float horizon = 60.0f;       ///< metres planned ahead (a rail or the finish ends a plan sooner)
        float stickRadius = 0.11f;   ///< half the stick's thickness
        float characterReach = 0.6f; ///< how far to the side the character picks a coin
        float meltMargin = 1.0f;     ///< a stick this close to a melting zone along the run counts as in it
        float pieceBins = 4.0f;      ///< the pieces carried are told apart in 1/pieceBins steps
        float maxPieces = 80.0f;     ///< more is counted as this many
        int binsPerLane = 4;         ///< pieces bins each lane keeps per stretch (the search's beam)
        // values, in pieces
        float coinValue = 0.05f;
        float cureValue = 0.05f;
        float passengerValue = 0.5f;
        float heapCost = 0.3f;
        float obstacleCost = 0.5f;
        float laneChangeCost = 0.01f; ///< per metre of sideways move
    };

    LanePlanner() = default;
    explicit LanePlanner(Settings settings) : _settings(std::move(settings)) {}

    /// Take the track's items (any order; they are sorted along Z).
    void SetTrack(std::vector<TrackItem> items);
    const std::vector<TrackItem>& Track() const { return _items; }
    const Settings& GetSettings() const { return _settings; }

    /// @return the best line from the state over the horizon; with no item ahead, the character's X held
    LanePlan Plan(const PlanState& state) const;

  private:
    Settings _settings;
    std::vector<TrackItem> _items; ///< sorted by z0
    // The back links of a plan's cells, by stretch and cell, kept from plan to plan: a plan reads only the
    // entries it wrote, so they are never cleared (clearing them was a third of a plan's cost).
    mutable std::vector<int> _parents;
    mutable std::vector<float> _piecesOf;
};

} // namespace Zemra::Autoplay
