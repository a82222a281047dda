/*
 * Tracks when its sounds end and leaves the playing to AudioSystem, which receives events. Play
 * and PlayOneShot work out an end time from the real-time clock, the clip length and the pitch,
 * then Send records a snapshot of the settings. IsPlaying compares those times with the clock, so
 * nothing needs a per-frame update, and a clip that runs out by itself sends no Stop event.
 */
#include "platform/audio/AudioSource.h"

#include <cmath>
#include <limits>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace Platform {

GA_REGISTER_COMPONENT(AudioSource)

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip);
    t.Field("loop", &AudioSource::loop);
    t.Field("volume", &AudioSource::volume);
    t.Field("pitch", &AudioSource::pitch);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Field("mixer", &AudioSource::mixer);
    t.Field("outputGroup", &AudioSource::outputGroup);
    t.Operation("Play", &AudioSource::Play);
    t.Operation("Stop", &AudioSource::Stop);
    t.Operation("PlayOneShot", &AudioSource::PlayOneShotAtFullVolume);
}

void AudioSource::OnEnable() {
    if (playOnAwake && !clip.empty())
        Play();
}

void AudioSource::OnDisable() {
    if (IsPlaying())
        Stop();
}

double AudioSource::Length(const std::string& clipName) const {
    // Pitch speeds a clip up or slows it down; a stalled one (pitch 0) never ends by itself.
    const double seconds = engine().GetSystem<AudioSystem>().ClipLength(clipName);
    // Only the size of the pitch counts: a 1 s clip lasts 0.5 s at pitch 2 and at -2.
    const double speed = std::abs(pitch);
    return speed > 1e-3 ? seconds / speed : std::numeric_limits<double>::infinity();
}

void AudioSource::Send(Kind kind, const std::string& clipName, float eventVolume) {
    AudioSystem::AudioEvent e;
    e.kind = kind;
    e.clip = clipName;
    e.position = transform().Position();
    e.volume = eventVolume;
    e.pitch = pitch;
    // A one-shot from a looping source must not loop, as only its single end time is tracked.
    e.loop = loop && e.kind == Kind::Play;
    e.mixer = mixer;
    e.group = outputGroup;
    e.source = InstanceId();
    engine().GetSystem<AudioSystem>().Record(std::move(e));
}

void AudioSource::Play() {
    if (clip.empty()) {
        Log::Warning("audio source on '{}' has no clip to play", gameObject().Name());
        return;
    }
    clipPlaying = true;
    // The end is fixed with the pitch of this moment; a later SetPitch does not move it.
    clipEnds = engine().GetSystem<AudioSystem>().Now() + Length(clip);
    Send(Kind::Play, clip, volume);
}

void AudioSource::Stop() {
    // Asked before the fields below are reset, since IsPlaying reads them.
    const bool wasPlaying = IsPlaying();
    clipPlaying = false;
    oneShotsEnd = -1;
    if (wasPlaying)
        Send(Kind::Stop, clip, volume);
}

void AudioSource::PlayOneShot(const std::string& oneShot, float volumeScale) {
    if (oneShot.empty()) {
        Log::Warning("audio source on '{}': PlayOneShot without a clip", gameObject().Name());
        return;
    }
    // A scale that is NaN or infinite counts as 1, a negative one as 0.
    const float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 1.0f;
    const double ends = engine().GetSystem<AudioSystem>().Now() + Length(oneShot);
    // Keeps the latest end: a one-shot ending at 3 s does not shorten one that ends at 5 s.
    oneShotsEnd = std::max(oneShotsEnd, ends);
    Send(Kind::PlayOneShot, oneShot, glm::clamp(volume * scale, 0.0f, 1.0f));
}

void AudioSource::PlayOneShotAtFullVolume(const std::string& oneShot) {
    // The default scale of 1 applies, so the source's own volume still counts.
    PlayOneShot(oneShot);
}

bool AudioSource::IsPlaying() const {
    // With no audio system the source counts as silent, so OnDisable does not go on to Stop, which
    // would need one to send its event.
    const AudioSystem* audio = engine().FindSystem<AudioSystem>();
    if (audio == nullptr)
        return false;
    const double now = audio->Now();
    if (clipPlaying && (loop || now < clipEnds))
        return true;
    return now < oneShotsEnd;
}

void AudioSource::PlayClipAtPoint(const std::string& clip, const glm::vec3& position, float volume) {
    Engine::Current().GetSystem<AudioSystem>().PlayClipAtPoint(clip, position, volume);
}

void AudioSource::SetClip(std::string name) {
    if (name == clip)
        return;
    // Stop sends the current clip name, so it has to run before the new name is stored.
    if (clipPlaying && IsPlaying())
        Stop();
    clipPlaying = false;
    clip = std::move(name);
}

void AudioSource::SetVolume(float value) {
    if (!std::isfinite(value)) {
        Log::Warning("audio source on '{}': volume {} is not a number; keeping {}", gameObject().Name(),
                     value, volume);
        return;
    }
    volume = glm::clamp(value, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float value) {
    if (!std::isfinite(value)) {
        Log::Warning("audio source on '{}': pitch {} is not a number; keeping {}", gameObject().Name(), value,
                     pitch);
        return;
    }
    // Zero and negative pitches are accepted; Length deals with both.
    pitch = value;
}

void AudioSource::SetOutput(AudioMixer* mixerAsset, std::string group) {
    mixer = mixerAsset;
    outputGroup = std::move(group);
}

}  // namespace Platform
