#pragma once
// Base of everything the engine can destroy: scene objects, components, data assets.
// Every live Object owns one slot of a process-wide handle table. A `Ref<T>` names the slot and the
// generation it saw; once the object is deleted the slot's generation moves on and every Ref to it
// reads as missing. This is how game code holds on to things that may be gone (a target enemy, a
// bullet's shooter) without dangling pointers.
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <type_traits>

namespace Platform {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Slot in the handle table; stable for the object's whole life.
    std::uint32_t HandleSlot() const { return slot; }
    /// Generation of the slot while this object holds it (never 0).
    std::uint32_t HandleGeneration() const { return generation; }
    /// A process-unique id, handy in logs and as a map key.
    std::uint64_t InstanceId() const { return (std::uint64_t(generation) << 32) | slot; }

    /// Resolves a slot/generation pair to the live object, or nullptr when it is gone.
    static Object* Resolve(std::uint32_t slot, std::uint32_t generation);

    // Objects come from a pool of their own, by size: a game makes and drops thousands of them (bullets,
    // coins, effects), and kept together, apart from the rest of the heap, the per-frame passes over
    // them touch fewer pages. Over-aligned kinds use the global heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t alignment) {
        return ::operator new(size, alignment);
    }
    static void operator delete(void* memory, std::size_t size, std::align_val_t alignment) noexcept {
        ::operator delete(memory, size, alignment);
    }

private:
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
};

/// A weak reference: reads as missing (nullptr) once the object it named has been deleted.
/// Copyable, trivially cheap; comparing two Refs compares identity.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {  // NOLINT: implicit on purpose, a Ref is made wherever a pointer is handed over
        if (object != nullptr) {
            const Object* base = object;
            slot = base->HandleSlot();
            generation = base->HandleGeneration();
        }
    }
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The object, or nullptr when it was deleted (or the Ref is empty).
    T* Get() const {
        if (generation == 0)
            return nullptr;
        return static_cast<T*>(Object::Resolve(slot, generation));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    /// True when this Ref was set at some point, even if its object is gone.
    bool WasSet() const { return generation != 0; }
    void Reset() { slot = generation = 0; }

    friend bool operator==(const Ref& a, const Ref& b) {
        return a.slot == b.slot && a.generation == b.generation;
    }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
};

}  // namespace Platform
