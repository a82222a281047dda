#include "platform/core/Object.h"

#include <cassert>
#include <vector>

namespace Platform {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
};

// Slot 0 is never handed out so that a zero Ref is always empty.
struct HandleTable {
    std::vector<Slot> slots{Slot{}};
    std::vector<std::uint32_t> freeSlots;
};

HandleTable& Table() {
    static HandleTable table;
    return table;
}

}  // namespace

Object::Object() {
    auto& table = Table();
    if (!table.freeSlots.empty()) {
        slot = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(table.slots.size());
        table.slots.push_back({});
    }
    auto& s = table.slots[slot];
    s.generation += 1;
    if (s.generation == 0)
        s.generation = 1;
    s.object = this;
    generation = s.generation;
}

Object::~Object() {
    auto& table = Table();
    auto& s = table.slots[slot];
    assert(s.object == this);
    s.object = nullptr;
    s.generation += 1;  // every Ref that saw this object now misses
    if (s.generation == 0)
        s.generation = 1;
    table.freeSlots.push_back(slot);
}

Object* Object::Resolve(std::uint32_t slot, std::uint32_t generation) {
    const auto& table = Table();
    if (slot >= table.slots.size())
        return nullptr;
    const auto& s = table.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

}  // namespace Platform
