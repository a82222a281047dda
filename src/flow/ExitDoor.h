#pragma once
// The door leaf that does the work of the exit, with an animator, a box collider and an audio source
// on its own object. Shut, its animator is disabled and its collider blocks the hero. Opening enables
// the animator (which starts the designer's opening animation), turns the collider into a trigger
// volume that the hero walks into to leave (the hero reacts to that), plays the exit effect and,
// unless `cannotPlaySound`, the door's sound, and raises OnOpenDoor. There is no way back to shut:
// a door is shut again only when its scene loads anew.
//
// Parts missing from the object are skipped; the door still opens and announces it.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace Platform {
class ParticleEffect;
}

class ExitDoor : public Platform::Component {
    GA_COMPONENT(ExitDoor, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<ExitDoor>& t);

    /// Opens the door; every call plays the effect (and sound) and raises OnOpenDoor again, also on a
    /// door that is already open.
    void OpenExitDoor();
    /// True once the door has been opened.
    bool IsOpen() const { return isOpen; }

    /// Raised each time the door opens.
    Platform::Event<ExitDoor> OnOpenDoor{this};

    // ---- designer-set fields ----
    /// Played when the door opens; optional.
    Platform::Ref<Platform::ParticleEffect> exitParticleEffect;
    /// True: the door opens silently.
    bool cannotPlaySound = false;

private:
    bool isOpen = false;
};
