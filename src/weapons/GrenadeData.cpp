#include "weapons/GrenadeData.h"

#include "flow/GameAssets.h"
#include "game_data/JsonValue.h"
#include "game_data/SaveKeys.h"

namespace Weapons {

GrenadeData::GrenadeData(std::string key, int count, int upgradeLevel)
    : Key(std::move(key)), Count(count), UpgradeLevel(upgradeLevel) {}

// The events are left out of the list, so they take their {this} initialisers and belong to the
// copy, not to `other`.
GrenadeData::GrenadeData(const GrenadeData& other)
    : Key(other.Key), Count(other.Count), UpgradeLevel(other.UpgradeLevel) {}

// This record's events are not touched, so its subscribers survive an assignment; UpdateData
// relies on that to notify them afterwards.
GrenadeData& GrenadeData::operator=(const GrenadeData& other) {
    Key = other.Key;
    Count = other.Count;
    UpgradeLevel = other.UpgradeLevel;
    return *this;
}

void GrenadeData::AddGrenade(int addValue) {
    // In 64 bits so that a huge addition saturates instead of wrapping round to a negative stock; the
    // top is the most the store reads back.
    Count = SaveKeys::GrenadeCountRange.Saturate(static_cast<long long>(Count) + addValue);
    OnUpdateGrenateData.Raise(*this);
    if (addValue > 0)
        OnAddedGrenades.Raise(addValue);
}

void GrenadeData::RemoveGrenade(int removeValue) {
    // Removing 5 from a stock of 3 gives -2, which is clamped to 0, and only the update event is
    // raised.
    AddGrenade(-removeValue);
}

void GrenadeData::UpdateData(const GrenadeData& other) {
    *this = other;
    OnUpdateGrenateData.Raise(*this);
}

Grenade* GrenadeData::GetGrenade() const {
    GameAssets* assets = GameAssets::Instance();
    return assets != nullptr ? assets->FindGrenade(*this) : nullptr;
}

nlohmann::ordered_json GrenadeData::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["Key"] = Key;
    json["Count"] = Count;
    json["UpgradeLevel"] = UpgradeLevel;
    return json;
}

bool GrenadeData::FromJson(const nlohmann::json& json, std::string& problem) {
    // A negative stock was never written by the game: the record is unreadable (and so kept aside),
    // not quietly made 0.
    return GameDataJson::ReadMember(json, "Key", Key, problem) &&
           GameDataJson::ReadMemberInRange(json, "Count", Count, SaveKeys::GrenadeCountRange, problem) &&
           GameDataJson::ReadMemberInRange(json, "UpgradeLevel", UpgradeLevel,
                                           SaveKeys::GrenadeUpgradeLevelRange, problem);
}

}  // namespace Weapons
