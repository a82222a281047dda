#pragma once
// One talent as the designer authors it: its identity, texts, card icon and buff entries. Loaded once
// from content/assets/Talents and shared for the whole run; what the player owns of it is a saved
// TalentData with the same key (see TalentsManager).
#include <string>
#include <vector>

#include "boosters/talents/TalentBuffValue.h"
#include "platform/core/DataAsset.h"

namespace Boosters::Talents {

class Talent : public Platform::DataAsset {
    GA_ASSET(Talent, Platform::DataAsset)
public:
    static void Describe(Platform::TypeBuilder<Talent>& t);

    /// Identity: an owned record belongs to the asset whose key equals its Key exactly.
    const std::string& Key() const { return key; }
    /// Card title; also the name sent with the talent-chosen analytics event.
    const std::string& NameTalent() const { return nameTalant; }
    /// The buff entries, in authored order.
    const std::vector<TalentBuffValue>& BuffValues() const { return buffValues; }
    /// Sprite name of the card icon.
    const std::string& Icon() const { return icon; }
    /// The text of the offer card.
    const std::string& ShortDescription() const { return shortDescription; }
    /// Copied into the owned record; no screen shows it.
    const std::string& FullDescription() const { return fullDescription; }

    /// The owned record's Level; 1 when the player does not own this talent (or no manager runs).
    int GetLevel() const;
    /// The level a pick now would give: the owned Level + 1, else 1.
    int GetNextLevel() const;

    std::string key;
    std::string nameTalant;
    std::vector<TalentBuffValue> buffValues;
    std::string icon;
    std::string shortDescription;
    std::string fullDescription;
};

}  // namespace Boosters::Talents
