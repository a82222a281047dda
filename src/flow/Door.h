#pragma once
// The door through which the hero leaves a scene, on the door's root object. The session controller
// finds the first one of a freshly loaded scene and opens it at the right moment.
#include "platform/core/Component.h"

class ExitDoor;

class Door : public Platform::Component {
    GA_COMPONENT(Door, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<Door>& t);

    /// The leaf that does the work; null when the scene set-up gives none.
    ::ExitDoor* ExitDoor() const;
    /// Opens the exit: forwards to the leaf (nothing happens without one, logged).
    void OpenExitDoor();

private:
    Platform::Ref<::ExitDoor> exitDoor;
};
