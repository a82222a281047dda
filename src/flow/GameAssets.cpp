#include "flow/GameAssets.h"

#include "platform/core/Engine.h"
#include "weapons/FirearmsAssetsCollections.h"
#include "weapons/Grenade.h"
#include "weapons/GrenadeData.h"
#include "weapons/GrenadesAssetsCollections.h"

namespace {
GameAssets* instance = nullptr;
}

void GameAssets::Describe(Platform::TypeBuilder<GameAssets>& t) {
    t.Field("firearmsAssetsCollections", &GameAssets::firearmsAssetsCollections);
    t.Field("grenadesAssetsCollections", &GameAssets::grenadesAssetsCollections);
    t.Field("grenadesCollections", &GameAssets::grenadesCollections);
}

GameAssets* GameAssets::Instance() {
    return instance;
}

void GameAssets::Awake() {
    if (instance != nullptr && instance != this) {
        engine().Destroy(gameObject());
        return;
    }
    instance = this;
    engine().DontDestroyOnLoad(gameObject());
}

void GameAssets::OnDestroy() {
    if (instance == this)
        instance = nullptr;
}

Assets::FirearmsAssetsCollections* GameAssets::FirearmsAssetsCollections() const {
    return firearmsAssetsCollections.Get();
}

Assets::GrenadesAssetsCollections* GameAssets::GrenadesAssetsCollections() const {
    return grenadesAssetsCollections.Get();
}

Weapons::Grenade* GameAssets::FindGrenade(const Weapons::GrenadeData& grenadeData) const {
    for (const auto& grenade : grenadesCollections) {
        if (grenade && grenade->Key() == grenadeData.Key)
            return grenade.Get();
    }
    return nullptr;
}

GA_REGISTER_COMPONENT(GameAssets)
