#pragma once
// The run-long player data: the record of the hero's current grenade kind, shared by every user and
// written back to the save store at each change.
#include <memory>

#include "platform/core/Event.h"
#include "weapons/GrenadeData.h"

class PlayerData {
public:
    /// Loads the current grenade record; on a fresh install (or when the stored key names no record)
    /// it makes the default one, "Greanade1" with 3 grenades at upgrade level 1, and stores it.
    PlayerData();
    ~PlayerData();
    PlayerData(const PlayerData&) = delete;
    PlayerData& operator=(const PlayerData&) = delete;

    /// The hero's current grenade record; lives as long as this object.
    Weapons::GrenadeData& NowUsedGrenadeData() { return *nowUsedGrenadeData; }
    /// Copies `grenadeData`'s values into the current record and stores it.
    void UpdateNowUsedGrenade(const Weapons::GrenadeData& grenadeData);

private:
    std::unique_ptr<Weapons::GrenadeData> nowUsedGrenadeData;
    Platform::SubscriptionId updateSubscription = 0;
};
