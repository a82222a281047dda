// The physics layer's spatial index: what a search by box, kind and layer is offered, as colliders are
// inserted, moved (within the cells, to others, to large and back, while a layer's cells are kept or
// after they were dropped) and removed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/physics/BroadPhase.h"

namespace {

using Platform::BroadPhase;
using Bounds = BroadPhase::Bounds;
using Kind = BroadPhase::Kind;
using Slots = std::vector<int>;

constexpr std::uint32_t Bit(int layer) {
    return 1u << layer;
}
constexpr std::uint32_t kNoOwner = 999;

// A cube of side 0.8 in the middle of cell (x, z) of a unit grid, standing on y = 0.
Bounds Crate(int x, int z) {
    const float fx = static_cast<float>(x), fz = static_cast<float>(z);
    return {{fx + 0.1f, 0.0f, fz + 0.1f}, {fx + 0.9f, 0.8f, fz + 0.9f}};
}
Bounds Box(float x0, float z0, float x1, float z1, float y0 = 0.2f, float y1 = 0.6f) {
    return {{x0, y0, z0}, {x1, y1, z1}};
}
bool Touch(const Bounds& a, const Bounds& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
           a.min.z <= b.max.z && b.min.z <= a.max.z;
}
Slots Sorted(Slots s) {
    std::sort(s.begin(), s.end());
    return s;
}

// Twenty crates in a row on layer 3, one every other cell along x (more than a layer read by its list
// holds, so small searches go by cell), a floor under them all, three trigger volumes over the first
// crates, a crate on layer 5, and a second collider of crate 1's object beside it.
class BroadPhaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 20; ++i)
            broad.Insert(i, Kind::Solid, 3, static_cast<std::uint32_t>(i), Crate(2 * i, 0));
        broad.Insert(kFloor, Kind::Solid, 3, kFloor, {{-50, -2, -50}, {50, -1, 50}});
        for (int i = 0; i < 3; ++i)
            broad.Insert(21 + i, Kind::Trigger, 3, static_cast<std::uint32_t>(21 + i), Crate(2 * i, 0));
        broad.Insert(24, Kind::Solid, 5, 24, Crate(2, 0));
        broad.Insert(25, Kind::Solid, 3, 1, Crate(2, 2));
    }

    // What one search offers whose bounds touch the box, in the order offered; nothing may come twice.
    Slots Touching(Kind kind, std::uint32_t mask, const Bounds& box) {
        Slots offered;
        broad.NextScan();
        broad.Search(kind, mask, broad.RangeOf(box.min, box.max), [&](int slot) { offered.push_back(slot); });
        Slots kept;
        for (int slot : offered) {
            EXPECT_EQ(std::count(offered.begin(), offered.end(), slot), 1)
                << "slot " << slot << " came twice";
            if (Touch(broad.BoundsOf(slot), box))
                kept.push_back(slot);
        }
        return kept;
    }
    Slots Gathered(Kind kind, std::uint32_t mask, const Bounds& box, std::uint32_t skipOwner = kNoOwner) {
        Slots out;
        out.resize(broad.Gather(kind, mask, box, skipOwner, scratch));
        std::copy(scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(out.size()), out.begin());
        return out;
    }

    static constexpr int kFloor = 20;
    BroadPhase broad{1.0f};
    Slots scratch;
};

struct QueryCase {
    const char* name;
    Bounds box;
    Kind kind;
    std::uint32_t mask;
    Slots expected;                      // sorted
    std::uint32_t skipOwner = kNoOwner;  // for Gather
    Slots gatheredWithSkip = {};         // sorted; Gather skipping that owner
};

class BroadPhaseQueries : public BroadPhaseTest, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(BroadPhaseQueries, OfferEveryColliderTouchingTheBoxOnTheAskedKindAndLayersOnce) {
    const QueryCase& c = GetParam();
    const Slots searched = Touching(c.kind, c.mask, c.box);
    EXPECT_EQ(Sorted(searched), c.expected);
    EXPECT_EQ(Gathered(c.kind, c.mask, c.box), searched) << "Gather keeps what Search offers, in its order";
    if (c.skipOwner != kNoOwner) {
        EXPECT_EQ(Sorted(Gathered(c.kind, c.mask, c.box, c.skipOwner)), c.gatheredWithSkip);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, BroadPhaseQueries,
    ::testing::Values(
        QueryCase{"two_crates", Box(2.2f, 0.2f, 4.8f, 0.8f), Kind::Solid, Bit(3), {1, 2}},
        QueryCase{
            "two_crates_and_the_floor", Box(2.2f, 0.2f, 4.8f, 0.8f, -1.5f), Kind::Solid, Bit(3), {1, 2, 20}},
        QueryCase{"the_triggers_there", Box(2.2f, 0.2f, 4.8f, 0.8f), Kind::Trigger, Bit(3), {22, 23}},
        QueryCase{"another_layer", Box(2.2f, 0.2f, 4.8f, 0.8f), Kind::Solid, Bit(5), {24}},
        QueryCase{"both_layers", Box(2.2f, 0.2f, 4.8f, 0.8f), Kind::Solid, Bit(3) | Bit(5), {1, 2, 24}},
        QueryCase{"a_layer_nobody_uses", Box(2.2f, 0.2f, 4.8f, 0.8f), Kind::Solid, Bit(7), {}},
        QueryCase{"between_crates", Box(1.0f, 0.0f, 1.05f, 1.0f), Kind::Solid, Bit(3), {}},
        QueryCase{
            "over_the_floor_only", Box(-30.0f, -30.0f, -29.0f, -29.0f, -1.5f), Kind::Solid, Bit(3), {20}},
        QueryCase{
            "the_whole_row", Box(-1.0f, -1.0f, 41.0f, 1.0f), Kind::Solid, Bit(3), {0,  1,  2,  3,  4,  5,  6,
                                                                                   7,  8,  9,  10, 11, 12, 13,
                                                                                   14, 15, 16, 17, 18, 19}},
        QueryCase{
            "one_object_s_two_colliders", Box(2.2f, 0.2f, 2.8f, 2.8f), Kind::Solid, Bit(3), {1, 25}, 1, {}},
        QueryCase{
            "another_object_skipped", Box(2.2f, 0.2f, 2.8f, 2.8f), Kind::Solid, Bit(3), {1, 25}, 7, {1, 25}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BroadPhaseTest, FindsAMovedColliderWhereItIsNowAndNotWhereItWas) {
    const Bounds before = Box(6.2f, 0.2f, 6.8f, 0.8f);
    ASSERT_EQ(Touching(Kind::Solid, Bit(3), before), Slots{3}) << "the layer's cells are now kept";

    broad.Move(3, Crate(7, 5));  // to other cells
    EXPECT_EQ(Touching(Kind::Solid, Bit(3), before), Slots{});
    EXPECT_EQ(Touching(Kind::Solid, Bit(3), Box(7.2f, 5.2f, 7.8f, 5.8f)), Slots{3});

    broad.Move(3, Box(7.3f, 5.3f, 7.7f, 5.7f));  // within the same cells
    EXPECT_EQ(Touching(Kind::Solid, Bit(3), Box(7.2f, 5.2f, 7.4f, 5.4f)), Slots{3});

    broad.Move(3, Box(-40.0f, 5.0f, 40.0f, 5.5f));  // large: over a hundred cells
    EXPECT_EQ(Touching(Kind::Solid, Bit(3), Box(-39.0f, 5.1f, -38.5f, 5.4f)), Slots{3});
    EXPECT_LE(broad.Reach().min.x, -40.0f);
    EXPECT_GE(broad.Reach().max.x, 40.0f);

    broad.Move(3, Crate(9, 5));  // small again
    EXPECT_EQ(Touching(Kind::Solid, Bit(3), Box(-39.0f, 5.1f, -38.5f, 5.4f)), Slots{});
    EXPECT_EQ(Touching(Kind::Solid, Bit(3), Box(9.2f, 5.2f, 9.8f, 5.8f)), Slots{3});

    // Long unsearched, the layer's cells are dropped; a move then touches only the lists, and the next
    // search fills the cells again from them.
    broad.SetStep(BroadPhase::kGridIdleSteps + 10);
    broad.DropIdleGrids();
    broad.Move(3, Crate(11, 7));
    broad.Move(5, Box(-40.0f, 7.0f, 40.0f, 7.5f));
    EXPECT_EQ(broad.CellsOf(3), broad.RangeOf(Crate(11, 7).min, Crate(11, 7).max))
        << "the cells a collider covers are known before the layer's cells are filled again";
    EXPECT_EQ(broad.CellsOf(5).Count(), 0) << "grown large: in no cells";
    EXPECT_EQ(Touching(Kind::Solid, Bit(3), Box(9.2f, 5.2f, 9.8f, 5.8f)), Slots{});
    EXPECT_EQ(Sorted(Touching(Kind::Solid, Bit(3), Box(10.5f, 7.2f, 11.5f, 7.4f))), (Slots{3, 5}));
    EXPECT_EQ(Touching(Kind::Solid, Bit(3), Box(10.2f, 0.2f, 10.8f, 0.8f)), Slots{}) << "crate 5 has left";
}

TEST_F(BroadPhaseTest, ForgetsARemovedColliderAndKeepsTheRestOfItsLists) {
    const Bounds row = Box(-1.0f, -1.0f, 41.0f, 3.0f, -1.5f);
    ASSERT_EQ(Touching(Kind::Solid, Bit(3), Box(0.2f, 0.2f, 0.8f, 0.8f)), Slots{0}) << "cells kept";
    EXPECT_EQ(broad.ShortLayers(Kind::Solid), Bit(5)) << "22 solids on layer 3 are searched by cell";

    // The first of the layer's list goes, then the one that took its place, then a large one.
    broad.Remove(0);
    broad.Remove(25);
    broad.Remove(kFloor);
    broad.Remove(24);
    EXPECT_EQ(Sorted(Touching(Kind::Solid, Bit(3), row)),
              (Slots{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    EXPECT_EQ(Touching(Kind::Solid, Bit(3), Box(0.2f, 0.2f, 0.8f, 0.8f)), Slots{});
    EXPECT_EQ(broad.UsedLayers(Kind::Solid), Bit(3)) << "layer 5 has no solid left";
    EXPECT_EQ(broad.Count(), 22u);

    for (int slot = 1; slot <= 3; ++slot)
        broad.Remove(slot);
    EXPECT_EQ(broad.ShortLayers(Kind::Solid), Bit(3)) << "16 left: read whole";
    EXPECT_EQ(Sorted(Touching(Kind::Solid, Bit(3), row)),
              (Slots{4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));

    // A slot that left can come back as something else.
    broad.Insert(0, Kind::Trigger, 5, 0, Crate(0, 0));
    EXPECT_EQ(Touching(Kind::Trigger, Bit(5), Box(0.2f, 0.2f, 0.8f, 0.8f)), Slots{0});
    EXPECT_EQ(Touching(Kind::Solid, Bit(3) | Bit(5), Box(0.2f, 0.2f, 0.8f, 0.8f)), Slots{});
}

TEST_F(BroadPhaseTest, ASearchAskingAgainMeetsEachColliderOnceUntilTheNextSearch) {
    std::vector<int> offered;
    const auto note = [&](int slot) { offered.push_back(slot); };
    broad.NextScan();
    for (int x = 0; x < 6; ++x) {  // a walk over overlapping cells, as a cast makes one
        const Platform::CellGrid::Range around = broad.RangeOf({static_cast<float>(x) - 1.0f, 0.0f, -1.0f},
                                                               {static_cast<float>(x) + 1.0f, 1.0f, 1.0f});
        broad.Search(Kind::Solid, Bit(3) | Bit(5), around, note, true);
    }
    EXPECT_EQ(Sorted(offered), (Slots{0, 1, 2, 3, 20, 24})) << "the floor and layer 5 are read from lists";

    offered.clear();
    broad.NextScan();
    broad.Search(Kind::Solid, Bit(5), {}, note, true);
    EXPECT_EQ(offered, Slots{24});
}

TEST_F(BroadPhaseTest, TheReachHoldsEveryColliderHoweverMovesAndAsksInterleave) {
    // Moves past the floor's ±50, each after or before an ask within its step, or in a new step.
    struct Case {
        bool newStep;
        bool askFirst;
        int slot;
        Bounds to;
    };
    const Case cases[] = {
        {false, false, 3, Box(60.0f, 0.0f, 61.0f, 1.0f)},
        {false, true, 4, Box(-70.0f, 0.0f, -69.0f, 1.0f)},
        {false, true, 5, Box(0.0f, 80.0f, 1.0f, 81.0f)},  // grown again in the same step
        {true, false, 6, Box(0.0f, -90.0f, 1.0f, -89.0f, -5.0f, -4.0f)},
        {true, true, 7, Box(95.0f, 0.0f, 96.0f, 1.0f, 10.0f, 12.0f)},
        {false, false, 21, Box(-99.0f, 0.0f, -98.0f, 1.0f)},  // a trigger
    };
    std::vector<Bounds> placed = {{{-50, -2, -50}, {50, -1, 50}}};
    long long step = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        if (c.newStep)
            broad.SetStep(++step);
        if (c.askFirst)
            (void)broad.Reach();
        broad.Move(c.slot, c.to);
        placed.push_back(c.to);
        const Bounds reach = broad.Reach();
        for (const Bounds& b : placed) {
            EXPECT_LE(reach.min.x, b.min.x);
            EXPECT_LE(reach.min.y, b.min.y);
            EXPECT_LE(reach.min.z, b.min.z);
            EXPECT_GE(reach.max.x, b.max.x);
            EXPECT_GE(reach.max.y, b.max.y);
            EXPECT_GE(reach.max.z, b.max.z);
        }
    }

    // A collider with no finite bounds is listed (as large) but leaves the reach finite, asked or not.
    const float inf = std::numeric_limits<float>::infinity();
    for (bool askFirst : {false, true}) {
        broad.SetStep(++step);
        if (askFirst)
            (void)broad.Reach();
        broad.Insert(30 + static_cast<int>(askFirst), Kind::Solid, 3, 30, {{-inf, 0, 0}, {1, 1, 1}});
        const Bounds reach = broad.Reach();
        EXPECT_TRUE(std::isfinite(reach.min.x) && std::isfinite(reach.max.x)) << askFirst;
        EXPECT_LE(reach.min.x, -99.0f) << askFirst;
    }
}

}  // namespace
