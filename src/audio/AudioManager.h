#pragma once
// Stand-in for the audio switches until the mixer is built: the persistent manager in the first scene
// and the two stored switches. Each switch is JSON text in the save store ("true"/"false"), written
// as true the first time it is read.
#include "platform/core/Component.h"

namespace Audio {

class AudioManager : public Platform::Component {
    GA_COMPONENT(AudioManager, Platform::Component)
public:
    /// The live AudioManager; null before the first scene has woken it and after it is gone.
    static AudioManager* Instance();

    /// The saved music switch ("MusicData"); stores true when nothing readable is saved yet.
    static bool GetMusicState();
    /// Stores the music switch.
    static void SetMusicState(bool value);
    /// The saved sound-effects switch ("SoundData"); stores true when nothing readable is saved yet.
    static bool GetSoundState();
    /// Stores the sound-effects switch.
    static void SetSondState(bool value);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Audio
