/*
 * Checks that string preferences written through one open store are there when the same file is
 * opened again, and that they stay apart from the save store kept in that file. The first store is
 * closed at the end of its block, the save store then writes its own value under the same key, and
 * the reopened preferences must still give the first one. No step may log anything.
 */
#include "platform/storage/PreferenceStore.h"

#include "StorageTestSupport.h"
#include "platform/storage/SaveStore.h"

#include <gtest/gtest.h>

namespace {

using Platform::PreferenceStore;

TEST(PreferenceStore, KeepsStringsAcrossReopeningApartFromTheSaveStore) {
    StorageTest::ScratchDirectory scratch;
    StorageTest::LogCapture log;
    const std::string path = (scratch.path / "save.db").string();
    const std::string session = "NetworkCache/_staging_torvale_session";
    {
        auto opened = PreferenceStore::Open(path);
        ASSERT_NE(opened.store, nullptr) << opened.error;
        EXPECT_FALSE(opened.store->Has(session));
        EXPECT_EQ(opened.store->Get(session, "none"), "none");
        EXPECT_TRUE(opened.store->Set(session, "_staging_torvale_session=abc"));
        EXPECT_TRUE(opened.store->Set("NetworkCache/app_consts_md5", ""));
        EXPECT_TRUE(opened.store->Set("gone", "soon"));
        EXPECT_TRUE(opened.store->Delete("gone"));
        // Deleting an absent key counts as success, as its absence is all that was asked for.
        EXPECT_TRUE(opened.store->Delete("never there"));
    }
    // The same key in the save store is another value.
    auto save = Platform::SaveStore::Open(path);
    ASSERT_NE(save.store, nullptr);
    EXPECT_FALSE(save.store->HasKey(session));
    save.store->SetString(session, "save store value");

    auto opened = PreferenceStore::Open(path);
    ASSERT_NE(opened.store, nullptr);
    EXPECT_EQ(opened.store->Get(session), "_staging_torvale_session=abc");
    EXPECT_TRUE(opened.store->Has("NetworkCache/app_consts_md5"));
    EXPECT_EQ(opened.store->Get("NetworkCache/app_consts_md5", "default"), "");
    EXPECT_FALSE(opened.store->Has("gone"));
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace
