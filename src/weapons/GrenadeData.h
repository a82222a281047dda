#pragma once
// The player's stock of one grenade kind, kept in the save store's grenade list. Its events are not
// stored: copying a record copies Key, Count and UpgradeLevel and leaves the copy's subscribers empty,
// so records read from the store are plain values while the shared one in use keeps its listeners.
#include <nlohmann/json.hpp>

#include <string>

#include "platform/core/Event.h"

namespace Weapons {

class Grenade;

class GrenadeData {
public:
    GrenadeData() = default;
    GrenadeData(std::string key, int count, int upgradeLevel);
    GrenadeData(const GrenadeData& other);
    GrenadeData& operator=(const GrenadeData& other);

    /// The kind's identity; matches the grenade template's key.
    std::string Key;
    /// Grenades in stock; never below 0 when changed through the operations below.
    int Count = 0;
    int UpgradeLevel = 0;

    /// Count = Count + addValue held within 0..1,000,000 (SaveKeys::GrenadeCountRange); raises
    /// OnUpdateGrenateData, then OnAddedGrenades when addValue is positive.
    void AddGrenade(int addValue);
    /// AddGrenade(-removeValue).
    void RemoveGrenade(int removeValue);
    /// Copies Key, Count and UpgradeLevel from `other`, then raises OnUpdateGrenateData.
    void UpdateData(const GrenadeData& other);
    /// The grenade template of this kind from the asset registry; null when there is none.
    Grenade* GetGrenade() const;

    /// Raised on every change made through the operations; the argument is this record.
    Platform::Event<GrenadeData, GrenadeData&> OnUpdateGrenateData{this};
    /// Raised when grenades are added; the argument is the number added.
    Platform::Event<GrenadeData, int> OnAddedGrenades{this};

    /// {"Key":…,"Count":…,"UpgradeLevel":…}, members in this order.
    nlohmann::ordered_json ToJson() const;
    /// Reads the members present (names matched ignoring case); false with `problem` set when one has
    /// the wrong kind or a number outside its range (SaveKeys::GrenadeCountRange, a negative Count too).
    bool FromJson(const nlohmann::json& json, std::string& problem);
};

}  // namespace Weapons
