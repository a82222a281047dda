/*
 * Turns the dB volumes of named groups into linear gains, multiplying along the chain of parents,
 * and lets game code move exposed volumes by parameter name. A volume is clamped as it comes in:
 * by OnLoaded for content, by AddGroup for groups made in code and by SetFloat at run time. Names
 * are searched from the front of the list, so the first group with a name decides. SetFloat also
 * announces the new value through the running engine's AudioSystem.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace Platform {

GA_REGISTER_ASSET(AudioMixer)

void AudioMixer::Describe(TypeBuilder<AudioMixer>& t) {
    t.Field("groups", &AudioMixer::groups);
}

float AudioMixer::DbToGain(float db) {
    // At -80 dB the formula would still give 0.0001, so silence is cut to an exact 0. Above that,
    // -20 dB gives 0.1, 0 dB gives 1 and the cap of 20 dB gives 10.
    if (db <= SilentDb)
        return 0.0f;
    return std::pow(10.0f, std::min(db, MaxDb) / 20.0f);
}

void AudioMixer::OnLoaded() {
    for (auto& g : groups)
        g.volume = std::clamp(g.volume, SilentDb, MaxDb);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        AudioMixerGroup& g = groups[i];
        // Clearing the unknown name lets GroupGain end its walk at this group.
        if (!g.parent.empty() && Find(g.parent) == nullptr) {
            Log::Warning("mixer '{}': group '{}' has unknown parent '{}'; treating it as a top group",
                         AssetName(), g.name, g.parent);
            g.parent.clear();
        }
        // Looks only at earlier groups, so a clashing pair is reported once, at the later of the
        // two. Nothing is removed, because lookups stop at the first match anyway.
        for (std::size_t j = 0; j < i; ++j) {
            if (groups[j].name == g.name)
                Log::Warning("mixer '{}': group '{}' is defined twice; the first one is used", AssetName(),
                             g.name);
            if (!g.exposedAs.empty() && groups[j].exposedAs == g.exposedAs)
                Log::Warning("mixer '{}': parameter '{}' is exposed twice; it sets the first group",
                             AssetName(), g.exposedAs);
        }
    }
}

void AudioMixer::AddGroup(AudioMixerGroup group) {
    group.volume = std::clamp(group.volume, SilentDb, MaxDb);
    groups.push_back(std::move(group));
}

const AudioMixerGroup* AudioMixer::Find(std::string_view group) const {
    for (const auto& g : groups)
        if (g.name == group)
            return &g;
    return nullptr;
}

bool AudioMixer::HasGroup(std::string_view group) const {
    return Find(group) != nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float db) {
    if (std::isnan(db)) {
        Log::Warning("mixer '{}': '{}' set to a value that is not a number; ignored", AssetName(), parameter);
        return false;
    }
    for (auto& g : groups) {
        if (!g.exposedAs.empty() && g.exposedAs == parameter) {
            // An infinite value ends at the nearer limit, and the event below carries the clamped
            // number.
            g.volume = std::clamp(db, SilentDb, MaxDb);
            // A mixer is an asset and knows no engine: it tells the one running now, if it has sound.
            if (Engine* engine = Engine::CurrentOrNull())
                if (auto* audio = engine->FindSystem<AudioSystem>())
                    audio->OnMixerParameterSet.Raise({g.exposedAs, g.volume});
            return true;
        }
    }
    Log::Warning("mixer '{}' has no exposed parameter '{}'", AssetName(), parameter);
    return false;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& db) const {
    for (const auto& g : groups) {
        if (!g.exposedAs.empty() && g.exposedAs == parameter) {
            db = g.volume;
            return true;
        }
    }
    return false;
}

float AudioMixer::GroupGain(std::string_view group) const {
    if (group.empty())
        return 1.0f;
    const AudioMixerGroup* g = Find(group);
    if (g == nullptr) {
        // Remembering reported names keeps a group that is asked for repeatedly from filling the
        // log.
        if (std::find(reportedUnknown.begin(), reportedUnknown.end(), group) == reportedUnknown.end()) {
            Log::Warning("mixer '{}' has no group '{}'; playing it unmixed", AssetName(), group);
            reportedUnknown.emplace_back(group);
        }
        return 1.0f;
    }
    float gain = 1.0f;
    // The depth cap stops a parent loop in hand-made data from hanging the game.
    for (std::size_t depth = 0; g != nullptr && depth <= groups.size(); ++depth) {
        // A group at -20 dB under a parent at -20 dB gives 0.1 * 0.1 = 0.01.
        gain *= DbToGain(g->volume);
        g = g->parent.empty() ? nullptr : Find(g->parent);
    }
    return gain;
}

}  // namespace Platform
