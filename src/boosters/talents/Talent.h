#pragma once
// Stand-in for the talent asset until talents are built: its key and buff entries.
#include <string>
#include <vector>

#include "boosters/talents/TalentBuffValue.h"
#include "platform/core/DataAsset.h"

namespace Boosters::Talents {

class Talent : public Platform::DataAsset {
    GA_ASSET(Talent, Platform::DataAsset)
public:
    static void Describe(Platform::TypeBuilder<Talent>& t);

    const std::string& Key() const { return key; }
    /// The buff entries, in authored order.
    const std::vector<TalentBuffValue>& BuffValues() const { return buffValues; }

    std::string key;
    std::vector<TalentBuffValue> buffValues;
};

}  // namespace Boosters::Talents
