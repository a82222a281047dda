// Sound headless: what sources record, when they stop playing, and the mixer's exposed volumes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"

namespace {

using namespace Platform;
using Kind = AudioSystem::AudioEvent::Kind;

// Plays sounds without a device and checks the record that AudioSystem keeps of them, along with
// playing times and mixer volumes. Describe() turns a recorded event into a short line and
// Timeline() does so for the whole record, so tests can compare readable lists. The kinds array is
// indexed by the value of the event's kind, so its order has to follow that enum.
std::string Describe(const AudioSystem::AudioEvent& e) {
    const char* kinds[] = {"Play", "Stop", "PlayOneShot", "PlayClipAtPoint"};
    // Volumes are cut to four characters, not rounded: 0.25 is written as 0.250000 and becomes
    // 0.25.
    return std::string(kinds[static_cast<int>(e.kind)]) + " " + e.clip + " " +
           std::to_string(e.volume).substr(0, 4) + (e.loop ? " loop" : "") +
           (e.group.empty() ? "" : " " + e.group);
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override { engine.NewScene("t"); }
    AudioSystem& Audio() { return engine.GetSystem<AudioSystem>(); }
    std::vector<std::string> Timeline() {
        std::vector<std::string> out;
        for (const auto& e : Audio().Events())
            out.push_back(Describe(e));
        return out;
    }
    Engine engine;
};

TEST_F(AudioTest, SourcesRecordWhatTheyPlayAndStopWhenTheirObjectGoes) {
    GameObject& hero = engine.CreateObject("hero");
    hero.transform().SetPosition({3, 0, 4});
    // Set up while inactive, so that activation plays the source with its clip, loop and volume
    // already in place.
    hero.SetActive(false);
    auto& steps = hero.AddComponent<AudioSource>();
    steps.SetClip("Footsteps");
    steps.SetLoop(true);
    steps.SetVolume(0.5f);
    hero.SetActive(true);  // plays on awake, each time it is enabled
    // The volume of a one-shot is multiplied by that of its source: 0.5 * 0.5 = 0.25.
    // PlayClipAtPoint has no source to scale it, and its 2.0 is cut to 1.
    steps.PlayOneShot("Hit", 0.5f);
    AudioSource::PlayClipAtPoint("Explosion", {1, 2, 3}, 2.0f);
    hero.SetActive(false);
    EXPECT_EQ(Timeline(),
              (std::vector<std::string>{"Play Footsteps 0.50 loop", "PlayOneShot Hit 0.25",
                                        "PlayClipAtPoint Explosion 1.00", "Stop Footsteps 0.50"}));
    // A one-shot is recorded at the position of the source's object and with the source's id; a
    // clip played at a point carries the id 0.
    const auto& shot = Audio().Events()[1];
    EXPECT_EQ(shot.position, glm::vec3(3, 0, 4));
    EXPECT_EQ(shot.source, steps.InstanceId());
    EXPECT_EQ(Audio().Events()[2].source, 0u);
}

TEST_F(AudioTest, AClipPlaysForItsLengthOverThePitchInRealTime) {
    Audio().SetClipLength("Hit", 0.5f);
    GameObject& go = engine.CreateObject("enemy");
    auto& hit = go.AddComponent<AudioSource>();
    hit.SetClip("Hit");
    hit.SetPitch(2);
    auto& loop = go.AddComponent<AudioSource>();
    loop.SetClip("Music");
    loop.SetLoop(true);
    engine.time().timeScale = 0;  // a paused game still sounds
    hit.Play();
    loop.Play();
    // At pitch 2 the clip lasts 0.25 s, which is 15 frames of 1/60 s: it still plays after 14 and
    // is over after one more.
    engine.RunFrames(14);
    EXPECT_TRUE(hit.IsPlaying());
    engine.RunFrames(1);
    EXPECT_FALSE(hit.IsPlaying()) << "0.5 s at double speed is over after 0.25 s";
    engine.RunFrames(600);
    EXPECT_TRUE(loop.IsPlaying());
    loop.Stop();
    EXPECT_FALSE(loop.IsPlaying());
}

TEST_F(AudioTest, TheMixerSetsExposedVolumesInDecibelsDownToSilence) {
    engine.Content().AddFile("assets/MainMixer.json", R"({"type": "AudioMixer", "fields": {"groups": [
        {"name": "Master"},
        {"name": "Music", "parent": "Master", "exposedAs": "MusicVolume"},
        {"name": "Sound", "parent": "Master", "volume": -20, "exposedAs": "SoundVolume"}]}})");
    auto* mixer = engine.Content().GetAsset<AudioMixer>("MainMixer");
    ASSERT_NE(mixer, nullptr);
    struct Case {
        const char* parameter;
        float set, read, gain;
        const char* group;
    };
    // Gain is 10^(dB/20), so -20 gives 0.1 and 6.0206 gives 2. The scale ends at -80, which counts
    // as gain 0, and lower values such as -200 read back as -80. Master stays at 0 dB and so
    // leaves these gains unchanged.
    const Case cases[] = {
        {"MusicVolume", 0, 0, 1, "Music"},
        {"SoundVolume", -20, -20, 0.1f, "Sound"},
        {"SoundVolume", -80, -80, 0, "Sound"},
        {"MusicVolume", -200, -80, 0, "Music"},
        {"MusicVolume", 6.0206f, 6.0206f, 2, "Music"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(mixer->SetFloat(c.parameter, c.set));
        // A value no case expects, so a GetFloat that wrote nothing would be noticed.
        float db = 123;
        EXPECT_TRUE(mixer->GetFloat(c.parameter, db));
        EXPECT_NEAR(db, c.read, 1e-4f) << c.parameter << " set to " << c.set;
        EXPECT_NEAR(mixer->GroupGain(c.group), c.gain, 1e-4f) << c.parameter << " set to " << c.set;
    }
    EXPECT_FALSE(mixer->SetFloat("Volume", 0)) << "not an exposed parameter";
    float untouched = 7;
    EXPECT_FALSE(mixer->GetFloat("Volume", untouched));
    EXPECT_EQ(untouched, 7);
    mixer->AddGroup({"Voices", "Sound", -6.0206f, ""});
    // The table left Sound silent, which would silence Voices as well. Back at -20, Sound gives
    // 0.1 and Voices itself 0.5, together 0.05.
    mixer->SetFloat("SoundVolume", -20);
    EXPECT_NEAR(mixer->GroupGain("Voices"), 0.05f, 1e-4f) << "a group is scaled by its parents too";
    // An unknown group does not mute anything: its gain is 1.
    EXPECT_EQ(mixer->GroupGain("NoSuchGroup"), 1.0f);
}

TEST_F(AudioTest, TheRecordKeepsTheLatestEventsOnly) {
    // Of Coin0 to Coin4 the last three stay, so the oldest one kept is Coin2, while the total
    // still counts all five.
    Audio().SetRecordLimit(3);
    for (int i = 0; i < 5; ++i)
        Audio().PlayClipAtPoint("Coin" + std::to_string(i), {});
    ASSERT_EQ(Audio().Events().size(), 3u);
    EXPECT_EQ(Audio().Events().front().clip, "Coin2");
    EXPECT_EQ(Audio().TotalEvents(), 5u);
}

}  // namespace
