#pragma once
// The catalogue of firearm kinds, in the order the upgrade screens page through them. The default
// firearm always sits at position 0 of the list: the designer's edit (here: loading the asset)
// moves it there.
#include <string_view>
#include <vector>

#include "platform/core/DataAsset.h"
#include "platform/core/Object.h"
#include "weapons/FirearmAsset.h"

namespace Assets {

class FirearmsAssetsCollections : public Platform::DataAsset {
    GA_ASSET(FirearmsAssetsCollections, Platform::DataAsset)
public:
    static void Describe(Platform::TypeBuilder<FirearmsAssetsCollections>& t);

    /// Every firearm kind, default first.
    const std::vector<Platform::Ref<FirearmAsset>>& AllFirearms() const { return allFirearms; }
    /// The hero's own firearm; null when unset.
    FirearmAsset* DefaultFirearm() const { return defaultFirearm.Get(); }
    /// The first asset whose key equals `key` exactly; null when none does.
    FirearmAsset* GetFirearmsAsset(std::string_view key) const;

    /// Puts the default at position 0: it swaps with entry 0 when it is further down the list, or
    /// takes entry 0's place (which moves to the end) when it is not in the list. Nothing happens
    /// while the default is unset or the list is empty.
    void MoveDefaultFirst();
    void OnLoaded() override;

    std::vector<Platform::Ref<FirearmAsset>> allFirearms;
    Platform::Ref<FirearmAsset> defaultFirearm;
};

}  // namespace Assets
