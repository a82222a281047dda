/*
 * Keeps one selected firearm, as an index and an asset reference set together, and draws the panel
 * from it. Paging changes the selection and refreshes; a purchase changes the balance and the
 * asset, refreshes, then reports to analytics and to listeners. UpdatePanel selects nothing
 * itself, so Init or another selection has to come before the panel can show a firearm. The
 * upgrade button's subscription lives from Open to Close or OnDestroy.
 */
#include "ui/screens/upgrade/FirearmsUpgradePanel.h"

#include "analytics/AnalyticsManager.h"
#include "economy/CurrencyManager.h"
#include "flow/GameAssets.h"
#include "game_data/GameDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/CellBar.h"
#include "weapons/FirearmAsset.h"
#include "weapons/FirearmsAssetsCollections.h"

namespace UI::Screens {

namespace {

// Null when the game assets or their collection are not there; callers treat that like an empty
// catalogue.
const Assets::FirearmsAssetsCollections* Catalogue() {
    const GameAssets* assets = GameAssets::Instance();
    return assets != nullptr ? assets->FirearmsAssetsCollections() : nullptr;
}

bool IsComingSoon(const Assets::FirearmAsset& asset) {
    return asset.FirearmType() == Weapons::FirearmType::ComingSoon;
}

}  // namespace

void FirearmsUpgradePanel::Describe(Platform::TypeBuilder<FirearmsUpgradePanel>& t) {
    t.Field("weaponNameText", &FirearmsUpgradePanel::weaponNameText);
    t.Field("weaponLevelText", &FirearmsUpgradePanel::weaponLevelText);
    t.Field("weaponIconImage", &FirearmsUpgradePanel::weaponIconImage);
    t.Field("weaponGlowIconImage", &FirearmsUpgradePanel::weaponGlowIconImage);
    t.Field("powerStatBar", &FirearmsUpgradePanel::powerStatBar);
    t.Field("fireRateStatBar", &FirearmsUpgradePanel::fireRateStatBar);
    t.Field("bulletsStatBar", &FirearmsUpgradePanel::bulletsStatBar);
    t.Field("priceUpgradeText", &FirearmsUpgradePanel::priceUpgradeText);
    t.Field("upgradeButton", &FirearmsUpgradePanel::upgradeButton);
    t.Operation("ChangeFirearmButton", &FirearmsUpgradePanel::ChangeFirearmButton);
    t.Operation("UpgradeButtonClick", &FirearmsUpgradePanel::UpgradeButtonClick);
}

int FirearmsUpgradePanel::CountFirearms() const {
    const auto* catalogue = Catalogue();
    return catalogue != nullptr ? static_cast<int>(catalogue->AllFirearms().size()) : 0;
}

void FirearmsUpgradePanel::Open() {
    UpdatePanel();
    // An id of 0 means not attached. Without this check a second Open would subscribe again, and
    // one tap would then sell two upgrade steps.
    if (upgradeSubscription == 0) {
        if (Platform::Button* button = upgradeButton.Get()) {
            // The button itself is remembered, so Detach unsubscribes from the one that was
            // subscribed to even if upgradeButton has since been set to another.
            attachedButton = button;
            upgradeSubscription = button->OnClick.Subscribe([this] { UpgradeButtonClick(); });
        }
    }
    Panel_Base::Open();
}

void FirearmsUpgradePanel::Close() {
    Detach();
    Panel_Base::Close();
    // The next UpdatePanel switches the glow on again unless the firearm is coming soon.
    if (Platform::Image* glow = weaponGlowIconImage.Get())
        glow->SetEnabled(false);
}

void FirearmsUpgradePanel::OnDestroy() {
    Detach();
}

// May run twice, as when Close is followed by OnDestroy: the first run clears the button
// reference, so the second finds nothing to unsubscribe.
void FirearmsUpgradePanel::Detach() {
    if (Platform::Button* button = attachedButton.Get())
        button->OnClick.Unsubscribe(upgradeSubscription);
    attachedButton = nullptr;
    upgradeSubscription = 0;
}

void FirearmsUpgradePanel::Init() {
    SetNowSelectFirearmsIndex(0);
}

void FirearmsUpgradePanel::SetNowSelectFirearmsIndex(int value) {
    const auto* catalogue = Catalogue();
    const int last = CountFirearms() - 1;
    // With nothing to select, the index and the asset are reset together, so no stale firearm can
    // be shown or sold.
    if (catalogue == nullptr || last < 0) {
        nowSelectIndexFirearms = 0;
        nowSelectFirearmAsset = nullptr;
        return;
    }
    // An index out of range goes to the opposite end and is not reduced by a remainder. With 5
    // firearms, 4 + 1 = 5 becomes 0 and 0 - 1 becomes 4, but 7 also becomes 0, not 2.
    if (value > last)
        value = 0;
    else if (value < 0)
        value = last;
    nowSelectIndexFirearms = value;
    nowSelectFirearmAsset = catalogue->AllFirearms()[static_cast<std::size_t>(value)].Get();
}

void FirearmsUpgradePanel::ChangeFirearmButton(int changeValue) {
    SetNowSelectFirearmsIndex(nowSelectIndexFirearms + changeValue);
    UpdatePanel();
}

void FirearmsUpgradePanel::UpdatePanel() {
    const Assets::FirearmAsset* asset = nowSelectFirearmAsset.Get();
    // Before the first selection, or with an empty catalogue, the texts and icons stay as they are
    // and only the button is turned off.
    if (asset == nullptr) {
        if (Platform::Button* button = upgradeButton.Get())
            button->SetInteractable(false);
        return;
    }
    const Weapons::FirearmData data = asset->GetFireamsData();
    const bool comingSoon = IsComingSoon(*asset);
    const int price = asset->GetUpgradePrice();
    if (Platform::Image* icon = weaponIconImage.Get())
        icon->SetSprite(asset->Sprite());
    if (Platform::Image* glow = weaponGlowIconImage.Get()) {
        glow->SetSprite(asset->GlowSprite());
        glow->SetEnabled(!comingSoon);
    }
    if (Platform::Text* name = weaponNameText.Get())
        name->SetText(asset->NameFirearm());
    if (Platform::Text* level = weaponLevelText.Get())
        level->SetText("Level: " + std::to_string(data.Level));
    // Step 0 already fills one cell, so a firearm never upgraded does not show empty bars; step 3
    // fills 4.
    const int cells = data.UpgradeLevel + 1;
    if (UI::CellBar* bar = powerStatBar.Get())
        bar->Fill(cells);
    if (UI::CellBar* bar = fireRateStatBar.Get())
        bar->Fill(cells);
    if (UI::CellBar* bar = bulletsStatBar.Get()) {
        // A firearm with endless or maximum bullets shows a full bar whatever its upgrade step.
        if (asset->IsInfinityBullets() || asset->IsMaxCountBullets())
            bar->FullFill();
        else
            bar->Fill(cells);
    }
    if (Platform::Text* text = priceUpgradeText.Get())
        text->SetText(std::to_string(price));
    const Economy::CurrencyManager* currency = Economy::CurrencyManager::Instance();
    // Worked out afresh on each refresh, so a purchase that leaves too few coins for the next
    // price disables the button at once. A missing currency manager also disables it.
    if (Platform::Button* button = upgradeButton.Get())
        button->SetInteractable(!comingSoon && currency != nullptr && currency->IsEnoughCoins(price));
}

// Checks everything again instead of relying on the button's state, then sells, refreshes and
// reports.
void FirearmsUpgradePanel::UpgradeButtonClick() {
    Platform::Log::Info("A-1");
    Assets::FirearmAsset* asset = nowSelectFirearmAsset.Get();
    Economy::CurrencyManager* currency = Economy::CurrencyManager::Instance();
    if (asset == nullptr || currency == nullptr)
        return;
    // The button of such a firearm is never interactable, but a bound call or a bot may still come.
    if (IsComingSoon(*asset)) {
        Platform::Log::Warning("firearm '{}' is coming soon and cannot be upgraded", asset->Key());
        return;
    }
    // Read once before the sale, so the check, the deduction and the purchase event share one
    // amount even if the new step has another price.
    const int price = asset->GetUpgradePrice();
    if (!currency->IsEnoughCoins(price))
        return;
    Platform::Log::Info("A-2");
    // The coins and the step change inside one save, so the stored data cannot hold a payment
    // without its upgrade.
    GameDataManager::SaveTogether([&] {
        currency->RemoveCoins(price, true);
        asset->UpUpgradeLevel();
    });
    // Fetched after the sale because the log line and the event carry the new levels.
    const Weapons::FirearmData data = asset->GetFireamsData();
    Platform::Log::Info("{}", data.UpgradeLevel);
    UpdatePanel();
    if (Analytics::AnalyticsManager* analytics = Analytics::AnalyticsManager::Instance())
        analytics->UpgradeWeaponEvent(*asset);
    // Raised last, when the panel already shows the new state; listeners get the balance after the
    // deduction.
    OnUpgradePurchased.Raise({asset->Key(), price, data.Level, data.UpgradeLevel, currency->GetCoins()});
}

GA_REGISTER_COMPONENT(FirearmsUpgradePanel)

}  // namespace UI::Screens
