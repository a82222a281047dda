#pragma once
// Stand-in for the audio switches until they are built: the persistent manager in the first scene.
// It changes no setting and writes no key yet.
#include "platform/core/Component.h"

namespace Audio {

class AudioManager : public Platform::Component {
    GA_COMPONENT(AudioManager, Platform::Component)
public:
    /// The live AudioManager; null before the first scene has woken it and after it is gone.
    static AudioManager* Instance();
    /// The saved sound-effects switch ("SoundData"); true while nothing is saved.
    static bool GetSoundState();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Audio
