#include "platform/core/Object.h"

#include <atomic>
#include <cassert>
#include <cstdint>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define GUNARENA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GUNARENA_ASAN 1
#endif
#endif

#if defined(GUNARENA_ASAN)
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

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

// The object pool: one free list per size class (16-byte steps up to kLargest), refilled from 2 MB
// chunks that are never given back. Blocks are reused last-freed-first.
//
// Under AddressSanitizer the pool stays on, and keeps every byte that no live object owns poisoned: a
// fresh chunk, a freed block, and the tail of a block past the size its object asked for. A read or
// write there is reported as a use-after-poison. The chunks are registered with LeakSanitizer as roots,
// so that what live pooled objects point to is not taken for a leak.
#if defined(GUNARENA_ASAN)
void Poison(void* memory, std::size_t bytes) {
    ASAN_POISON_MEMORY_REGION(memory, bytes);
}
void Unpoison(void* memory, std::size_t bytes) {
    ASAN_UNPOISON_MEMORY_REGION(memory, bytes);
}
#else
void Poison(void*, std::size_t) {}
void Unpoison(void*, std::size_t) {}
#endif

constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kChunk = std::size_t{2} << 20;

struct FreeBlock {
    FreeBlock* next;
};

class ObjectPool {
public:
    void* Take(std::size_t size) {
        const std::size_t cls = (size + kGrain - 1) / kGrain;
        Lock lock(busy);
        if (FreeBlock* b = free[cls]) {
            Unpoison(b, size);
            free[cls] = b->next;
            return b;
        }
        const std::size_t bytes = cls * kGrain;
        if (static_cast<std::size_t>(end - bump) < bytes) {
            bump = static_cast<char*>(NewChunk());
            end = bump + kChunk;
        }
        void* block = bump;
        bump += bytes;
        Unpoison(block, size);
        return block;
    }
    void Give(void* memory, std::size_t size) {
        const std::size_t cls = (size + kGrain - 1) / kGrain;
        Lock lock(busy);
        auto* b = static_cast<FreeBlock*>(memory);
        b->next = free[cls];
        free[cls] = b;
        Poison(b, cls * kGrain);
    }

private:
    // Objects are made on the game's thread; the lock only keeps a stray one elsewhere safe.
    struct Lock {
        explicit Lock(std::atomic_flag& flag) : flag(flag) {
            while (flag.test_and_set(std::memory_order_acquire)) {
            }
        }
        ~Lock() { flag.clear(std::memory_order_release); }
        std::atomic_flag& flag;
    };

    static void* NewChunk() {
#if defined(__linux__)
        // Aligned to its size, so that the kernel can back it with one huge page.
        void* raw = mmap(nullptr, 2 * kChunk, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED)
            throw std::bad_alloc();
        const auto start = reinterpret_cast<std::uintptr_t>(raw);
        const std::uintptr_t aligned = (start + kChunk - 1) & ~(static_cast<std::uintptr_t>(kChunk) - 1);
        if (aligned > start)
            munmap(raw, aligned - start);
        if (aligned + kChunk < start + 2 * kChunk)
            munmap(reinterpret_cast<void*>(aligned + kChunk), start + 2 * kChunk - (aligned + kChunk));
        void* chunk = reinterpret_cast<void*>(aligned);
        madvise(chunk, kChunk, MADV_HUGEPAGE);
#else
        void* chunk = ::operator new(kChunk);
#endif
#if defined(GUNARENA_ASAN)
        __lsan_register_root_region(chunk, kChunk);
#endif
        Poison(chunk, kChunk);
        return chunk;
    }

    FreeBlock* free[kLargest / kGrain + 1] = {};
    char* bump = nullptr;
    char* end = nullptr;
    std::atomic_flag busy = ATOMIC_FLAG_INIT;
};

// Never destroyed: objects owned by statics may be deleted after this file's statics are gone.
ObjectPool& Pool() {
    static ObjectPool* pool = new ObjectPool;
    return *pool;
}

}  // namespace

void* Object::operator new(std::size_t size) {
    if (size > kLargest)
        return ::operator new(size);
    return Pool().Take(size);
}

void Object::operator delete(void* memory, std::size_t size) noexcept {
    if (memory == nullptr)
        return;
    if (size > kLargest) {
        ::operator delete(memory, size);
        return;
    }
    Pool().Give(memory, size);
}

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
