/*
 * Holds the current grenade record in memory and mirrors its changes to the save store. The
 * constructor picks the saved current record, else a saved record of the default kind, else a new
 * default, and then subscribes to the record's update event, whose handler stores it.
 */
#include "game_data/PlayerData.h"

#include "game_data/ArmamendData.h"
#include "platform/log/Log.h"

namespace {

// This text is compared with the keys of saved records, so another spelling would no longer find
// stocks already stored.
constexpr const char* defaultGrenadeKey = "Greanade1";
constexpr int defaultGrenadeCount = 3;
constexpr int defaultGrenadeUpgradeLevel = 1;

}  // namespace

PlayerData::PlayerData() {
    if (auto used = ArmamendData::GetPlayerUsedGrenade()) {
        nowUsedGrenadeData = std::make_unique<Weapons::GrenadeData>(*used);
    } else {
        // A current key that names no record must not cost the player a stock that the list still
        // holds for the default kind: that record is kept as it is.
        std::optional<Weapons::GrenadeData> kept;
        if (auto grenadesData = ArmamendData::GetGrenadesData()) {
            for (const auto& grenadeData : *grenadesData) {
                if (grenadeData.Key == defaultGrenadeKey) {
                    kept = grenadeData;
                    break;
                }
            }
        }
        if (kept) {
            Platform::Log::Warning(
                "the current grenade kind names no saved stock; using the saved {} stock of {}",
                defaultGrenadeKey, kept->Count);
            nowUsedGrenadeData = std::make_unique<Weapons::GrenadeData>(*kept);
        } else {
            nowUsedGrenadeData = std::make_unique<Weapons::GrenadeData>(
                defaultGrenadeKey, defaultGrenadeCount, defaultGrenadeUpgradeLevel);
        }
        // Both the key and the record are stored; with either one missing, the next construction
        // would fall back to this branch again.
        ArmamendData::SavePlayerUsedGrenade(defaultGrenadeKey);
        ArmamendData::UpdateGrenadesData(*nowUsedGrenadeData);
    }
    updateSubscription = nowUsedGrenadeData->OnUpdateGrenateData.Subscribe(
        [](Weapons::GrenadeData& record) { ArmamendData::UpdateGrenadesData(record); });
}

PlayerData::~PlayerData() {
    // Runs before the members are destroyed, so the record that owns the event still exists here.
    nowUsedGrenadeData->OnUpdateGrenateData.Unsubscribe(updateSubscription);
}

void PlayerData::UpdateNowUsedGrenade(const Weapons::GrenadeData& grenadeData) {
    nowUsedGrenadeData->UpdateData(grenadeData);
    ArmamendData::UpdateGrenadesData(*nowUsedGrenadeData);
}
