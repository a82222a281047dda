#pragma once
// The live grenade on a grenade template. For now it only carries its kind's key, which the asset
// registry matches against the saved stock records; arming and exploding come with the grenades.
#include <string>

#include "platform/core/Component.h"

namespace Weapons {

class GrenadeData;

class Grenade : public Platform::Component {
    GA_COMPONENT(Grenade, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<Grenade>& t);

    /// The kind's identity; matches GrenadeData::Key.
    const std::string& Key() const { return key; }
    /// Arms a thrown copy with its kind's record; arming is not built yet, so it only remembers it.
    void Init(GrenadeData& grenadeData) { armedWith = &grenadeData; }
    /// The record of the last Init; nullptr before.
    const GrenadeData* ArmedWith() const { return armedWith; }

private:
    std::string key;
    const GrenadeData* armedWith = nullptr;
};

}  // namespace Weapons
