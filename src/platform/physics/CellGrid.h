#pragma once
// A spatial hash over the ground plane (x, z) of the colliders the physics layer tests itself: trigger
// overlaps, the character mover's obstacles and the queries. BroadPhase keeps one per layer, so a
// search only meets colliders on layers it cares about. Each collider is listed in every cell its
// bounds cover. Heights are not hashed: the game's worlds are flat arenas.
//
// Cell lookup. Every search looks up each cell it covers, thousands of times a step, so the cells
// near where colliders have been are indexed by a dense window (one array read per cell); the window
// grows to take in new cells up to kDenseCells, and cells beyond it fall back to the hash.
#include <glm/glm.hpp>

#include <cstdint>
#include <cstring>
#include <vector>

namespace Platform {

class CellGrid {
public:
    /// Cells covered by a bounding box, inclusive.
    struct Range {
        int x0 = 0;
        int z0 = 0;
        int x1 = -1;
        int z1 = -1;
        bool operator==(const Range&) const = default;
        /// Number of cells, 0 for an empty range.
        long long Count() const {
            return x1 < x0 || z1 < z0 ? 0 : static_cast<long long>(x1 - x0 + 1) * (z1 - z0 + 1);
        }
    };
    struct Entry {
        int slot;
    };

    /// `cellSize` in world units (> 0).
    explicit CellGrid(float cellSize);

    float CellSize() const { return cellSize; }
    /// The cells of a box; empty when the box is not finite or lies beyond the grid's reach. Inline:
    /// every move of every collider asks it.
    Range RangeOf(const glm::vec3& min, const glm::vec3& max) const {
        if (!(min.x >= -kReach && max.x <= kReach && min.z >= -kReach && max.z <= kReach && min.x <= max.x &&
              min.z <= max.z))
            return {};
        // Within the reach a cell number fits an int, and the truncated value is one too high exactly
        // when it was rounded up (a negative fraction): cheaper than floor, which is a call without
        // SSE4.1.
        auto cell = [&](float v) {
            const float scaled = v * inverse;
            const int truncated = static_cast<int>(scaled);
            return truncated - (scaled < static_cast<float>(truncated) ? 1 : 0);
        };
        return {cell(min.x), cell(min.z), cell(max.x), cell(max.z)};
    }
    /// The cell holding a point (x, z).
    void CellOf(const glm::vec3& p, int& x, int& z) const;
    void Insert(const Range& range, const Entry& entry);
    void Remove(const Range& range, int slot);
    /// Empties every cell (keeping the memory for the next fill).
    void Clear();

    /// Writes the slot of each entry of each cell of the range (an entry once per cell), in the order
    /// Visit gives them, into `out` from index `count` on, growing it as needed (its size is room,
    /// not a count); returns the new count.
    std::size_t Collect(const Range& range, std::vector<int>& out, std::size_t count) const {
        ForEachCell(range, [&](const Cell& c) {
            // All the inline entries are copied, used or not, and the count then moved on by those in
            // use: a copy of fixed length, not a loop that ends at a different count each time.
            if (out.size() < count + kInline)
                out.resize(2 * (count + kInline));
            static_assert(sizeof(Entry) == sizeof(int), "an entry is its slot");
            std::memcpy(out.data() + count, c.first, sizeof(c.first));
            count += c.size < kInline ? c.size : kInline;
            if (c.size > kInline) {
                for (const Entry& e : spills[static_cast<std::size_t>(c.spill)]) {
                    if (out.size() <= count)
                        out.resize(2 * count + 1);
                    out[count++] = e.slot;
                }
            }
        });
        return count;
    }

    /// Calls f(const Entry&) for each entry of each cell of the range (an entry once per cell).
    template <typename F>
    void Visit(const Range& range, F&& f) const {
        ForEachCell(range, [&](const Cell& c) {
            const std::uint32_t inlineCount = c.size < kInline ? c.size : kInline;
            for (std::uint32_t i = 0; i < inlineCount; ++i)
                f(c.first[i]);
            if (c.size > kInline)
                for (const Entry& e : spills[static_cast<std::size_t>(c.spill)])
                    f(e);
        });
    }

private:
    // A cell's entries as one list: the first fourteen inline, so that a search of a cell reads the
    // cell record (one cache line) and nothing else, even in a crowd (a character spans up to four
    // cells, and a packed crowd puts four or five in each); the rest in a list of `spills`, named by
    // `spill` (-1 for none yet; a cell keeps its list once it has one). Removal moves the last entry
    // into the gap, as a plain list would.
    static constexpr std::uint32_t kInline = 14;
    // Cells farther than this from the origin are not hashed (such a collider is listed as large).
    static constexpr float kReach = 1.0e6f;
    struct alignas(64) Cell {
        std::uint32_t size = 0;
        int spill = -1;
        Entry first[kInline] = {};  // beyond `size`, stale or zero: copied whole by Collect, never used
    };
    static_assert(sizeof(Cell) == 64, "a cell record is one cache line");
    // Calls f(const Cell&) for each cell of the range that has a record, x outer, z inner.
    template <typename F>
    void ForEachCell(const Range& range, F&& f) const {
        for (int x = range.x0; x <= range.x1; ++x) {
            for (int z = range.z0; z <= range.z1; ++z) {
                const int cell = Find(x, z);
                if (cell >= 0)
                    f(cells[static_cast<std::size_t>(cell)]);
            }
        }
    }
    Entry& At(Cell& c, std::uint32_t i) {
        return i < kInline ? c.first[i] : spills[static_cast<std::size_t>(c.spill)][i - kInline];
    }
    void PushBack(Cell& c, const Entry& e);
    void RemoveFrom(Cell& c, int slot);

    static std::uint64_t Key(int x, int z) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
               static_cast<std::uint32_t>(z);
    }
    /// The index in `cells` of cell (x, z), or -1 when it has none.
    int Find(int x, int z) const {
        const long long dx = static_cast<long long>(x) - denseX0;
        const long long dz = static_cast<long long>(z) - denseZ0;
        if (dx >= 0 && dx < denseWidth && dz >= 0 && dz < denseDepth)
            return dense[static_cast<std::size_t>(dx * denseDepth + dz)];
        return used == 0 ? -1 : FindHashed(Key(x, z));
    }
    int FindOrAdd(int x, int z);
    int FindHashed(std::uint64_t key) const;
    void AddHashed(std::uint64_t key, int index);
    void Grow();
    // Widens the dense window to take in (x, z) if that keeps it within kDenseCells; false if not.
    bool WidenTo(int x, int z);

    // 256K cells (1 MB of index): a 512 x 512 unit arena at the default cell size.
    static constexpr long long kDenseCells = 1 << 18;

    // Key and index side by side: a lookup reads one line, not one line of each of two arrays.
    struct Bucket {
        std::uint64_t key = 0;
        int index = -1;  // into `cells`; -1 marks a free bucket
    };

    float cellSize;
    float inverse;
    // Open addressing from cell key to an index of `cells`, for the cells outside the dense window.
    std::vector<Bucket> buckets;
    std::size_t used = 0;
    // The dense window: cells x in [denseX0, denseX0 + denseWidth), z likewise; -1 for no cell yet.
    std::vector<int> dense;
    int denseX0 = 0;
    int denseZ0 = 0;
    long long denseWidth = 0;
    long long denseDepth = 0;
    std::vector<Cell> cells;
    std::vector<std::uint64_t> cellKeys;     // by index of `cells`: where each cell is
    std::vector<std::vector<Entry>> spills;  // the entries of crowded cells beyond the inline ones
};

}  // namespace Platform
