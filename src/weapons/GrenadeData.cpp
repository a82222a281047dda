/*
 * Changes a grenade stock and announces the change to the record's own subscribers, and converts
 * the record to and from JSON. Additions and removals share one path that clamps the count before
 * raising events, while plain assignment and FromJson change the fields silently.
 */
#include "weapons/GrenadeData.h"

#include <algorithm>
#include <limits>

#include "flow/GameAssets.h"
#include "game_data/JsonValue.h"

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
    // In 64 bits so that a huge addition saturates instead of wrapping round to a negative stock.
    const long long sum = static_cast<long long>(Count) + addValue;
    Count = static_cast<int>(std::clamp<long long>(sum, 0, std::numeric_limits<int>::max()));
    OnUpdateGrenateData.Raise(*this);
    // Listeners get the requested number, which is larger than the actual change when the stock
    // hits the int limit.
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
    if (!GameDataJson::ReadMember(json, "Key", Key, problem) ||
        !GameDataJson::ReadMember(json, "Count", Count, problem) ||
        !GameDataJson::ReadMember(json, "UpgradeLevel", UpgradeLevel, problem))
        return false;
    Count = std::max(0, Count);
    return true;
}

}  // namespace Weapons
