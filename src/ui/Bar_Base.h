#pragma once
// The common base of the game's stat bars; it adds nothing of its own, so that screens can hold any
// bar by its base.
#include "platform/core/Component.h"

namespace UI::Bars {

class Bar_Base : public Platform::Component {
    GA_COMPONENT(Bar_Base, Platform::Component)
};

}  // namespace UI::Bars
