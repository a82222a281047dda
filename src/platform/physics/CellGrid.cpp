#include "platform/physics/CellGrid.h"

#include <cmath>

namespace Platform {
namespace {

// Cells farther than this from the origin are not hashed (such a collider is listed as large).
constexpr float kReach = 1.0e6f;

std::size_t Mix(std::uint64_t key) {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdull;
    key ^= key >> 33;
    return static_cast<std::size_t>(key);
}

}  // namespace

CellGrid::CellGrid(float size) : cellSize(size > 0 ? size : 1.0f), inverse(1.0f / cellSize) {
    keys.assign(1024, 0);
    indices.assign(1024, -1);
}

CellGrid::Range CellGrid::RangeOf(const glm::vec3& min, const glm::vec3& max) const {
    if (!(min.x >= -kReach && max.x <= kReach && min.z >= -kReach && max.z <= kReach && min.x <= max.x &&
          min.z <= max.z))
        return {};
    return {static_cast<int>(std::floor(min.x * inverse)), static_cast<int>(std::floor(min.z * inverse)),
            static_cast<int>(std::floor(max.x * inverse)), static_cast<int>(std::floor(max.z * inverse))};
}

void CellGrid::CellOf(const glm::vec3& p, int& x, int& z) const {
    x = static_cast<int>(std::floor(std::fmax(-kReach, std::fmin(kReach, p.x)) * inverse));
    z = static_cast<int>(std::floor(std::fmax(-kReach, std::fmin(kReach, p.z)) * inverse));
}

int CellGrid::Find(std::uint64_t key) const {
    const std::size_t mask = keys.size() - 1;
    for (std::size_t i = Mix(key) & mask;; i = (i + 1) & mask) {
        if (indices[i] < 0)
            return -1;
        if (keys[i] == key)
            return indices[i];
    }
}

int CellGrid::FindOrAdd(std::uint64_t key) {
    if ((used + 1) * 2 > keys.size())
        Grow();
    const std::size_t mask = keys.size() - 1;
    for (std::size_t i = Mix(key) & mask;; i = (i + 1) & mask) {
        if (indices[i] < 0) {
            keys[i] = key;
            indices[i] = static_cast<int>(cells.size());
            cells.emplace_back();
            ++used;
            return indices[i];
        }
        if (keys[i] == key)
            return indices[i];
    }
}

void CellGrid::Grow() {
    std::vector<std::uint64_t> oldKeys(keys.size() * 2, 0);
    std::vector<int> oldIndices(indices.size() * 2, -1);
    oldKeys.swap(keys);
    oldIndices.swap(indices);
    const std::size_t mask = keys.size() - 1;
    for (std::size_t j = 0; j < oldKeys.size(); ++j) {
        if (oldIndices[j] < 0)
            continue;
        std::size_t i = Mix(oldKeys[j]) & mask;
        while (indices[i] >= 0)
            i = (i + 1) & mask;
        keys[i] = oldKeys[j];
        indices[i] = oldIndices[j];
    }
}

void CellGrid::Cell::PushBack(const Entry& e) {
    if (size < kInline)
        first[size] = e;
    else
        spill.push_back(e);
    ++size;
}

void CellGrid::Cell::Remove(int slot) {
    for (std::uint32_t i = 0; i < size; ++i) {
        if (At(i).slot != slot)
            continue;
        At(i) = At(size - 1);
        --size;
        if (size >= kInline)
            spill.pop_back();
        return;
    }
}

void CellGrid::Insert(const Range& range, const Entry& entry) {
    for (int x = range.x0; x <= range.x1; ++x)
        for (int z = range.z0; z <= range.z1; ++z)
            cells[static_cast<std::size_t>(FindOrAdd(Key(x, z)))].PushBack(entry);
}

void CellGrid::Remove(const Range& range, int slot) {
    for (int x = range.x0; x <= range.x1; ++x) {
        for (int z = range.z0; z <= range.z1; ++z) {
            const int cell = Find(Key(x, z));
            if (cell >= 0)
                cells[static_cast<std::size_t>(cell)].Remove(slot);
        }
    }
}

void CellGrid::Clear() {
    for (auto& cell : cells)
        cell.Clear();
}

}  // namespace Platform
