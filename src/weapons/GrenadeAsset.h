#pragma once
// One grenade kind as the menu shows it: name, stat cells, price per grenade, pictures, and whether
// it can be bought yet. The live grenade of the kind is its template (Grenade), matched by key.
#include <string>

#include "platform/core/DataAsset.h"

namespace Assets {

class GrenadeAsset : public Platform::DataAsset {
    GA_ASSET(GrenadeAsset, Platform::DataAsset)
public:
    static void Describe(Platform::TypeBuilder<GrenadeAsset>& t);

    const std::string& Key() const { return key; }
    const std::string& GrenadeName() const { return grenadeName; }
    /// Filled cells of the power bar, 1..5.
    int Power() const { return power; }
    /// Filled cells of the radius bar, 1..5.
    int ExplosionRadius() const { return explosionRadius; }
    /// Coins per grenade, never below 0.
    int Price() const { return price; }
    /// Sprite names: the picture, and the outline shown while the kind is not open.
    const std::string& Icon() const { return icon; }
    const std::string& SilhouetteIcon() const { return silhouetteIcon; }
    /// False: shown as "Coming soon!" and never sold.
    bool IsOpen() const { return isOpen; }

    /// Holds the cells within 1..5 and the price at 0 or more, naming the asset in a warning.
    void OnLoaded() override;

    std::string key;
    std::string grenadeName;
    int power = 1;
    int explosionRadius = 1;
    int price = 0;
    std::string icon;
    std::string silhouetteIcon;
    bool isOpen = false;
};

}  // namespace Assets
