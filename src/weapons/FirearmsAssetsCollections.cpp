/*
 * Finds firearms by key in a linear scan, and reorders the list on load so that the default
 * firearm leads it.
 */
#include "weapons/FirearmsAssetsCollections.h"

#include <algorithm>
#include <utility>

#include "platform/core/Component.h"
#include "weapons/FirearmAsset.h"

namespace Assets {

void FirearmsAssetsCollections::Describe(Platform::TypeBuilder<FirearmsAssetsCollections>& t) {
    t.Field("allFirearms", &FirearmsAssetsCollections::allFirearms);
    t.Field("defaultFirearm", &FirearmsAssetsCollections::defaultFirearm);
}

FirearmAsset* FirearmsAssetsCollections::GetFirearmsAsset(std::string_view key) const {
    for (const auto& firearm : allFirearms) {
        // Unset entries are skipped, so a hole in the list does not end the search.
        if (firearm && firearm->Key() == key)
            return firearm.Get();
    }
    return nullptr;
}

void FirearmsAssetsCollections::MoveDefaultFirst() {
    if (!defaultFirearm || allFirearms.empty())
        return;
    const auto found = std::find(allFirearms.begin(), allFirearms.end(), defaultFirearm);
    // Already in place, which also makes a repeated call leave the order alone.
    if (found == allFirearms.begin())
        return;
    if (found != allFirearms.end()) {
        // A swap, not a shift: with C as the default, A B C becomes C B A.
        std::iter_swap(allFirearms.begin(), found);
        return;
    }
    // The default is not listed: with D as the default, A B C becomes D B C A, so no entry is
    // lost.
    Platform::Ref<FirearmAsset> former = std::exchange(allFirearms.front(), defaultFirearm);
    allFirearms.push_back(former);
}

void FirearmsAssetsCollections::OnLoaded() {
    MoveDefaultFirst();
}

GA_REGISTER_ASSET(FirearmsAssetsCollections)

}  // namespace Assets
