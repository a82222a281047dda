// The two audio switches as the save store keeps them: JSON text ("true"/"false"), created on as
// soon as they are first read.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "audio/AudioManager.h"
#include "support/GameWorld.h"

namespace {

using Audio::AudioManager;
using GameTest::GameWorld;
using Platform::SaveStore;

TEST(AudioManagerTest, EachSwitchIsStoredAsJsonTextAndAnythingElseIsKeptAsideOnce) {
    struct Case {
        const char* key;
        std::function<bool()> get;
        std::function<void(bool)> set;
    };
    const Case switches[] = {
        {"SoundData", AudioManager::GetSoundState, AudioManager::SetSondState},
        {"MusicData", AudioManager::GetMusicState, AudioManager::SetMusicState},
    };
    struct Stored {
        const char* what;
        std::optional<SaveStore::Value> value;  // nullopt: a fresh install
        bool read;
        bool keptAside;
    };
    const Stored storedValues[] = {
        {"nothing", std::nullopt, true, false},
        {"the text false", SaveStore::Value(std::string("false")), false, false},
        {"the text true", SaveStore::Value(std::string("true")), true, false},
        {"a native false", SaveStore::Value(false), true, true},
        {"a native int", SaveStore::Value(0), true, true},
        {"text that is no boolean", SaveStore::Value(std::string("off")), true, true},
    };
    for (const Case& s : switches) {
        for (const Stored& c : storedValues) {
            SCOPED_TRACE(std::string(s.key) + " holding " + c.what);
            GameWorld world;
            if (c.value)
                world.Save().Set(s.key, *c.value);
            StorageTest::LogCapture log;
            EXPECT_EQ(s.get(), c.read);
            EXPECT_EQ(s.get(), c.read);
            EXPECT_EQ(world.Save().Get(s.key), SaveStore::Value(std::string(c.read ? "true" : "false")))
                << "a switch that could not be read is stored on";
            const std::string aside = std::string(s.key) + ".unreadable";
            if (c.keptAside) {
                EXPECT_EQ(world.Save().Get(aside), c.value);
            } else {
                EXPECT_FALSE(world.Save().HasKey(aside));
            }
            int warnings = 0;
            for (const auto& [level, line] : log.lines)
                warnings += line.find("'" + std::string(s.key) + "'") != std::string::npos ? 1 : 0;
            EXPECT_EQ(warnings, c.keptAside ? 1 : 0);

            s.set(false);
            EXPECT_EQ(world.Save().Get(s.key), SaveStore::Value(std::string("false")));
            EXPECT_FALSE(s.get());
            s.set(true);
            EXPECT_EQ(world.Save().Get(s.key), SaveStore::Value(std::string("true")));
        }
    }
}

}  // namespace
