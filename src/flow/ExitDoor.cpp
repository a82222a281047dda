#include "flow/ExitDoor.h"

void ExitDoor::Describe(Platform::TypeBuilder<ExitDoor>& t) {
    t.Operation("OpenExitDoor", &ExitDoor::OpenExitDoor);
}

void ExitDoor::OpenExitDoor() {
    OnOpenDoor.Raise();
}

GA_REGISTER_COMPONENT(ExitDoor)
