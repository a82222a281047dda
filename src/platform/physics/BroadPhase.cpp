/*
 * Finds the colliders whose boxes may touch a given box, from per-layer lists and cell grids that
 * are filled only when a search needs them. Each slot's Place records where it stands in those
 * lists, so it can be taken out without a scan, and every change to a list has to keep that record
 * right. A grid lives from Fill to DropIdleGrids; meanwhile `gridLive` and its bit in `liveGrids`
 * must agree, since Move decides by the bit and the code here by the flag. The reach is kept apart
 * from all this and measured on demand.
 */
#include "platform/physics/BroadPhase.h"

#include <algorithm>
#include <cmath>

namespace Platform {

BroadPhase::BroadPhase(float cellSize) : measure(cellSize) {}

// List comes through here before it sets a layer's bit in `usedLayers`, and layers are not freed
// when they empty. That is why the searches dereference the layer of any set bit without a null
// check.
BroadPhase::Layer& BroadPhase::LayerOf(Kind kind, int layer) {
    auto& l = layers[Index(kind)][layer];
    if (!l)
        l = std::make_unique<Layer>(measure.CellSize(), kind, layer);
    return *l;
}

// `bounds` comes by value because the resize would leave a reference obtained from BoundsOf
// dangling. The box, kind and layer must be stored before List, which reads them, and `listed`
// raised before Grow, which starts the reach afresh when the count is 1.
void BroadPhase::Insert(int slot, Kind kind, int layer, std::uint32_t owner, Bounds bounds) {
    const auto index = static_cast<std::size_t>(slot);
    if (index >= probes.size()) {
        probes.resize(index + 1);
        places.resize(index + 1);
    }
    Probe& probe = probes[index];
    probe.box = bounds;
    probe.owner = owner;
    Place& place = places[index];
    place.kind = kind;
    place.layer = static_cast<unsigned char>(layer);
    List(slot);
    ++listed;
    Grow(bounds);
}

void BroadPhase::MeasureReach() const {
    bool first = true;
    for (const auto& kind : layers) {
        for (const auto& l : kind) {
            if (!l)
                continue;
            for (int slot : l->slots) {
                // One infinite or NaN coordinate makes the whole sum non-finite (opposite
                // infinities add up to NaN), so a single test covers all six.
                const Bounds& b = BoundsOf(slot);
                // Non-finite bounds would poison the reach; such a collider is listed as large anyway.
                if (!std::isfinite(b.min.x + b.min.y + b.min.z + b.max.x + b.max.y + b.max.z))
                    continue;
                if (first) {
                    reach = b;
                    first = false;
                }
                reach.min = glm::min(reach.min, b.min);
                reach.max = glm::max(reach.max, b.max);
            }
        }
    }
    // From here Grow widens the reach instead of marking it stale, until SetStep clears
    // `growReach`.
    reachStale = false;
    growReach = true;
}

// Move has already stored the new box, which List reads, while `place.cells` still holds the old
// range, which taking the slot out of the grid needs. A slot that was large and stays large needs
// no work, as the large list does not depend on cells.
void BroadPhase::Relist(int slot, const CellGrid::Range& range) {
    Place& place = places[static_cast<std::size_t>(slot)];
    const long long count = range.Count();
    const bool large = count == 0 || count > kLargeCells;
    const bool wasLarge = place.largeIndex >= 0;
    if (!wasLarge && !large) {
        Layer& l = LayerOf(place.kind, place.layer);
        if (l.gridLive) {
            l.grid.Remove(place.cells, slot);
            l.grid.Insert(range, {slot});
        }
        place.cells = range;
    } else if (wasLarge != large) {
        Unlist(slot);
        List(slot);
    }
}

// The reach is left as it is: perhaps larger than needed, but still holding every remaining finite
// collider.
void BroadPhase::Remove(int slot) {
    Unlist(slot);
    --listed;
}

void BroadPhase::List(int slot) {
    Place& place = places[static_cast<std::size_t>(slot)];
    Layer& l = LayerOf(place.kind, place.layer);
    place.layerIndex = static_cast<int>(l.slots.size());
    l.slots.push_back(slot);
    usedLayers[Index(place.kind)] |= 1u << place.layer;
    const Bounds& box = BoundsOf(slot);
    const CellGrid::Range range = l.grid.RangeOf(box.min, box.max);
    const long long count = range.Count();
    // A box over 8 by 8 cells (64) still goes into the grid, one over 9 by 8 (72) does not. An
    // empty range has to count as large, or a search by cells would never meet the slot.
    if (count == 0 || count > kLargeCells) {
        place.largeIndex = static_cast<int>(l.large.size());
        l.large.push_back(slot);
        place.cells = {};
    } else {
        place.largeIndex = -1;
        place.cells = range;
        if (l.gridLive)
            l.grid.Insert(range, {slot});
    }
}

void BroadPhase::Unlist(int slot) {
    Place& place = places[static_cast<std::size_t>(slot)];
    Layer& l = LayerOf(place.kind, place.layer);
    // Swap-removes from a list whose members remember their index in `field`.
    const auto drop = [&](std::vector<int>& list, int index, int Place::*field) {
        // Dropping index 0 of {5, 8, 2} leaves {2, 8} and tells slot 2 that it now stands at 0.
        // When the slot is itself the last entry this writes to its own Place, so the resets to -1
        // below must come after both drops.
        const int last = list.back();
        list[static_cast<std::size_t>(index)] = last;
        places[static_cast<std::size_t>(last)].*field = index;
        list.pop_back();
    };
    if (place.largeIndex >= 0)
        drop(l.large, place.largeIndex, &Place::largeIndex);
    else if (l.gridLive)
        l.grid.Remove(place.cells, slot);
    drop(l.slots, place.layerIndex, &Place::layerIndex);
    if (l.slots.empty())
        usedLayers[Index(place.kind)] &= ~(1u << place.layer);
    place.largeIndex = -1;
    place.layerIndex = -1;
    place.cells = {};
    place.stale = false;
}

std::uint32_t BroadPhase::ShortLayers(Kind kind) const {
    std::uint32_t mask = 0;
    for (std::uint32_t m = usedLayers[Index(kind)]; m != 0; m &= m - 1) {
        const int layer = std::countr_zero(m);
        if (layers[Index(kind)][layer]->slots.size() <= kListedLayer)
            mask |= 1u << layer;
    }
    return mask;
}

// The grid must be empty on entry, or slots would be entered twice. A stale slot is never in
// `large` yet, so one that has outgrown the cells can be appended there without a check.
void BroadPhase::Fill(Layer& l) {
    for (int slot : l.slots) {
        Place& place = places[static_cast<std::size_t>(slot)];
        if (place.stale) {
            place.stale = false;
            const Bounds& box = BoundsOf(slot);
            place.cells = l.grid.RangeOf(box.min, box.max);
            if (Large(place.cells)) {
                place.cells = {};
                place.largeIndex = static_cast<int>(l.large.size());
                l.large.push_back(slot);
            }
        }
        if (place.largeIndex < 0)
            l.grid.Insert(place.cells, {slot});
    }
    l.gridLive = true;
    liveGrids[Index(l.kind)] |= 1u << l.number;
}

std::size_t BroadPhase::Gather(Kind kind, std::uint32_t layerMask, const Bounds& box, std::uint32_t skipOwner,
                               std::vector<int>& out) {
    const CellGrid::Range range = RangeOf(box.min, box.max);
    // Every candidate first, as Search would offer them (cells' entries repeat).
    std::size_t count = 0;
    const auto append = [&](const std::vector<int>& slots) {
        // `out` is sized beyond what is needed so that later layers seldom resize it; `count`, not
        // its size, marks the end.
        if (out.size() < count + slots.size())
            out.resize(2 * (count + slots.size()));
        std::copy(slots.begin(), slots.end(), out.begin() + static_cast<std::ptrdiff_t>(count));
        count += slots.size();
    };
    const int k = Index(kind);
    for (std::uint32_t m = layerMask & usedLayers[k]; m != 0; m &= m - 1) {
        Layer& l = *layers[k][std::countr_zero(m)];
        if (SearchesList(l, range)) {
            append(l.slots);
        } else {
            // GridOf has to run before `l.large` is read, because filling the cells may add slots
            // to that list.
            count = GridOf(l).Collect(range, out, count);
            append(l.large);
        }
    }
    // Then the first meeting of each whose owner is not skipped and whose bounds touch the box. In a
    // crowd which candidates pass is anybody's guess, so the tests are folded into one value instead of
    // branches the processor would guess wrong half the time.
    const glm::vec3 min = box.min;
    const glm::vec3 max = box.max;
    const std::uint32_t stamp = NextScan();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int slot = out[i];
        Probe& probe = probes[static_cast<std::size_t>(slot)];
        const Bounds& b = probe.box;
        const bool first = probe.stamp != stamp;
        probe.stamp = stamp;
        // Boxes that share only a face count as touching. A NaN bound makes each of its
        // comparisons false, so the collider passes and is left to the caller's exact test.
        const bool touches = !(b.min.x > max.x) & !(min.x > b.max.x) & !(b.min.y > max.y) &
                             !(min.y > b.max.y) & !(b.min.z > max.z) & !(min.z > b.max.z);
        // Written every time, but kept only when `kept` advances; `kept` never passes `i`, so no
        // unread candidate is lost. With {4, 7, 4} where 7 misses the box, 7 lands at index 1, the
        // repeated 4 overwrites it, and the result is 1.
        out[kept] = slot;
        kept += static_cast<std::size_t>(first & touches & (probe.owner != skipOwner));
    }
    return kept;
}

void BroadPhase::DropIdleGrids() {
    for (auto& kind : layers) {
        for (auto& l : kind) {
            // A grid last searched at step 100 survives step 220 and goes at 221. Searches that
            // read the whole list do not renew `lastSearch`, so a layer searched only that way
            // loses its cells too.
            if (l && l->gridLive && now - l->lastSearch > kGridIdleSteps) {
                l->grid.Clear();
                l->gridLive = false;
                liveGrids[Index(l->kind)] &= ~(1u << l->number);
            }
        }
    }
}

}  // namespace Platform
