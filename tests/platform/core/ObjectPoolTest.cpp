// Objects come from a pool by size: blocks must never overlap while alive, keep the alignment the
// type needs, and be handed out again once freed. Under AddressSanitizer a freed block, and the tail of
// a block its object does not use, are poisoned, so that touching them is reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Object.h"

#if defined(__SANITIZE_ADDRESS__)
#define GUNARENA_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GUNARENA_TEST_ASAN 1
#endif
#endif

namespace {

template <std::size_t N>
struct Sized : Platform::Object {
    explicit Sized(std::uint32_t mark) { std::fill(std::begin(bytes), std::end(bytes), mark & 0xffu); }
    bool Intact(std::uint32_t mark) const {
        return std::all_of(std::begin(bytes), std::end(bytes),
                           [&](unsigned char b) { return b == (mark & 0xffu); });
    }
    unsigned char bytes[N];
};

struct alignas(64) Aligned : Platform::Object {
    char line[64];
};

TEST(ObjectPool, LiveObjectsOfMixedSizesKeepTheirBytesWhileOthersComeAndGo) {
    struct Live {
        std::unique_ptr<Platform::Object> object;
        std::uint32_t mark;
        int kind;
    };
    auto make = [](int kind, std::uint32_t mark) -> std::unique_ptr<Platform::Object> {
        switch (kind) {
            case 0:
                return std::make_unique<Sized<8>>(mark);
            case 1:
                return std::make_unique<Sized<200>>(mark);
            case 2:
                return std::make_unique<Sized<1000>>(mark);  // the largest pooled class
            default:
                return std::make_unique<Sized<3000>>(mark);  // beyond it: the global heap
        }
    };
    auto intact = [](const Live& l) {
        switch (l.kind) {
            case 0:
                return static_cast<const Sized<8>&>(*l.object).Intact(l.mark);
            case 1:
                return static_cast<const Sized<200>&>(*l.object).Intact(l.mark);
            case 2:
                return static_cast<const Sized<1000>&>(*l.object).Intact(l.mark);
            default:
                return static_cast<const Sized<3000>&>(*l.object).Intact(l.mark);
        }
    };
    std::vector<Live> live;
    std::uint32_t mark = 1;
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 3000; ++i) {
            const int kind = i % 4;
            live.push_back({make(kind, mark), mark, kind});
            ++mark;
        }
        // Drop every third, then refill, so that freed blocks are handed out again among live ones.
        for (std::size_t i = 0; i < live.size(); i += 3)
            live[i].object.reset();
        std::erase_if(live, [](const Live& l) { return l.object == nullptr; });
    }
    for (const Live& l : live) {
        ASSERT_TRUE(intact(l)) << "mark " << l.mark;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(l.object.get()) % alignof(std::max_align_t), 0u);
    }
}

TEST(ObjectPool, AFreedBlockIsHandedOutAgainAndOverAlignedKindsKeepTheirAlignment) {
    auto first = std::make_unique<Sized<100>>(1);
    const auto where = reinterpret_cast<std::uintptr_t>(first.get());
    first.reset();
    auto second = std::make_unique<Sized<100>>(2);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(second.get()), where)
        << "the last block freed of a size is the next one given";
    EXPECT_TRUE(second->Intact(2));
    for (int i = 0; i < 50; ++i) {
        auto a = std::make_unique<Aligned>();
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a.get()) % 64, 0u);
    }
}

#if defined(GUNARENA_TEST_ASAN)
// Reads one byte the way a stale pointer would, past the optimiser.
unsigned char Peek(const void* memory, std::size_t offset) {
    return static_cast<const volatile unsigned char*>(memory)[offset];
}
#endif

TEST(ObjectPoolDeathTest, TouchingAFreedBlockIsReportedUnderAddressSanitizer) {
#if defined(GUNARENA_TEST_ASAN)
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto object = std::make_unique<Sized<200>>(7);
    const void* stale = object.get();
    object.reset();
    EXPECT_DEATH(Peek(stale, sizeof(Platform::Object)), "use-after-poison");
    // Handed out again, the block reads normally.
    auto again = std::make_unique<Sized<200>>(8);
    ASSERT_EQ(static_cast<const void*>(again.get()), stale);
    EXPECT_EQ(Peek(again.get(), sizeof(Platform::Object)), 8u);
#else
    GTEST_SKIP() << "only an AddressSanitizer build poisons freed blocks";
#endif
}

TEST(ObjectPoolDeathTest, TheUnusedTailOfABlockIsPoisonedUnderAddressSanitizer) {
#if defined(GUNARENA_TEST_ASAN)
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Sized<8> needs fewer bytes than its 16-byte size class gives it.
    static_assert(sizeof(Sized<8>) % 16 != 0);
    auto object = std::make_unique<Sized<8>>(3);
    EXPECT_EQ(Peek(object.get(), sizeof(Sized<8>) - 1), 3u);
    EXPECT_DEATH(Peek(object.get(), sizeof(Sized<8>)), "use-after-poison");
#else
    GTEST_SKIP() << "only an AddressSanitizer build poisons the tail of a block";
#endif
}

}  // namespace
