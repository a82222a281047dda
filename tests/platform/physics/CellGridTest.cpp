// The physics layer's spatial hash: cells found through the dense window and beyond it, and a cell's
// entries kept as one list (insertion order, the last moved into a gap) however the window grows.
#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/CellGrid.h"

namespace {

using Platform::CellGrid;

std::vector<int> SlotsIn(const CellGrid& grid, const CellGrid::Range& range) {
    std::vector<int> slots;
    grid.Visit(range, [&](const CellGrid::Entry& e) { slots.push_back(e.slot); });
    return slots;
}

CellGrid::Range Cell(int x, int z) {
    return {x, z, x, z};
}

TEST(CellGrid, FindsCellsNearAndFarFromEachOther) {
    CellGrid grid(1.0f);
    grid.Insert(Cell(0, 0), {1});
    grid.Insert(Cell(900000, -900000), {2});  // far beyond any dense window
    grid.Insert(Cell(-5, 7), {3});
    EXPECT_EQ(SlotsIn(grid, Cell(0, 0)), std::vector<int>{1});
    EXPECT_EQ(SlotsIn(grid, Cell(900000, -900000)), std::vector<int>{2});
    EXPECT_EQ(SlotsIn(grid, Cell(-5, 7)), std::vector<int>{3});
    EXPECT_EQ(SlotsIn(grid, Cell(1, 0)), std::vector<int>{});
    EXPECT_EQ(SlotsIn(grid, Cell(900001, -900000)), std::vector<int>{});
}

TEST(CellGrid, KeepsEveryCellWhileTheWindowGrowsOutward) {
    CellGrid grid(1.0f);
    int slot = 0;
    for (int r = 0; r <= 300; r += 7) {
        grid.Insert(Cell(r, -r), {slot++});
        grid.Insert(Cell(-r, r), {slot++});
    }
    slot = 0;
    for (int r = 0; r <= 300; r += 7) {
        EXPECT_EQ(SlotsIn(grid, Cell(r, -r)), r == 0 ? (std::vector<int>{0, 1}) : std::vector<int>{slot});
        EXPECT_EQ(SlotsIn(grid, Cell(-r, r)), r == 0 ? (std::vector<int>{0, 1}) : std::vector<int>{slot + 1});
        slot += 2;
    }
}

TEST(CellGrid, ListsACellsEntriesInOrderAndFillsAGapWithTheLast) {
    CellGrid grid(1.0f);
    std::vector<int> expected;
    for (int slot = 0; slot < 20; ++slot) {  // more than a cell holds inline
        grid.Insert({0, 0, 1, 0}, {slot});
        expected.push_back(slot);
    }
    grid.Remove({0, 0, 1, 0}, 2);   // an inline gap takes the last, which was spilled
    grid.Remove({0, 0, 1, 0}, 16);  // a spilled gap likewise
    expected[2] = 19;
    expected[16] = 18;
    expected.resize(18);
    grid.Insert(Cell(400, 400), {20});  // the window grows; the listed cells stay as they were
    EXPECT_EQ(SlotsIn(grid, Cell(0, 0)), expected);
    EXPECT_EQ(SlotsIn(grid, Cell(1, 0)), expected);
    grid.Clear();
    EXPECT_EQ(SlotsIn(grid, {0, 0, 1, 0}), std::vector<int>{});
    EXPECT_EQ(SlotsIn(grid, Cell(400, 400)), std::vector<int>{});
    grid.Insert(Cell(0, 0), {30});  // a cleared cell fills again from the start
    EXPECT_EQ(SlotsIn(grid, Cell(0, 0)), std::vector<int>{30});
}

}  // namespace
