/*
 * Spends one grenade of the current record per click and passes that record on.
 */
#include "ui/GrenadeButton.h"

#include "game_data/GameDataManager.h"
#include "game_data/PlayerData.h"
#include "weapons/GrenadeData.h"

void GrenadeButton::Describe(Platform::TypeBuilder<GrenadeButton>& t) {
    t.Operation("Click", &GrenadeButton::Click);
}

void GrenadeButton::Click() {
    Weapons::GrenadeData& grenade = GameDataManager::GetPlayerData().NowUsedGrenadeData();
    if (grenade.Count <= 0)
        return;
    // Removal comes first, so OnClick handlers get the record after it.
    grenade.RemoveGrenade(1);
    OnClick.Raise(grenade);
}

GA_REGISTER_COMPONENT(GrenadeButton)
