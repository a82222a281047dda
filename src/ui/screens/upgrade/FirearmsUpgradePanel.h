#pragma once
// The firearms tab of the weapon upgrade screen: pages through the catalogue's firearms (the arrows
// wrap round), shows the selected one's level, stat cells and next upgrade price, and sells that
// upgrade for coins. The balance and the new upgrade step are stored in one transaction.
//
// Lifecycle:
//   Open   refreshes, attaches UpgradeButtonClick to the upgrade button (once however often it is
//          opened), activates the panel
//   Close  detaches it, deactivates the panel, hides the glow
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "ui/base/Panel_Base.h"
#include "weapons/FirearmAsset.h"

namespace Platform {
class Button;
class Image;
class Text;
}  // namespace Platform
namespace UI {
class CellBar;
}

namespace UI::Screens {

/// One upgrade sold, with the values after it.
struct FirearmUpgradePurchase {
    std::string key;
    int price = 0;
    int firearmLevel = 1;
    int upgradeLevel = 0;
    int balance = 0;
};

class FirearmsUpgradePanel : public UI::Panel_Base {
    GA_COMPONENT(FirearmsUpgradePanel, UI::Panel_Base)
public:
    static void Describe(Platform::TypeBuilder<FirearmsUpgradePanel>& t);

    void Open() override;
    void Close() override;
    /// Shows the selected firearm.
    void UpdatePanel() override;
    /// Selects the first firearm.
    void Init();
    /// Selects index `value`, wrapping round: past the last is the first, below 0 the last.
    void SetNowSelectFirearmsIndex(int value);
    /// The arrows: -1 previous, +1 next; then refreshes.
    void ChangeFirearmButton(int changeValue);
    /// Sells the selected firearm's next upgrade step when the balance covers its price; nothing
    /// for a firearm that is coming soon, or with too few coins.
    void UpgradeButtonClick();

    Assets::FirearmAsset* NowSelectFirearmAsset() const { return nowSelectFirearmAsset.Get(); }
    int NowSelectIndexFirearms() const { return nowSelectIndexFirearms; }
    /// The number of firearms in the catalogue.
    int CountFirearms() const;

    /// Raised after each upgrade sold.
    Platform::Event<FirearmsUpgradePanel, const FirearmUpgradePurchase&> OnUpgradePurchased{this};

protected:
    void OnDestroy() override;

private:
    void Detach();

    // designer-set
    Platform::Ref<Platform::Text> weaponNameText;
    Platform::Ref<Platform::Text> weaponLevelText;
    Platform::Ref<Platform::Image> weaponIconImage;
    Platform::Ref<Platform::Image> weaponGlowIconImage;
    Platform::Ref<UI::CellBar> powerStatBar;
    Platform::Ref<UI::CellBar> fireRateStatBar;
    Platform::Ref<UI::CellBar> bulletsStatBar;
    Platform::Ref<Platform::Text> priceUpgradeText;
    Platform::Ref<Platform::Button> upgradeButton;

    Platform::Ref<Assets::FirearmAsset> nowSelectFirearmAsset;
    int nowSelectIndexFirearms = 0;
    Platform::Ref<Platform::Button> attachedButton;
    Platform::SubscriptionId upgradeSubscription = 0;
};

}  // namespace UI::Screens
