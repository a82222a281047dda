#pragma once
// The grenades tab of the weapon upgrade screen: pages through the catalogue's grenade kinds (the
// arrows wrap round), shows the selected kind's picture, stat cells and price, and sells one grenade
// at a time to the stock the hero uses. A kind that is not open shows its silhouette and "Coming
// soon!" and is never sold. The balance and the new stock are stored in one transaction.
//
// Lifecycle:
//   Open   refreshes, activates the panel, attaches BuyButtonCkick to the buy button (once)
//   Close  detaches it, deactivates the panel
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "ui/base/Panel_Base.h"
#include "weapons/GrenadeAsset.h"

namespace Platform {
class Button;
class Image;
class Text;
}  // namespace Platform
namespace UI {
class CellBar;
}

namespace UI::Screens {

/// One grenade sold, with the values after it.
struct GrenadePurchase {
    std::string key;  ///< the kind bought (its asset's key)
    int price = 0;
    int count = 0;  ///< the stock the hero uses now
    int balance = 0;
};

class GrenadeUpgradePanel : public UI::Panel_Base {
    GA_COMPONENT(GrenadeUpgradePanel, UI::Panel_Base)
public:
    static void Describe(Platform::TypeBuilder<GrenadeUpgradePanel>& t);

    /// The name shown for a kind that is not open.
    static constexpr const char* ComingSoonText = "Coming soon!";

    void Open() override;
    void Close() override;
    /// Shows the selected kind.
    void UpdatePanel() override;
    /// Selects the first kind.
    void Init();
    /// Selects index `value`, wrapping round: past the last is the first, below 0 the last.
    void SetNowSelectGrenadesIndex(int value);
    /// The arrows: -1 previous, +1 next; then refreshes.
    void ChangeGrenadeButton(int changeValue);
    /// Sells one grenade, added to the stock the hero uses, when the kind is open and the balance
    /// covers its price; nothing otherwise.
    void BuyButtonCkick();

    Assets::GrenadeAsset* NowSelectGranadeAsset() const { return nowSelectGranadeAsset.Get(); }
    int NowSelectIndexGrenades() const { return nowSelectIndexGrenades; }
    /// The number of kinds in the catalogue.
    int CountGrenades() const;

    /// Raised after each grenade sold.
    Platform::Event<GrenadeUpgradePanel, const GrenadePurchase&> OnGrenadePurchased{this};

protected:
    void OnDestroy() override;

private:
    void Detach();

    // designer-set
    Platform::Ref<Platform::Text> weaponNameText;
    Platform::Ref<Platform::Image> weaponIconImage;
    Platform::Ref<UI::CellBar> powerStatBar;
    Platform::Ref<UI::CellBar> explosionRadiusStatBar;
    Platform::Ref<Platform::Text> priceText;
    Platform::Ref<Platform::Button> buyButton;

    Platform::Ref<Assets::GrenadeAsset> nowSelectGranadeAsset;
    int nowSelectIndexGrenades = 0;
    Platform::Ref<Platform::Button> attachedButton;
    Platform::SubscriptionId buySubscription = 0;
};

}  // namespace UI::Screens
