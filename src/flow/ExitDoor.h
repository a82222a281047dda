#pragma once
// Stand-in for the door leaf until doors are built: opening it only announces that the exit is open.
// The animation, the collider turning into a trigger, the effect and the sound come with doors.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

class ExitDoor : public Platform::Component {
    GA_COMPONENT(ExitDoor, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<ExitDoor>& t);

    /// Opens the door: raises OnOpenDoor (every call, also on an open door).
    void OpenExitDoor();

    /// Raised each time the door opens.
    Platform::Event<ExitDoor> OnOpenDoor{this};
};
