/*
 * Reads and advances the saved upgrade progress of a firearm kind through GameDataManager. The
 * stat getters fetch the record for this key on each call and evaluate the upgrade table with it,
 * so the asset holds no progress itself. UpUpgradeLevel writes the record back and moves a counter
 * shared by all firearm assets, which Firearm compares to notice that its cached record is out of
 * date.
 */
#include "weapons/FirearmAsset.h"

#include "game_data/GameDataManager.h"
#include "game_data/SaveKeys.h"
#include "platform/log/Log.h"
#include "weapons/Bullet.h"

namespace Assets {

namespace {
std::uint64_t savedRevision = 0;
}  // namespace

void FirearmAsset::Describe(Platform::TypeBuilder<FirearmAsset>& t) {
    t.Field("firearmType", &FirearmAsset::firearmType);
    t.Field("key", &FirearmAsset::key);
    t.Field("nameFirearm", &FirearmAsset::nameFirearm);
    t.Field("bullet", &FirearmAsset::bullet);
    t.Field("sprite", &FirearmAsset::sprite);
    t.Field("glowSprite", &FirearmAsset::glowSprite);
    t.Field("isInfinityBullets", &FirearmAsset::isInfinityBullets);
    t.Field("isHasReloading", &FirearmAsset::isHasReloading);
    t.Field("upgradeData", &FirearmAsset::upgradeData);
}

Weapons::Bullet* FirearmAsset::Bullet() const {
    return bullet.Get();
}

Weapons::FirearmData FirearmAsset::GetFireamsData() const {
    if (const auto stored = GameDataManager::GetFirearmsData()) {
        for (const Weapons::FirearmData& data : *stored) {
            // The first exact match wins. A missing list and a missing key both fall through to
            // the fresh record.
            if (data.Key == key)
                return data;
        }
    }
    Weapons::FirearmData fresh;
    fresh.Key = key;
    fresh.Level = 1;
    fresh.UpgradeLevel = 0;
    return fresh;
}

int FirearmAsset::GetLevel() const {
    return GetFireamsData().Level;
}

int FirearmAsset::GetUpgradeLevel() const {
    return GetFireamsData().UpgradeLevel;
}

float FirearmAsset::GetPower() const {
    return upgradeData.GetPower(GetFireamsData());
}

float FirearmAsset::GetFireRate() const {
    return upgradeData.GetFireRate(GetFireamsData());
}

int FirearmAsset::GetCountBulletsInMagazine() const {
    return upgradeData.GetBullets(GetFireamsData());
}

int FirearmAsset::GetUpgradePrice() const {
    return upgradeData.GetPrice(GetFireamsData());
}

bool FirearmAsset::IsMaxCountBullets() const {
    return upgradeData.IsMaxCountBullets(GetFireamsData());
}

void FirearmAsset::UpUpgradeLevel() {
    Platform::Log::Info("AddLevel");
    Weapons::FirearmData data = GetFireamsData();
    // Held within what the store reads back: at the last level the steps stop at its last one.
    data.UpgradeLevel =
        SaveKeys::FirearmUpgradeLevelRange.Saturate(static_cast<long long>(data.UpgradeLevel) + 1);
    // Moving on to a new level keeps the total: level 1 step 5 becomes level 2 step 0, and
    // GetIncreaseCount gives 5 for both.
    if (data.UpgradeLevel > MaxUpgradeLevel - 1 && data.Level < SaveKeys::FirearmLevelRange.max) {
        data.Level = SaveKeys::FirearmLevelRange.Saturate(static_cast<long long>(data.Level) + 1);
        data.UpgradeLevel = 0;
    }
    GameDataManager::SaveFirearm(data);
    // Raised after the save, so whoever sees the new revision also reads the new record.
    ++savedRevision;
}

std::uint64_t FirearmAsset::SavedRevision() {
    return savedRevision;
}

GA_REGISTER_ASSET(FirearmAsset)

}  // namespace Assets
