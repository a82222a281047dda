#pragma once
// The persistent access point to the weapon and grenade catalogues and to the grenade templates.
// One per game, in the first scene; a second copy destroys its own scene object.
#include <vector>

#include "platform/core/Component.h"

namespace Assets {
class FirearmsAssetsCollections;
class GrenadesAssetsCollections;
}  // namespace Assets
namespace Weapons {
class Grenade;
class GrenadeData;
}  // namespace Weapons

class GameAssets : public Platform::Component {
    GA_COMPONENT(GameAssets, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<GameAssets>& t);

    /// The live registry; null before the first scene has woken it and after it is gone.
    static GameAssets* Instance();

    Assets::FirearmsAssetsCollections* FirearmsAssetsCollections() const;
    Assets::GrenadesAssetsCollections* GrenadesAssetsCollections() const;
    /// The first grenade template whose key equals the record's Key; null when none matches.
    Weapons::Grenade* FindGrenade(const Weapons::GrenadeData& grenadeData) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Ref<Assets::FirearmsAssetsCollections> firearmsAssetsCollections;
    Platform::Ref<Assets::GrenadesAssetsCollections> grenadesAssetsCollections;
    std::vector<Platform::Ref<Weapons::Grenade>> grenadesCollections;
};
