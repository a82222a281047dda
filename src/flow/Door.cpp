/*
 * Passes a request to open the exit on to the linked ExitDoor, or logs an error when the link is
 * empty.
 */
#include "flow/Door.h"

#include "flow/ExitDoor.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

void Door::Describe(Platform::TypeBuilder<Door>& t) {
    t.Field("exitDoor", &Door::exitDoor);
    t.Operation("OpenExitDoor", &Door::OpenExitDoor);
}

::ExitDoor* Door::ExitDoor() const {
    return exitDoor.Get();
}

void Door::OpenExitDoor() {
    if (exitDoor) {
        exitDoor->OpenExitDoor();
        return;
    }
    Platform::Log::Error("door '{}' has no exitDoor set; the exit cannot open", gameObject().Name());
}

GA_REGISTER_COMPONENT(Door)
