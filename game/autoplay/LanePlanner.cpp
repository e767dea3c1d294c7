#include "game/autoplay/LanePlanner.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Zemra::Autoplay {

namespace {

constexpr float Unreached = -std::numeric_limits<float>::infinity();
constexpr float Lost = -1.0e6f; ///< the value of a line that loses the level

using Kind = TrackItem::Kind;

/// One state of the programme: the best line into (lane, pieces bin) so far.
struct Cell {
    float score = Unreached; ///< bonuses met so far (the pieces count at the end)
    float pieces = 0;        ///< the exact pieces of that line
    int parent = -1;         ///< lane * bins + bin of the stretch before, -1 at the start
};

bool Across(const TrackItem& item, float x, float reach) {
    return item.x1 >= x - reach && item.x0 <= x + reach;
}

bool Crossed(float z, float before, float after) {
    return z > before && z <= after;
}

/// The stick in one lane over one stretch: pieces picked, melting, bonuses, and whether a rail or the
/// finish ends the line there.
struct Stretch {
    float pieces = 0;
    float bonus = 0;
    bool ends = false;
    bool lost = false;
};

Stretch Walk(const LanePlanner::Settings& s, const PlanState& st, const std::vector<const TrackItem*>& local,
             float x, float pieces, float zBefore, float zAfter, float dt) {
    Stretch r;
    r.pieces = pieces;
    const float nearEnd = zAfter + st.stickNear;
    const float farBefore = zBefore + st.stickNear + pieces * st.pieceLength;
    float far = nearEnd + pieces * st.pieceLength;
    float melt = 0;
    for (const TrackItem* item : local) {
        switch (item->kind) {
        case Kind::Piece:
            // Items come along Z, so a pick that lengthens the stick reaches the next pieces too.
            if (Across(*item, x, s.stickRadius) && item->z0 <= far && item->z1 > farBefore) {
                r.pieces += 1;
                far += st.pieceLength;
            }
            break;
        case Kind::MeltingZone:
            if (Across(*item, x, s.stickRadius)) {
                const float inside = std::min(far, item->z1) - std::max(nearEnd, item->z0);
                // A near miss counts as touching: the character follows the line a little early or late.
                if (inside > -s.meltMargin) melt += item->value * (std::max(inside, 0.0f) + 0.5f);
            }
            break;
        case Kind::Heap:
            if (Across(*item, x, s.stickRadius) && Crossed(item->z0, farBefore, far)) r.bonus -= s.heapCost;
            break;
        case Kind::Obstacle:
            if (Across(*item, x, s.stickRadius) && item->z1 >= nearEnd && item->z0 <= far)
                r.bonus -= s.obstacleCost * dt;
            break;
        case Kind::Passenger:
            if (Across(*item, x, s.stickRadius) && Crossed(item->z0, farBefore, far))
                r.bonus += s.passengerValue;
            break;
        case Kind::Coin:
        case Kind::CureBonus:
        case Kind::MagnetCoin: {
            const float reach = item->kind == Kind::MagnetCoin ? item->value : s.characterReach;
            if (Across(*item, x, reach) && Crossed(0.5f * (item->z0 + item->z1), zBefore, zAfter))
                r.bonus += item->kind == Kind::CureBonus ? s.cureValue : s.coinValue;
            break;
        }
        case Kind::Rail:
            if (Crossed(item->z0, farBefore, far)) {
                r.ends = true;
                if (r.pieces + 1e-3f < item->value) r.lost = true;
            }
            break;
        case Kind::Finish:
            if (Crossed(item->z0, farBefore, far)) r.ends = true;
            break;
        case Kind::Log:
            break;
        }
    }
    r.pieces -= melt * dt;
    if (r.pieces < 0.5f) r.lost = true; // the stick is used up before the finish
    return r;
}

} // namespace

void LanePlanner::SetTrack(std::vector<TrackItem> items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const TrackItem& a, const TrackItem& b) { return a.z0 < b.z0; });
    _items = std::move(items);
}

LanePlan LanePlanner::Plan(const PlanState& st) const {
    const Settings& s = _settings;
    LanePlan plan;
    plan.fromZ = st.playerZ;
    plan.step = s.step;
    const int lanes = static_cast<int>(s.lanes.size());
    if (lanes == 0 || s.step <= 0) return plan;
    const int bins = static_cast<int>(s.maxPieces * s.pieceBins) + 1;
    const int stretches = std::max(1, static_cast<int>(s.horizon / s.step));
    const float dt = s.step / std::max(st.speed, 0.5f);
    auto binOf = [&](float pieces) {
        return std::clamp(static_cast<int>(std::floor(pieces * s.pieceBins + 1e-4f)), 0, bins - 1);
    };

    // What the plan may meet: nothing behind the stick's far end that ends a line (a rail or the finish
    // already reached), nothing past the horizon.
    const float farStart = st.playerZ + st.stickNear + st.pieces * st.pieceLength;
    const float reachEnd = st.playerZ + s.horizon + st.stickNear + s.maxPieces * st.pieceLength;
    std::vector<const TrackItem*> ahead;
    for (const TrackItem& item : _items) {
        if (item.z0 > reachEnd) break;
        if ((item.kind == Kind::Rail || item.kind == Kind::Finish) && item.z0 <= farStart) continue;
        if (item.z1 < st.playerZ - 1) continue;
        ahead.push_back(&item);
    }

    std::vector<Cell> now(static_cast<std::size_t>(lanes * bins)), next(now.size());
    _parents.resize(static_cast<std::size_t>(stretches * lanes * bins));
    _piecesOf.resize(_parents.size());
    std::vector<int>& parents = _parents;
    std::vector<float>& piecesOf = _piecesOf;
    // The start: the character's X, taken as the nearest lane.
    int startLane = 0;
    for (int l = 1; l < lanes; ++l)
        if (std::abs(s.lanes[l] - st.playerX) < std::abs(s.lanes[startLane] - st.playerX)) startLane = l;
    std::vector<int> live{binOf(st.pieces)}; // the pieces bins some lane holds, ascending
    int hi = live.front();
    now[static_cast<std::size_t>(startLane * bins + live.front())] = {0, st.pieces, -1};

    float bestScore = Unreached;
    int bestStretch = -1, bestCell = -1; // bestCell -1: the best line ends on a rail or the finish
    int endLane = 0, endParent = -1;
    float endPieces = 0;
    std::vector<const TrackItem*> local;
    int k = 0;
    for (; k < stretches; ++k) {
        const float zBefore = st.playerZ + static_cast<float>(k) * s.step;
        const float zAfter = zBefore + s.step;
        const float farMost =
            zAfter + st.stickNear + (static_cast<float>(hi + 1) / s.pieceBins + 4) * st.pieceLength;
        local.clear();
        for (const TrackItem* item : ahead) {
            if (item->z0 > farMost + 8) break;
            if (item->z1 >= zBefore - 1) local.push_back(item);
        }
        for (auto& c : next)
            c.score = Unreached;
        std::vector<int> reached;
        bool any = false;
        for (int to = 0; to < lanes; ++to) {
            const float x = s.lanes[to];
            for (int b : live) {
                // The best line into this pieces bin from any lane, paying for the move.
                float best = Unreached;
                int from = -1;
                for (int l = 0; l < lanes; ++l) {
                    const Cell& c = now[static_cast<std::size_t>(l * bins + b)];
                    if (c.score == Unreached) continue;
                    const float v = c.score - s.laneChangeCost * std::abs(s.lanes[l] - x);
                    if (v > best) best = v, from = l;
                }
                if (from < 0) continue;
                const Cell& src = now[static_cast<std::size_t>(from * bins + b)];
                const Stretch r = Walk(s, st, local, x, src.pieces, zBefore, zAfter, dt);
                const int srcIndex = from * bins + b;
                const float score = best + r.bonus;
                if (r.lost || r.ends) {
                    const float value = r.lost ? Lost + r.pieces : score + r.pieces;
                    if (value > bestScore) {
                        bestScore = value, bestStretch = k, bestCell = -1;
                        endLane = to, endPieces = r.pieces, endParent = srcIndex;
                    }
                    continue;
                }
                const int nb = binOf(r.pieces);
                Cell& dst = next[static_cast<std::size_t>(to * bins + nb)];
                if (score > dst.score) {
                    dst = {score, r.pieces, srcIndex};
                    any = true;
                    reached.push_back(to * bins + nb);
                }
            }
        }
        if (!any) break;
        // A beam: each lane keeps its best few pieces bins (by bonuses plus pieces), so a plan costs the
        // same whatever the stick's length.
        std::sort(reached.begin(), reached.end());
        reached.erase(std::unique(reached.begin(), reached.end()), reached.end());
        live.clear();
        for (auto first = reached.begin(); first != reached.end();) {
            const int lane = *first / bins;
            auto last = std::find_if(first, reached.end(), [&](int i) { return i / bins != lane; });
            auto value = [&](int i) {
                const Cell& c = next[static_cast<std::size_t>(i)];
                return c.score + c.pieces;
            };
            if (last - first > s.binsPerLane) {
                std::nth_element(first, first + s.binsPerLane, last,
                                 [&](int a, int b) { return value(a) > value(b); });
                for (auto it = first + s.binsPerLane; it != last; ++it)
                    next[static_cast<std::size_t>(*it)].score = Unreached;
                last = first + s.binsPerLane;
            }
            for (auto it = first; it != last; ++it) {
                const int i = *it;
                const Cell& c = next[static_cast<std::size_t>(i)];
                // Every cell kept remembers the cell of the stretch before it.
                const std::size_t at = static_cast<std::size_t>(k * lanes * bins + i);
                parents[at] = c.parent;
                piecesOf[at] = c.pieces;
                live.push_back(i % bins);
            }
            first = std::find_if(first, reached.end(), [&](int i) { return i / bins != lane; });
        }
        std::sort(live.begin(), live.end());
        live.erase(std::unique(live.begin(), live.end()), live.end());
        hi = live.back();
        std::swap(now, next);
    }
    // Lines that reach the horizon count with the pieces they carry.
    if (k > 0 && k == stretches) {
        for (int i = 0; i < lanes * bins; ++i) {
            const Cell& c = now[static_cast<std::size_t>(i)];
            if (c.score == Unreached) continue;
            const float value = c.score + c.pieces;
            if (value > bestScore) bestScore = value, bestStretch = k - 1, bestCell = i;
        }
    }
    if (bestStretch < 0) {
        plan.xs.push_back(st.playerX);
        plan.pieces.push_back(st.pieces);
        return plan;
    }
    plan.score = bestScore;
    plan.safe = bestScore > Lost / 2;
    plan.xs.assign(static_cast<std::size_t>(bestStretch + 1), 0);
    plan.pieces.assign(plan.xs.size(), 0);
    int cell = bestCell, j = bestStretch;
    if (bestCell < 0) {
        plan.xs[static_cast<std::size_t>(j)] = s.lanes[static_cast<std::size_t>(endLane)];
        plan.pieces[static_cast<std::size_t>(j)] = endPieces;
        cell = endParent, --j;
    }
    for (; j >= 0 && cell >= 0; --j) {
        const std::size_t at = static_cast<std::size_t>(j * lanes * bins + cell);
        plan.xs[static_cast<std::size_t>(j)] = s.lanes[static_cast<std::size_t>(cell / bins)];
        plan.pieces[static_cast<std::size_t>(j)] = piecesOf[at];
        cell = parents[at];
    }
    return plan;
}

} // namespace Zemra::Autoplay
