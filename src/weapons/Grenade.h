#pragma once
// The live grenade on a grenade template. For now it only carries its kind's key, which the asset
// registry matches against the saved stock records; arming and exploding come with the grenades.
#include <string>

#include "platform/core/Component.h"

namespace Weapons {

class Grenade : public Platform::Component {
    GA_COMPONENT(Grenade, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<Grenade>& t);

    /// The kind's identity; matches GrenadeData::Key.
    const std::string& Key() const { return key; }

private:
    std::string key;
};

}  // namespace Weapons
