// Writes grouped into one transaction of the save store: a purchase stores the lower balance and the
// goods together, so a kill or a full disk can never keep one without the other.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "StorageTestSupport.h"
#include "platform/storage/SaveStore.h"

namespace {

using Platform::SaveStore;

class SaveStoreBatchTest : public ::testing::Test {
protected:
    std::unique_ptr<SaveStore> OpenStore(const std::filesystem::path& at) {
        auto opened = SaveStore::Open(at.string());
        EXPECT_NE(opened.store, nullptr) << opened.error;
        return std::move(opened.store);
    }

    // A purchase as the game makes one: the balance goes down and the goods go up.
    static bool Buy(SaveStore& store, int coins, const std::string& goods) {
        return store.Batch([&] {
            store.SetInt("coinsAvailable", coins);
            store.SetString("FirearmsData", goods);
        });
    }

    StorageTest::ScratchDirectory scratch;
    std::filesystem::path path = scratch.path / "save.db";
};

TEST_F(SaveStoreBatchTest, ABatchLandsWholeAndWhatItWroteReadsBackInsideIt) {
    auto store = OpenStore(path);
    ASSERT_TRUE(store->SetInt("coinsAvailable", 500));
    int seenInside = 0;
    bool nestedJoined = false;
    EXPECT_TRUE(store->Batch([&] {
        EXPECT_TRUE(store->InBatch());
        EXPECT_TRUE(store->SetInt("coinsAvailable", 400));
        seenInside = store->GetInt("coinsAvailable");
        // A batch inside a batch is part of the outer one.
        nestedJoined = store->Batch([&] { store->SetString("FirearmsData", "[1]"); });
    }));
    EXPECT_FALSE(store->InBatch());
    EXPECT_EQ(seenInside, 400);
    EXPECT_TRUE(nestedJoined);
    store.reset();
    auto reopened = OpenStore(path);
    EXPECT_EQ(reopened->GetInt("coinsAvailable"), 500 - 100);
    EXPECT_EQ(reopened->GetString("FirearmsData"), "[1]");
}

// A writer process is killed once it has made the first or both writes of a batch; what the file
// holds afterwards is the state before the batch, or after it, never one write alone.
TEST_F(SaveStoreBatchTest, AWriterKilledInsideABatchLeavesNeitherWriteAndOneKilledAfterLeavesBoth) {
    struct Case {
        const char* name;
        int writesBeforeKill;  // 1: between the two writes; 2: both made, not committed; 3: committed
        int coins;
        const char* goods;
    };
    for (const Case c : {Case{"between the writes", 1, 500, "[]"}, Case{"before the commit", 2, 500, "[]"},
                         Case{"after the commit", 3, 400, "[1]"}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path);
        {
            auto store = OpenStore(path);
            ASSERT_TRUE(store->SetInt("coinsAvailable", 500));
            ASSERT_TRUE(store->SetString("FirearmsData", "[]"));
        }
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            close(report[0]);
            auto opened = SaveStore::Open(path.string());
            if (!opened.store)
                _exit(2);
            SaveStore& store = *opened.store;
            const auto reached = [&](int step) {
                if (step == c.writesBeforeKill) {
                    const char done = 1;
                    if (write(report[1], &done, 1) != 1)
                        _exit(4);
                    for (;;)
                        pause();
                }
            };
            store.Batch([&] {
                store.SetInt("coinsAvailable", 400);
                reached(1);
                store.SetString("FirearmsData", "[1]");
                reached(2);
            });
            reached(3);
            _exit(3);
        }
        close(report[1]);
        char done = 0;
        ASSERT_EQ(read(report[0], &done, 1), 1) << "the writer never got there";
        close(report[0]);
        kill(writer, SIGKILL);
        int status = 0;
        waitpid(writer, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        auto reopened = OpenStore(path);
        EXPECT_EQ(reopened->GetInt("coinsAvailable"), c.coins);
        EXPECT_EQ(reopened->GetString("FirearmsData"), c.goods);
    }
}

TEST_F(SaveStoreBatchTest, ABatchThatCannotReachTheDiskKeepsNeitherWriteAndLandsWholeLater) {
    StorageTest::SmallDisk disk(scratch.path / "disk");
    if (!disk.mounted)
        GTEST_SKIP() << "this machine does not let the tests mount a small tmpfs to fill";
    const auto onDisk = disk.path / "save.db";
    auto store = OpenStore(onDisk);
    ASSERT_TRUE(store->SetInt("coinsAvailable", 500));

    disk.Fill();
    const std::string goods(100000, 'G');  // more than the log has room for
    EXPECT_FALSE(Buy(*store, 400, goods));
    EXPECT_TRUE(store->SavesFailing());
    EXPECT_EQ(store->GetInt("coinsAvailable"), 500) << "the lower balance is not kept without the goods";
    EXPECT_FALSE(store->HasKey("FirearmsData"));

    disk.Unfill();
    EXPECT_TRUE(store->SetInt("levelNo", 2));
    EXPECT_FALSE(store->SavesFailing());
    store.reset();
    auto reopened = OpenStore(onDisk);
    EXPECT_EQ(reopened->GetInt("coinsAvailable"), 400);
    EXPECT_EQ(reopened->GetString("FirearmsData"), goods);
    EXPECT_EQ(reopened->GetInt("levelNo"), 2);
}

}  // namespace
