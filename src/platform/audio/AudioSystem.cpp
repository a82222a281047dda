/*
 * Keeps a bounded record of sound events and passes each one on to listeners, and holds the table
 * of clip lengths. The constructor fills that table from the project's settings, dropping bad
 * entries with a warning, and SetClipLength can change it later. Sounds at a point are built here
 * and go through Record like other events, which stamps, counts, stores and raises them in that
 * order.
 */
#include "platform/audio/AudioSystem.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace Platform {

AudioSystem::AudioSystem(Engine& engine) : engine(engine) {
    const nlohmann::json* audio = engine.Project().Section("audio");
    if (audio == nullptr || !audio->is_object())
        return;
    if (auto d = audio->find("defaultClipSeconds"); d != audio->end()) {
        if (d->is_number() && d->get<float>() > 0)
            defaultClipSeconds = d->get<float>();
        else
            Log::Warning("project.json: audio.defaultClipSeconds must be a positive number; using 1");
    }
    if (auto clips = audio->find("clipSeconds"); clips != audio->end()) {
        if (!clips->is_object()) {
            Log::Warning("project.json: audio.clipSeconds must be an object of clip name to seconds");
            return;
        }
        for (auto it = clips->begin(); it != clips->end(); ++it) {
            if (it->is_number() && it->get<float>() > 0)
                clipSeconds[it.key()] = it->get<float>();
            else
                Log::Warning("project.json: audio.clipSeconds.{} must be a positive number; ignored",
                             it.key());
        }
    }
}

double AudioSystem::Now() const {
    return engine.time().unscaledTime;
}

void AudioSystem::SetRecordLimit(std::size_t limit) {
    recordLimit = limit;
    // Drops the oldest events first; a limit of 0 empties the record.
    while (events.size() > recordLimit)
        events.pop_front();
}

void AudioSystem::Record(AudioEvent e) {
    e.time = Now();
    ++total;
    // With a limit of 0 nothing is stored, yet the event is still counted above and raised below.
    if (recordLimit > 0) {
        events.push_back(e);
        while (events.size() > recordLimit)
            events.pop_front();
    }
    OnAudioEvent.Raise(e);
}

float AudioSystem::ClipLength(std::string_view clip) const {
    auto it = clipSeconds.find(std::string(clip));
    return it != clipSeconds.end() ? it->second : defaultClipSeconds;
}

void AudioSystem::SetClipLength(std::string clip, float seconds) {
    // Written as a negation so that NaN, which fails every comparison, is refused too; isfinite
    // then catches infinity.
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        Log::Warning("clip '{}': length {} is not a positive number of seconds; ignored", clip, seconds);
        return;
    }
    clipSeconds[std::move(clip)] = seconds;
}

void AudioSystem::PlayClipAtPoint(const std::string& clip, const glm::vec3& position, float volume) {
    if (clip.empty()) {
        Log::Warning("PlayClipAtPoint without a clip; nothing plays");
        return;
    }
    AudioEvent e;
    e.kind = AudioEvent::Kind::PlayClipAtPoint;
    e.clip = clip;
    e.position = position;
    // A volume that is NaN or infinite plays at full volume, since clamping cannot repair NaN.
    e.volume = std::isfinite(volume) ? glm::clamp(volume, 0.0f, 1.0f) : 1.0f;
    Record(std::move(e));
}

}  // namespace Platform
