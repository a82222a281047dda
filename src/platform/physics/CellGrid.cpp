/*
 * Stores entries by (x, z) cell, finding a cell through a dense window of indices or, for cells
 * outside it, a hash table with linear probing. A cell's index in `cells` never changes once
 * given, so the window and the hash can be rebuilt from `cellKeys` without touching any entry.
 * Insert makes the cells it lacks, Remove only looks them up, and Clear empties them but keeps
 * them for the next filling. A cell holds its first kInline entries itself and the rest in a spill
 * list.
 */
#include "platform/physics/CellGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform {
namespace {

// The tables use only the low bits of the result, and x sits in the key's upper half: without the
// shifts, cells differing only in x would all start at the same bucket.
std::size_t Mix(std::uint64_t key) {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdull;
    key ^= key >> 33;
    return static_cast<std::size_t>(key);
}

}  // namespace

CellGrid::CellGrid(float size) : cellSize(size > 0 ? size : 1.0f), inverse(1.0f / cellSize) {
    // The bucket count must stay a power of two, since `size - 1` serves as the mask; Grow keeps
    // it so by doubling.
    buckets.assign(1024, Bucket{});
}

// Clamping comes first because converting an out-of-range float to int is undefined; fmin also
// turns NaN into kReach. The floor keeps cells even across zero: with cells of 2, -0.5 falls in
// cell -1, where truncation would give 0.
void CellGrid::CellOf(const glm::vec3& p, int& x, int& z) const {
    x = static_cast<int>(std::floor(std::fmax(-kReach, std::fmin(kReach, p.x)) * inverse));
    z = static_cast<int>(std::floor(std::fmax(-kReach, std::fmin(kReach, p.z)) * inverse));
}

// Ends because AddHashed keeps at least half the buckets empty. An empty bucket proves the key
// absent, as single keys are never taken out.
int CellGrid::FindHashed(std::uint64_t key) const {
    const std::size_t mask = buckets.size() - 1;
    for (std::size_t i = Mix(key) & mask;; i = (i + 1) & mask) {
        const Bucket& b = buckets[i];
        if (b.index < 0)
            return -1;
        if (b.key == key)
            return b.index;
    }
}

int CellGrid::FindOrAdd(int x, int z) {
    const int found = Find(x, z);
    if (found >= 0)
        return found;
    const int index = static_cast<int>(cells.size());
    cells.emplace_back();
    // The key must be in place before WidenTo, whose rebuild reads one for every cell, this one
    // included. When WidenTo returns false it has changed nothing, so the cell is hashed just
    // once.
    cellKeys.push_back(Key(x, z));
    if (WidenTo(x, z))
        dense[static_cast<std::size_t>((static_cast<long long>(x) - denseX0) * denseDepth +
                                       (static_cast<long long>(z) - denseZ0))] = index;
    else
        AddHashed(Key(x, z), index);
    return index;
}

void CellGrid::AddHashed(std::uint64_t key, int index) {
    // With 1024 buckets the 513th key doubles the table. The key must not be in it already: no
    // check is made here.
    if ((used + 1) * 2 > buckets.size())
        Grow();
    const std::size_t mask = buckets.size() - 1;
    std::size_t i = Mix(key) & mask;
    while (buckets[i].index >= 0)
        i = (i + 1) & mask;
    buckets[i] = {key, index};
    ++used;
}

bool CellGrid::WidenTo(int x, int z) {
    const long long x1 = denseX0 + denseWidth;  // exclusive
    const long long z1 = denseZ0 + denseDepth;
    if (denseWidth > 0 && x >= denseX0 && x < x1 && z >= denseZ0 && z < z1)
        return true;
    // Grow by half again on the side that needs it (at least 16 cells), so that a world filling up
    // cell by cell rebuilds the window a logarithmic number of times.
    long long nx0 = denseWidth > 0 ? denseX0 : x;
    long long nz0 = denseDepth > 0 ? denseZ0 : z;
    long long nx1 = denseWidth > 0 ? x1 : static_cast<long long>(x) + 1;
    long long nz1 = denseDepth > 0 ? z1 : static_cast<long long>(z) + 1;
    // A window over columns 0 to 39 asked for 45 takes a slack of 20 and then ends at 65.
    const long long slackX = std::max<long long>(16, denseWidth / 2);
    const long long slackZ = std::max<long long>(16, denseDepth / 2);
    if (x < nx0)
        nx0 = x - slackX;
    if (x >= nx1)
        nx1 = static_cast<long long>(x) + 1 + slackX;
    if (z < nz0)
        nz0 = z - slackZ;
    if (z >= nz1)
        nz1 = static_cast<long long>(z) + 1 + slackZ;
    // The first window starts as the cell itself, so neither side test above fired; the slack goes
    // below it. A first cell at x 5 gives columns -11 to 5.
    if (denseWidth == 0) {
        nx0 -= slackX;
        nz0 -= slackZ;
    }
    if ((nx1 - nx0) * (nz1 - nz0) > kDenseCells) {
        // Too wide with the slack: try the tightest window that still holds the new cell.
        nx0 = std::min<long long>(denseWidth > 0 ? denseX0 : x, x);
        nz0 = std::min<long long>(denseDepth > 0 ? denseZ0 : z, z);
        nx1 = std::max<long long>(denseWidth > 0 ? x1 : x + 1LL, x + 1LL);
        nz1 = std::max<long long>(denseDepth > 0 ? z1 : z + 1LL, z + 1LL);
        // The old window stays as it was, and the caller puts the cell in the hash.
        if ((nx1 - nx0) * (nz1 - nz0) > kDenseCells)
            return false;
    }
    if (nx0 < std::numeric_limits<int>::min() || nz0 < std::numeric_limits<int>::min())
        return false;
    denseX0 = static_cast<int>(nx0);
    denseZ0 = static_cast<int>(nz0);
    denseWidth = nx1 - nx0;
    denseDepth = nz1 - nz0;
    dense.assign(static_cast<std::size_t>(denseWidth * denseDepth), -1);
    // Every cell made so far goes where it now belongs: the window or the hash.
    buckets.assign(buckets.size(), Bucket{});
    used = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // x is the key's upper 32 bits and z the lower; going through uint32 brings negatives
        // back, 0xffffffff becoming -1.
        const int cx = static_cast<int>(static_cast<std::uint32_t>(cellKeys[i] >> 32));
        const int cz = static_cast<int>(static_cast<std::uint32_t>(cellKeys[i]));
        const long long dx = static_cast<long long>(cx) - denseX0;
        const long long dz = static_cast<long long>(cz) - denseZ0;
        if (dx >= 0 && dx < denseWidth && dz >= 0 && dz < denseDepth)
            dense[static_cast<std::size_t>(dx * denseDepth + dz)] = static_cast<int>(i);
        else
            AddHashed(cellKeys[i], static_cast<int>(i));
    }
    return true;
}

void CellGrid::Grow() {
    std::vector<Bucket> old(buckets.size() * 2);
    old.swap(buckets);
    const std::size_t mask = buckets.size() - 1;
    for (const Bucket& b : old) {
        if (b.index < 0)
            continue;
        // The wider mask changes where a key belongs, so each bucket is placed anew rather than
        // copied across.
        std::size_t i = Mix(b.key) & mask;
        while (buckets[i].index >= 0)
            i = (i + 1) & mask;
        buckets[i] = b;
    }
}

void CellGrid::PushBack(Cell& c, const Entry& e) {
    if (c.size < kInline) {
        c.first[c.size] = e;
    } else {
        if (c.spill < 0) {
            // Kept as an index because `spills` may move its lists when it grows.
            c.spill = static_cast<int>(spills.size());
            spills.emplace_back();
        }
        spills[static_cast<std::size_t>(c.spill)].push_back(e);
    }
    ++c.size;
}

void CellGrid::RemoveFrom(Cell& c, int slot) {
    for (std::uint32_t i = 0; i < c.size; ++i) {
        if (At(c, i).slot != slot)
            continue;
        // The last entry fills the gap, so the order changes. If the reduced size is still at
        // least kInline, that last entry was in the spill list and has to be popped there.
        At(c, i) = At(c, c.size - 1);
        --c.size;
        if (c.size >= kInline)
            spills[static_cast<std::size_t>(c.spill)].pop_back();
        return;
    }
}

void CellGrid::Insert(const Range& range, const Entry& entry) {
    for (int x = range.x0; x <= range.x1; ++x) {
        for (int z = range.z0; z <= range.z1; ++z) {
            // FindOrAdd may grow `cells`: the reference is taken after it.
            const int cell = FindOrAdd(x, z);
            PushBack(cells[static_cast<std::size_t>(cell)], entry);
        }
    }
}

// `range` must be the one the slot was inserted with; cells outside it would keep their entry.
void CellGrid::Remove(const Range& range, int slot) {
    for (int x = range.x0; x <= range.x1; ++x) {
        for (int z = range.z0; z <= range.z1; ++z) {
            const int cell = Find(x, z);
            if (cell >= 0)
                RemoveFrom(cells[static_cast<std::size_t>(cell)], slot);
        }
    }
}

void CellGrid::Clear() {
    for (auto& cell : cells)
        cell.size = 0;
    // Sizes alone are not enough: PushBack would append behind the old spilled entries, and
    // positions would no longer match `size`.
    for (auto& list : spills)
        list.clear();
}

}  // namespace Platform
