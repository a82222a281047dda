// The two audio switches as the save store keeps them: JSON text ("true"/"false"), created on as
// soon as they are first read.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/GameObject.h"
#include "support/GameWorld.h"

namespace {

using Audio::AudioManager;
using GameTest::GameWorld;
using Platform::SaveStore;

// Checks the sound and music switches at two levels. This test plants a value in the save store,
// reads it through the static getters and looks at what the store and the log hold afterwards. The
// fixture further down boots the game and gathers mixer changes, switch events and analytics into
// one list, so its tests can compare the exact order of effects when the manager starts and when a
// switch changes. The switches work without a manager; only the mixer needs one.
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
    // One stored value and its outcome: what the getter returns, and whether the old value is
    // moved to a second key.
    struct Stored {
        const char* what;
        std::optional<SaveStore::Value> value;  // nullopt: a fresh install
        bool read;
        bool keptAside;
    };
    // Only the texts "true" and "false" count as readable. A native false is therefore read as on,
    // the same as a native 0 or the text "off", and is kept aside.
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
            // Each case gets a new world, so a value stored or kept aside by one case cannot reach
            // the next.
            GameWorld world;
            if (c.value)
                world.Save().Set(s.key, *c.value);
            StorageTest::LogCapture log;
            EXPECT_EQ(s.get(), c.read);
            // The first read has already replaced an unreadable value with text, so the second
            // must give the same answer without another warning; the count below covers both
            // reads.
            EXPECT_EQ(s.get(), c.read);
            EXPECT_EQ(world.Save().Get(s.key), SaveStore::Value(std::string(c.read ? "true" : "false")))
                << "a switch that could not be read is stored on";
            const std::string aside = std::string(s.key) + ".unreadable";
            if (c.keptAside) {
                // The copy must equal the planted value including its type: a native 0 stays an
                // int and does not become text.
                EXPECT_EQ(world.Save().Get(aside), c.value);
            } else {
                EXPECT_FALSE(world.Save().HasKey(aside));
            }
            int warnings = 0;
            // The quotes are part of the search, so 'SoundData' is counted but a quoted
            // 'SoundData.unreadable' is not.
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

// A booted world with the analytics facade; the mixer, the switches' events and analytics all write
// to one timeline, so the order of a change shows.
class AudioSwitchesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The three groups give the mixer the two parameters the manager drives, MusicVolume and
        // SoundVolume. The asset is then fetched by its file name without folder or extension.
        world.Engine().Content().AddFile("assets/Mixer.json", R"({"type": "AudioMixer", "fields": {"groups": [
            {"name": "Master"},
            {"name": "Music", "parent": "Master", "exposedAs": "MusicVolume"},
            {"name": "Sound", "parent": "Master", "exposedAs": "SoundVolume"}]}})");
        mixer = world.Engine().Content().GetAsset<Platform::AudioMixer>("Mixer");
        ASSERT_NE(mixer, nullptr);
        world.BootToMainScene();
        world.RunFrames(2);
        // Whatever booting wrote to the timeline is dropped, so the tests see only what they cause
        // themselves.
        world.timeline.clear();
        // The level is cut to a whole number for the timeline, so -20 dB shows as "-20"; the exact
        // value can be read through Level.
        mixerId = world.Engine().GetSystem<Platform::AudioSystem>().OnMixerParameterSet.Subscribe(
            [this](const Platform::AudioSystem::MixerParameterSet& set) {
                world.timeline.push_back("mixer " + set.parameter + " " +
                                         std::to_string(static_cast<int>(set.db)));
            });
        musicId = AudioManager::OnUpdateMusicState.Subscribe(
            [this](bool on) { world.timeline.push_back(std::string("music ") + (on ? "on" : "off")); });
        soundId = AudioManager::OnUpdateSoundState.Subscribe(
            [this](bool on) { world.timeline.push_back(std::string("sound ") + (on ? "on" : "off")); });
    }
    // The two switch events are static and outlive the fixture, while their handlers hold its
    // address. Left subscribed, they would write to a destroyed world in a later test. The world
    // is still alive here because members are destroyed after TearDown.
    void TearDown() override {
        AudioManager::OnUpdateMusicState.Unsubscribe(musicId);
        AudioManager::OnUpdateSoundState.Unsubscribe(soundId);
        world.Engine().GetSystem<Platform::AudioSystem>().OnMixerParameterSet.Unsubscribe(mixerId);
    }
    // The manager as the first scene holds it; it applies the levels at its first frame.
    AudioManager& MakeManager() {
        Platform::GameObject& go = world.Engine().CreateObject("AudioManager");
        AudioManager& manager = go.AddComponent<AudioManager>();
        // The mixer has to be set before the frame runs, as that frame is when the levels are
        // applied.
        manager.SetMainAudioMixer(mixer);
        world.RunFrames(1);
        return manager;
    }
    float Level(const char* parameter) const {
        // 99 is none of the levels the tests expect, so a parameter that cannot be read does not
        // pass for a real one.
        float db = 99;
        EXPECT_TRUE(mixer->GetFloat(parameter, db));
        return db;
    }
    using Lines = std::vector<std::string>;

    GameWorld world;
    Platform::AudioMixer* mixer = nullptr;
    Platform::SubscriptionId mixerId = 0, musicId = 0, soundId = 0;
};

TEST_F(AudioSwitchesTest, OnFirstLaunchBothSwitchesAreSavedOnAndTheMixerTakesTheSoundLevelThenTheMusicLevel) {
    MakeManager();
    // The store is read directly because the getters write a missing switch themselves and would
    // hide whether the manager's start had done it.
    EXPECT_EQ(world.Save().Get("SoundData"), SaveStore::Value(std::string("true")));
    EXPECT_EQ(world.Save().Get("MusicData"), SaveStore::Value(std::string("true")));
    // Reading a missing switch saves it (mixer, event) but the player changed nothing: no analytics.
    EXPECT_EQ(world.timeline, (Lines{"mixer SoundVolume -20", "sound on", "mixer SoundVolume -20",
                                     "mixer MusicVolume 0", "music on", "mixer MusicVolume 0"}));
    // The two "on" levels differ: music plays at 0 dB and sound at -20 dB.
    EXPECT_EQ(Level("MusicVolume"), 0.0f);
    EXPECT_EQ(Level("SoundVolume"), -20.0f);
}

TEST_F(AudioSwitchesTest, AChangeIsSavedThenMixedThenAnnouncedThenReportedAndSoundComesBackAtMinusTwenty) {
    struct Case {
        const char* what;
        std::function<void()> change;
        Lines expected;
        const char* key;
        const char* stored;
    };
    // The cases run in order and build on each other. Both switches start on, so the first toggle
    // turns music off and the second brings it back; sound is set off directly and then toggled
    // on.
    const Case cases[] = {
        {"music off",
         [] { AudioManager::SwitchMusicState(); },
         {"mixer MusicVolume -80", "music off", "analytics change_music_settings false"},
         "MusicData",
         "false"},
        {"music on",
         [] { AudioManager::SwitchMusicState(); },
         {"mixer MusicVolume 0", "music on", "analytics change_music_settings true"},
         "MusicData",
         "true"},
        {"sound off",
         [] { AudioManager::SetSondState(false); },
         {"mixer SoundVolume -80", "sound off", "analytics change_sound_settings false"},
         "SoundData",
         "false"},
        {"sound on",
         [] { AudioManager::SwitchSoundState(); },
         {"mixer SoundVolume -20", "sound on", "analytics change_sound_settings true"},
         "SoundData",
         "true"},
    };
    // Creating the manager first saves both switches as on, which gives the toggles a known start
    // and means the probe below finds a stored text for either key.
    MakeManager();
    world.timeline.clear();
    std::vector<std::string> savedWhenMixed;
    // The probe reads the store at the moment the mixer moves. If the mixer moved before the save,
    // it would record the old text, such as "true" while music is being turned off. It refers to
    // local variables, so it has to be unsubscribed before the test ends.
    const auto probe = world.Engine().GetSystem<Platform::AudioSystem>().OnMixerParameterSet.Subscribe(
        [&](const Platform::AudioSystem::MixerParameterSet& set) {
            const char* key = set.parameter == "MusicVolume" ? "MusicData" : "SoundData";
            savedWhenMixed.push_back(*world.StoredText(key));
        });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.timeline.clear();
        savedWhenMixed.clear();
        c.change();
        EXPECT_EQ(world.timeline, c.expected);
        EXPECT_EQ(world.StoredText(c.key), c.stored);
        // Comparing with a list of one also proves that the mixer moved exactly once for the
        // change.
        EXPECT_EQ(savedWhenMixed, (std::vector<std::string>{c.stored})) << "saved before the mixer moves";
    }
    world.Engine().GetSystem<Platform::AudioSystem>().OnMixerParameterSet.Unsubscribe(probe);
}

TEST_F(AudioSwitchesTest, AChangeBeforeTheManagerExistsIsSavedAndAnnouncedAndTheMixerFollowsWhenItStarts) {
    // No manager has been given the mixer yet, so the timeline shows an event and an analytics
    // line for each switch but no mixer line.
    AudioManager::SetMusicState(false);
    AudioManager::SetSondState(false);
    EXPECT_EQ(world.timeline, (Lines{"music off", "analytics change_music_settings false", "sound off",
                                     "analytics change_sound_settings false"}));
    EXPECT_EQ(world.StoredText("MusicData"), "false");
    world.timeline.clear();
    MakeManager();
    // The saved "false" texts are simply applied, giving one mixer line per switch, sound first.
    // Nothing has changed at this point, so there is no event and no analytics. On a first launch
    // each switch gets two mixer lines, because saving the missing value moves the mixer as well.
    EXPECT_EQ(world.timeline, (Lines{"mixer SoundVolume -80", "mixer MusicVolume -80"}));
}

TEST_F(AudioSwitchesTest, ASecondManagerRemovesItselfAndTheFirstKeepsTheMixer) {
    AudioManager& first = MakeManager();
    Platform::GameObject& second = world.Engine().CreateObject("AudioManager2");
    AudioManager& copy = second.AddComponent<AudioManager>();
    // The second manager is removed within this frame, so neither its object nor its component may
    // be used afterwards; the test looks it up by name instead.
    world.RunFrames(1);
    EXPECT_EQ(AudioManager::Instance(), &first);
    EXPECT_EQ(world.Engine().Find("AudioManager2"), nullptr);
    (void)copy;
}

}  // namespace
