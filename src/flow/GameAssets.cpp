/*
 * Gives later scenes one place to reach the weapon and grenade catalogues, and looks up a grenade
 * template by the key of its data record.
 */
#include "flow/GameAssets.h"

#include "platform/core/Engine.h"
#include "platform/core/SingleInstance.h"
#include "weapons/FirearmsAssetsCollections.h"
#include "weapons/Grenade.h"
#include "weapons/GrenadeData.h"
#include "weapons/GrenadesAssetsCollections.h"

namespace {
using Single = Platform::SingleInstance<GameAssets>;
}

void GameAssets::Describe(Platform::TypeBuilder<GameAssets>& t) {
    t.Field("firearmsAssetsCollections", &GameAssets::firearmsAssetsCollections);
    t.Field("grenadesAssetsCollections", &GameAssets::grenadesAssetsCollections);
    t.Field("grenadesCollections", &GameAssets::grenadesCollections);
}

GameAssets* GameAssets::Instance() {
    return Single::Instance();
}

void GameAssets::Awake() {
    // The pin keeps the winning copy alive through scene changes, so its references need to be set
    // up once.
    if (!Single::Claim(*this, Platform::SingleInstancePin::AcrossLoads))
        return;
}

void GameAssets::OnDestroy() {
    Single::Release(*this);
}

Assets::FirearmsAssetsCollections* GameAssets::FirearmsAssetsCollections() const {
    // Null when the reference is not set, so callers have to check.
    return firearmsAssetsCollections.Get();
}

Assets::GrenadesAssetsCollections* GameAssets::GrenadesAssetsCollections() const {
    return grenadesAssetsCollections.Get();
}

Weapons::Grenade* GameAssets::FindGrenade(const Weapons::GrenadeData& grenadeData) const {
    // Empty slots are skipped before their key is read. If two templates share a key, the earlier
    // one in the list wins.
    for (const auto& grenade : grenadesCollections) {
        if (grenade && grenade->Key() == grenadeData.Key)
            return grenade.Get();
    }
    return nullptr;
}

GA_REGISTER_COMPONENT(GameAssets)
