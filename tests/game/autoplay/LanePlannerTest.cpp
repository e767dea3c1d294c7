// The autoplay's line over the road: it takes the pieces, keeps the stick out of melting zones, makes
// the stick long enough for a rail before it, and keeps still when nothing asks it to move.

#include "game/autoplay/LanePlanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Zemra::Autoplay {
namespace {

using Kind = TrackItem::Kind;

TrackItem PieceAt(float x, float z) {
    return {Kind::Piece, x - 0.45f, x + 0.45f, z - 0.15f, z + 0.15f, 0};
}
TrackItem Melt(float x, float z, float length) {
    return {Kind::MeltingZone, x - 1.25f, x + 1.25f, z, z + length, 2};
}
TrackItem Rail(float z, float spacing) {
    return {Kind::Rail, -spacing / 2, spacing / 2, z, z + 12, spacing};
}
TrackItem FinishAt(float z) {
    return {Kind::Finish, -6, 6, z, z + 0.5f, 0};
}
std::vector<TrackItem> Row(float x, float z, int count) {
    std::vector<TrackItem> row;
    for (int i = 0; i < count; ++i)
        row.push_back(PieceAt(x, z + 1.6f * static_cast<float>(i)));
    return row;
}
std::vector<TrackItem> Join(std::vector<std::vector<TrackItem>> parts) {
    std::vector<TrackItem> all;
    for (auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

struct Case {
    std::string name;
    std::vector<TrackItem> track;
    float at;        ///< the character's Z where the line is checked
    float lo, hi;    ///< the X range it must hold there
    float minPieces; ///< the pieces the plan must expect at its end
};

TEST(LanePlanner, FollowsTheLineThatKeepsTheStick) {
    // clang-format off
    const std::vector<Case> cases = {
        {"picks a row at the right edge", Join({Row(2.3f, 10, 4), {FinishAt(40)}}), 10, 1.7f, 2.5f, 5},
        {"picks a row at the left edge", Join({Row(-2.3f, 10, 4), {FinishAt(40)}}), 10, -2.5f, -1.7f, 5},
        {"leaves the middle for a zone there", {Melt(0, 10, 10), FinishAt(40)}, 12, -2.5f, 2.5f, 1},
        {"goes round a zone at the right", Join({Row(2.3f, 4, 3), {Melt(2, 14, 10), FinishAt(40)}}), 14, -2.5f, 0.5f, 4},
        {"takes the row a rail needs", Join({Row(-2.3f, 6, 4), Row(2.3f, 6, 1), {Rail(30, 4)}}), 8, -2.5f, -1.7f, 5},
        {"keeps still with nothing ahead", {FinishAt(60)}, 10, -0.1f, 0.1f, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LanePlanner planner;
        planner.SetTrack(c.track);
        PlanState state;
        state.playerZ = 0;
        const LanePlan plan = planner.Plan(state);
        ASSERT_FALSE(plan.xs.empty());
        EXPECT_TRUE(plan.safe);
        const float x = plan.TargetAt(c.at);
        EXPECT_GE(x, c.lo);
        EXPECT_LE(x, c.hi);
        EXPECT_GE(plan.pieces.back(), c.minPieces);
    }
}

TEST(LanePlanner, ARailThatNoLineCanBridgeIsUnsafe) {
    LanePlanner planner;
    planner.SetTrack(Join({Row(2.3f, 6, 2), {Rail(30, 8)}}));
    PlanState state;
    const LanePlan plan = planner.Plan(state);
    EXPECT_FALSE(plan.safe);
}

TEST(LanePlanner, AMeltingZoneAcrossTheRoadEatsWhatItMust) {
    // Nowhere to go round: the line still goes on and expects fewer pieces past it.
    std::vector<TrackItem> track = Row(2.3f, 4, 6);
    for (float x : {-1.7f, 0.0f, 1.7f})
        track.push_back(Melt(x, 20, 1));
    track.push_back(FinishAt(60));
    LanePlanner planner;
    planner.SetTrack(track);
    PlanState state;
    const LanePlan plan = planner.Plan(state);
    ASSERT_FALSE(plan.pieces.empty());
    EXPECT_TRUE(plan.safe);
    EXPECT_LT(plan.pieces.back(), 7.0f);
    EXPECT_GT(plan.pieces.back(), 1.0f);
}

TEST(LanePlan, TargetsHoldTheirStretch) {
    LanePlan plan;
    plan.fromZ = 10;
    plan.step = 0.5f;
    plan.xs = {1, 2, 3};
    plan.pieces = {4, 5, 6};
    EXPECT_EQ(plan.TargetAt(9), 1);
    EXPECT_EQ(plan.TargetAt(10.6f), 2);
    EXPECT_EQ(plan.TargetAt(50), 3);
    EXPECT_EQ(plan.PiecesAt(11.2f), 6);
    EXPECT_EQ(LanePlan{}.TargetAt(3), 0);
}

} // namespace
} // namespace Zemra::Autoplay
