#pragma once
// A sound on an object: one clip that plays (once or looping) at a volume and pitch, routed to a
// mixer group, plus one-shot clips layered over it. A source set to playOnAwake starts each time it
// is enabled; disabling or destroying it stops it. A clip that does not loop ends after its length
// (AudioSystem::ClipLength) divided by the pitch, in real time.
#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Platform {

class AudioSource : public Component {
    GA_COMPONENT(AudioSource, Component)
public:
    static void Describe(TypeBuilder<AudioSource>& t);

    /// Starts the clip from its beginning (again, when it is playing); nothing without a clip.
    void Play();
    /// Stops the clip and any one-shots.
    void Stop();
    /// Plays `clip` once over whatever plays, at volume × volumeScale.
    void PlayOneShot(const std::string& clip, float volumeScale = 1);
    /// True while the clip or a one-shot is sounding.
    bool IsPlaying() const;
    /// A one-shot sound at a world point (no source needed).
    static void PlayClipAtPoint(const std::string& clip, const glm::vec3& position, float volume = 1);

    const std::string& Clip() const { return clip; }
    /// Changes the clip; a playing clip stops.
    void SetClip(std::string name);
    bool Loop() const { return loop; }
    void SetLoop(bool value) { loop = value; }
    float Volume() const { return volume; }
    /// 0..1 (clamped).
    void SetVolume(float value);
    float Pitch() const { return pitch; }
    void SetPitch(float value);
    bool PlayOnAwake() const { return playOnAwake; }
    AudioMixer* Mixer() const { return mixer.Get(); }
    const std::string& OutputGroup() const { return outputGroup; }
    void SetOutput(AudioMixer* mixerAsset, std::string group);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    using Kind = AudioSystem::AudioEvent::Kind;
    // The form a content binding can call (operations take one argument).
    void PlayOneShotAtFullVolume(const std::string& oneShot);
    void Send(Kind kind, const std::string& clipName, float eventVolume);
    double Length(const std::string& clipName) const;

    std::string clip;
    bool loop = false;
    float volume = 1;
    float pitch = 1;
    bool playOnAwake = true;
    Ref<AudioMixer> mixer;
    std::string outputGroup;

    bool clipPlaying = false;
    double clipEnds = 0;      // real time; ignored while looping
    double oneShotsEnd = -1;  // real time the last one-shot ends
};

}  // namespace Platform
