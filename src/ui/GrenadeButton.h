#pragma once
// Stand-in for the HUD's grenade button until the HUD is built: pressing it takes one grenade of the
// current kind off the stock and tells the hero to throw it.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Weapons {
class GrenadeData;
}

class GrenadeButton : public Platform::Component {
    GA_COMPONENT(GrenadeButton, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<GrenadeButton>& t);

    /// Takes one grenade off the current record and raises OnClick with it; nothing without stock.
    void Click();

    Platform::Event<GrenadeButton, Weapons::GrenadeData&> OnClick{this};
};
