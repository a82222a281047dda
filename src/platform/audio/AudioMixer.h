#pragma once
// A mixer (a data asset): named groups in a tree, each with a volume in dB, some of them exposed as
// parameters the game sets by name ("MusicVolume", "SoundVolume").
//
//   {"type": "AudioMixer", "fields": {"groups": [
//       {"name": "Master"},
//       {"name": "Music", "parent": "Master", "exposedAs": "MusicVolume"},
//       {"name": "Sound", "parent": "Master", "volume": -20, "exposedAs": "SoundVolume"}]}}
//
// Volumes stay within -80..20 dB (-80 means silent). The window reads GroupGain each frame, so a
// change applies to sounds already playing.
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioMixerGroup.h"
#include "platform/core/DataAsset.h"

namespace Platform {

class AudioMixer : public DataAsset {
    GA_ASSET(AudioMixer, DataAsset)
public:
    static constexpr float SilentDb = -80.0f;
    static constexpr float MaxDb = 20.0f;

    static void Describe(TypeBuilder<AudioMixer>& t);

    /// Sets an exposed parameter (clamped to -80..20 dB); false (and a log line) when there is no
    /// such parameter or the value is not a number.
    bool SetFloat(std::string_view parameter, float db);
    /// Reads an exposed parameter; false when there is none (`db` untouched).
    bool GetFloat(std::string_view parameter, float& db) const;

    /// Linear gain 0..10 of a group: its own and its parents' volumes; 0 when any is silent. Unknown
    /// groups (logged once) and the empty name play at gain 1.
    float GroupGain(std::string_view group) const;
    bool HasGroup(std::string_view group) const;
    const std::vector<AudioMixerGroup>& Groups() const { return groups; }
    /// Adds a group (mixers made in code).
    void AddGroup(AudioMixerGroup group);

    /// dB to linear gain; 0 at -80 dB and below.
    static float DbToGain(float db);

    void OnLoaded() override;

private:
    const AudioMixerGroup* Find(std::string_view group) const;

    std::vector<AudioMixerGroup> groups;
    mutable std::vector<std::string> reportedUnknown;
};

}  // namespace Platform
