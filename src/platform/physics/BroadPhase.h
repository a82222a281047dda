#pragma once
// The spatial index of the colliders the physics layer tests itself (trigger overlaps, the character
// mover's obstacles, the queries): it offers each search the colliders that may touch a box, on the
// layers the search cares about, and leaves the exact test to the caller. Colliders are named by their
// slot in PhysicsWorld's tables; the index keeps, by slot, their bounds and where they are listed.
//
// Each kind (solid, trigger) of each layer lists its colliders three ways: all of them; the large ones
// (bounds over kLargeCells cells, or beyond the grid's reach: floors, long walls), which every search
// of the layer looks at; and the others in a CellGrid, once in every cell their bounds cover. A search
// reads a layer's whole list instead of its cells when that is cheaper (a short layer, or more cells
// than colliders). A layer's cells are kept only while something searches them: after kGridIdleSteps
// steps without a search they are dropped, and the next search that needs them fills them again from
// the list, so bullets that nothing looks for by place cost nothing to move.
//
// Order. The candidates come in an order that follows the lists' history (a removal moves the last
// entry into the gap; a refilled grid is in list order; one that grew large while its layer kept no
// cells joins the large ones when the cells are filled again), the same for the same calls run after
// run.
// Callers that report to game code sort what they keep, or rely on that repeatability.
#include <glm/glm.hpp>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/CellGrid.h"

namespace Platform {

class BroadPhase {
public:
    /// Solid colliders and trigger volumes are listed apart: a mover searches solids only, so bullets
    /// (triggers) cost it nothing.
    enum class Kind : unsigned char { Solid = 0, Trigger = 1 };
    /// An axis-aligned box, world units.
    struct Bounds {
        glm::vec3 min{0.0f};
        glm::vec3 max{0.0f};
    };

    /// Colliders covering more cells than this are listed as large.
    static constexpr long long kLargeCells = 64;
    /// A layer with this few colliders is searched by its list: cheaper than hashing cells.
    static constexpr std::size_t kListedLayer = 16;
    /// Steps without a search after which DropIdleGrids drops a layer's cells.
    static constexpr long long kGridIdleSteps = 120;

    /// `cellSize` in world units (> 0): about the size of a character, so a small collider covers one
    /// to four cells.
    explicit BroadPhase(float cellSize);
    BroadPhase(const BroadPhase&) = delete;
    BroadPhase& operator=(const BroadPhase&) = delete;

    // ---- colliders ----
    /// Lists the unlisted `slot` (>= 0) as a collider of `kind` on `layer` (0..31) with `bounds`. `owner`
    /// names its object (unique among live objects), for callers to tell a searcher's own colliders.
    void Insert(int slot, Kind kind, int layer, std::uint32_t owner, Bounds bounds);
    /// Gives a listed slot new bounds; it changes cells (or lists) only when it covers other cells.
    [[gnu::always_inline]] void Move(int slot, const Bounds& bounds) {
        // Thousands of bullets move every step, most within their cells: that case stays inline.
        const auto index = static_cast<std::size_t>(slot);
        probes[index].box = bounds;
        Place& place = places[index];
        if (place.largeIndex < 0 && (liveGrids[Index(place.kind)] & (1u << place.layer)) == 0) {
            // Its layer keeps no cells now (nothing searches them): which cells it covers is worked
            // out when they are filled again, or when they are asked for.
            place.stale = true;
            Grow(bounds);
            return;
        }
        const CellGrid::Range range = measure.RangeOf(bounds.min, bounds.max);
        if (place.largeIndex >= 0 || range != place.cells)
            Relist(slot, range);
        Grow(bounds);
    }
    /// Takes a listed slot out of every list; Insert may list the slot again later.
    void Remove(int slot);
    /// Slots listed now.
    std::size_t Count() const { return listed; }
    /// The bounds a listed slot was last given.
    const Bounds& BoundsOf(int slot) const { return probes[static_cast<std::size_t>(slot)].box; }
    /// The `owner` a listed slot was given.
    std::uint32_t OwnerOf(int slot) const { return probes[static_cast<std::size_t>(slot)].owner; }
    /// The cells a listed slot covers; empty for a large one (a search of an empty range reads the
    /// whole lists, which is where a large searcher meets everything it may touch).
    CellGrid::Range CellsOf(int slot) const {
        const Place& place = places[static_cast<std::size_t>(slot)];
        if (!place.stale)
            return place.cells;
        const CellGrid::Range range = RangeOf(BoundsOf(slot).min, BoundsOf(slot).max);
        return Large(range) ? CellGrid::Range{} : range;
    }
    /// A box holding every listed collider whose bounds are finite: past it there is nothing to meet.
    /// Meaningless while nothing is listed. Thousands of colliders move in a step and most steps ask
    /// for it seldom or never, so it is not kept up by every move: the first ask in a step after a
    /// change measures it by a pass over the lists, and from then on to the end of the step each
    /// Insert and Move grows it (a step that asks once asks again).
    const Bounds& Reach() const {
        if (reachStale)
            MeasureReach();
        return reach;
    }

    // ---- layers ----
    /// The layers (bit per layer) with at least one collider of `kind`.
    std::uint32_t UsedLayers(Kind kind) const { return usedLayers[Index(kind)]; }
    /// The used layers of `kind` short enough (kListedLayer or fewer) to be searched by their list.
    std::uint32_t ShortLayers(Kind kind) const;

    // ---- searches ----
    /// The cells of a box; empty when it is not finite or lies beyond the grid's reach.
    CellGrid::Range RangeOf(const glm::vec3& min, const glm::vec3& max) const {
        return measure.RangeOf(min, max);
    }
    /// The cell holding a point (x, z).
    void CellOf(const glm::vec3& p, int& x, int& z) const { measure.CellOf(p, x, z); }
    /// World units, as given.
    float CellSize() const { return measure.CellSize(); }

    /// Starts a search: from here on each collider is offered to it at most once (see Search's
    /// `again`). Returns the search's stamp.
    std::uint32_t NextScan() {
        if (++scan == 0) {
            for (Probe& p : probes)
                p.stamp = 0;
            scan = 1;
        }
        return scan;
    }

    /// Calls f(int slot) for the colliders of `kind` on the layers of `layerMask` whose cells meet
    /// `range`, or for all of a layer's when that is cheaper or the range is empty; a layer's large
    /// colliders always. Within one search (NextScan) each is offered once per layer asked, and
    /// once at all when `again` says the search asks the same layers more than once (a cast walking
    /// cells). Layers come in ascending order. `f` must not change the index.
    template <typename F>
    [[gnu::always_inline]] void Search(Kind kind, std::uint32_t layerMask, const CellGrid::Range& range,
                                       F&& f, bool again = false) {
        const int k = Index(kind);
        for (std::uint32_t m = layerMask & usedLayers[k]; m != 0; m &= m - 1)
            SearchLayer(*layers[k][std::countr_zero(m)], range, f, again);
    }

    /// The colliders of `kind` on the layers of `layerMask` whose bounds touch the box, each once, none
    /// whose owner is `skipOwner`, in the order Search would offer them: written into `out` from the
    /// start (its size is room, not a count; it grows as needed). Returns how many. Starts a search.
    std::size_t Gather(Kind kind, std::uint32_t layerMask, const Bounds& box, std::uint32_t skipOwner,
                       std::vector<int>& out);

    // ---- the step ----
    /// Searches from now on count as made in physics step `step` (the idle age of a layer's cells).
    void SetStep(long long step) {
        now = step;
        growReach = false;
    }
    /// Drops the cells of every layer not searched for more than kGridIdleSteps steps.
    void DropIdleGrids();

private:
    // What a search reads of every collider it is offered, by slot: the bounds, whether this search
    // met it already and whose it is. One record per candidate, two to a cache line, because a crowded
    // search offers many candidates that it then turns down, and each separate array would be one
    // more miss.
    struct alignas(32) Probe {
        Bounds box;
        std::uint32_t stamp = 0;  // the last search that met the slot
        std::uint32_t owner = 0;
    };
    // Where a slot is listed, read only when it is placed, moved or taken out.
    struct Place {
        CellGrid::Range cells;  // cells its bounds cover (empty for large ones)
        int layerIndex = -1;    // in its layer's `slots`; -1 while not listed
        int largeIndex = -1;    // in its layer's `large`; -1 unless large
        Kind kind = Kind::Solid;
        unsigned char layer = 0;
        // Moved while its layer kept no cells: `cells` is out of date, and it may have grown large
        // (never for one listed as large, which moves as usual). Put right when the cells are filled.
        bool stale = false;
    };
    // The colliders of one kind on one layer: all, the large ones, and (while searched) the others by
    // cell.
    struct Layer {
        Layer(float cellSize, Kind k, int n) : grid(cellSize), kind(k), number(n) {}
        std::vector<int> slots;
        std::vector<int> large;
        CellGrid grid;
        bool gridLive = false;  // its bit in `liveGrids` says the same
        long long lastSearch = 0;
        Kind kind;
        int number;
    };

    static int Index(Kind kind) { return static_cast<int>(kind); }
    // A range of more cells than a collider is listed in, or none (beyond the grid's reach).
    static bool Large(const CellGrid::Range& range) {
        const long long count = range.Count();
        return count == 0 || count > kLargeCells;
    }
    Layer& LayerOf(Kind kind, int layer);
    // Lists and unlists by the slot's Place and bounds; Insert, Move and Remove keep the count and reach.
    void List(int slot);
    void Unlist(int slot);
    // Move's rest: the slot covers other cells than `cells` says, or is large.
    void Relist(int slot, const CellGrid::Range& range);
    void MeasureReach() const;
    // After a measure in this step: grown by each change. Before: marked stale.
    void Grow(const Bounds& b) {
        if (!growReach) {
            reachStale = true;
            return;
        }
        // Non-finite bounds would poison the reach; such a collider is listed as large anyway.
        if (!std::isfinite(b.min.x + b.min.y + b.min.z + b.max.x + b.max.y + b.max.z))
            return;
        if (listed == 1)
            reach = b;
        reach.min = glm::min(reach.min, b.min);
        reach.max = glm::max(reach.max, b.max);
    }

    // True the first time a slot is met in the current search.
    bool FirstMeeting(int slot) {
        std::uint32_t& s = probes[static_cast<std::size_t>(slot)].stamp;
        if (s == scan)
            return false;
        s = scan;
        return true;
    }
    // Whether a search of `range` reads the layer's whole list rather than its cells: a short layer,
    // an empty range, or more cells than colliders.
    static bool SearchesList(const Layer& l, const CellGrid::Range& range) {
        const long long cells = range.Count();
        return l.slots.size() <= kListedLayer || cells == 0 || cells > static_cast<long long>(l.slots.size());
    }
    // The layer's cells, filled on the first search after they were dropped.
    CellGrid& GridOf(Layer& l) {
        l.lastSearch = now;
        if (!l.gridLive)
            Fill(l);
        return l.grid;
    }
    void Fill(Layer& l);

    // Inlined with `f` into every search: the trigger pass runs it for each trigger and layer.
    template <typename F>
    [[gnu::always_inline]] void SearchLayer(Layer& l, const CellGrid::Range& range, F& f, bool again) {
        const bool whole = SearchesList(l, range);
        if (!whole) {
            GridOf(l).Visit(range, [&](const CellGrid::Entry& e) {
                if (FirstMeeting(e.slot))
                    f(e.slot);
            });
        }
        // A collider listed whole is in no cell, so it cannot come twice in one ask of the layer and
        // needs no mark, unless the search asks the layer again.
        const std::vector<int>& list = whole ? l.slots : l.large;
        if (again) {
            for (int slot : list)
                if (FirstMeeting(slot))
                    f(slot);
        } else {
            for (int slot : list)
                f(slot);
        }
    }

    std::vector<Probe> probes;             // by slot
    std::vector<Place> places;             // by slot
    std::unique_ptr<Layer> layers[2][32];  // by kind, then layer number; made when first listed on
    std::uint32_t usedLayers[2] = {0, 0};  // by kind: layers with at least one collider
    std::uint32_t liveGrids[2] = {0, 0};   // by kind: layers whose cells are kept
    CellGrid measure;                      // empty: the cell arithmetic every layer's grid shares
    std::size_t listed = 0;
    std::uint32_t scan = 0;
    long long now = 0;
    mutable Bounds reach;
    mutable bool reachStale = false;
    mutable bool growReach = false;
};

}  // namespace Platform
