/*
 * Keeps the agent and the enabled flag that concrete destination setters share; choosing a
 * destination and announcing it is left to them.
 */
#include "mechanics/DestinationSetter_Base.h"

#include "platform/navigation/PathAgent.h"

namespace Mechanics::Move {

GA_REGISTER_ABSTRACT_COMPONENT(DestinationSetter_Base)

void DestinationSetter_Base::Init(Platform::PathAgent* value) {
    agent = value;
}

void DestinationSetter_Base::SetIsEnabled(bool value) {
    isEnabled = value;
}

Platform::PathAgent* DestinationSetter_Base::AI() const {
    return agent.Get();
}

}  // namespace Mechanics::Move
