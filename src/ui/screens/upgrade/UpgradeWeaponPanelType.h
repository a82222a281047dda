#pragma once
// The tabs of the weapon upgrade screen.
#include <cstdint>

#include "platform/core/FieldCodec.h"

namespace UI::Screens {

enum class UpgradeWeaponPanelType : std::int32_t { Firearms = 0, Grenade = 1 };

}  // namespace UI::Screens

GA_ENUM_NAMES(UI::Screens::UpgradeWeaponPanelType,
              {"Firearms", UI::Screens::UpgradeWeaponPanelType::Firearms},
              {"Grenade", UI::Screens::UpgradeWeaponPanelType::Grenade})
