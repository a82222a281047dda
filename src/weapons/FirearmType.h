#pragma once
// The kind of a firearm. It picks the hero's animation layer and the shot event his clips raise;
// ComingSoon is shown in the upgrade screen but cannot be upgraded.
#include <cstdint>

#include "platform/core/FieldCodec.h"

namespace Weapons {

enum class FirearmType : std::int32_t { Pistol = 0, Shotgun = 1, Rifle = 2, Other = 3, ComingSoon = 4 };

}  // namespace Weapons

GA_ENUM_NAMES(Weapons::FirearmType, {"Pistol", Weapons::FirearmType::Pistol},
              {"Shotgun", Weapons::FirearmType::Shotgun}, {"Rifle", Weapons::FirearmType::Rifle},
              {"Other", Weapons::FirearmType::Other}, {"ComingSoon", Weapons::FirearmType::ComingSoon})
