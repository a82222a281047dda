/*
 * Keeps one selected grenade kind, draws it, and sells single grenades for coins into the player's
 * stock. Paging and buying both end in UpdatePanel, which derives the icon, name, price and button
 * state from the selection, the stock and the balance. A kind that is not open can be paged to but
 * not bought. Init or another selection has to come first, since UpdatePanel only turns the button
 * off while nothing is selected. The buy button is followed from Open until Close or OnDestroy.
 */
#include "ui/screens/upgrade/GrenadeUpgradePanel.h"

#include <fmt/format.h>

#include "analytics/AnalyticsManager.h"
#include "economy/CurrencyManager.h"
#include "flow/GameAssets.h"
#include "game_data/GameDataManager.h"
#include "game_data/PlayerData.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/CellBar.h"
#include "weapons/GrenadeAsset.h"
#include "weapons/GrenadeData.h"
#include "weapons/GrenadesAssetsCollections.h"

namespace UI::Screens {

namespace {

// Yields null without game assets, which counts as 0 grenades and clears the selection.
const Assets::GrenadesAssetsCollections* Catalogue() {
    const GameAssets* assets = GameAssets::Instance();
    return assets != nullptr ? assets->GrenadesAssetsCollections() : nullptr;
}

}  // namespace

void GrenadeUpgradePanel::Describe(Platform::TypeBuilder<GrenadeUpgradePanel>& t) {
    t.Field("weaponNameText", &GrenadeUpgradePanel::weaponNameText);
    t.Field("weaponIconImage", &GrenadeUpgradePanel::weaponIconImage);
    t.Field("powerStatBar", &GrenadeUpgradePanel::powerStatBar);
    t.Field("explosionRadiusStatBar", &GrenadeUpgradePanel::explosionRadiusStatBar);
    t.Field("priceText", &GrenadeUpgradePanel::priceText);
    t.Field("buyButton", &GrenadeUpgradePanel::buyButton);
    t.Operation("ChangeGrenadeButton", &GrenadeUpgradePanel::ChangeGrenadeButton);
    t.Operation("BuyButtonCkick", &GrenadeUpgradePanel::BuyButtonCkick);
}

int GrenadeUpgradePanel::CountGrenades() const {
    const auto* catalogue = Catalogue();
    return catalogue != nullptr ? static_cast<int>(catalogue->AllGrenades().size()) : 0;
}

void GrenadeUpgradePanel::Open() {
    // Refreshed before the base class opens the panel, so it does not appear with the values of an
    // earlier visit.
    UpdatePanel();
    Panel_Base::Open();
    // Subscribes only while the id is 0; opening the panel twice in a row must not make one tap
    // buy two grenades.
    if (buySubscription == 0) {
        if (Platform::Button* button = buyButton.Get()) {
            attachedButton = button;
            buySubscription = button->OnClick.Subscribe([this] { BuyButtonCkick(); });
        }
    }
}

void GrenadeUpgradePanel::Close() {
    Detach();
    Panel_Base::Close();
}

void GrenadeUpgradePanel::OnDestroy() {
    Detach();
}

// Works on the button stored by Open and resets the id to 0, which is what lets the next Open
// subscribe again. Calling it with nothing attached has no effect.
void GrenadeUpgradePanel::Detach() {
    if (Platform::Button* button = attachedButton.Get())
        button->OnClick.Unsubscribe(buySubscription);
    attachedButton = nullptr;
    buySubscription = 0;
}

void GrenadeUpgradePanel::Init() {
    SetNowSelectGrenadesIndex(0);
}

void GrenadeUpgradePanel::SetNowSelectGrenadesIndex(int value) {
    const auto* catalogue = Catalogue();
    const int last = CountGrenades() - 1;
    // The index goes back to 0 together with the asset, so paging starts from the first kind if a
    // catalogue turns up later.
    if (catalogue == nullptr || last < 0) {
        nowSelectIndexGrenades = 0;
        nowSelectGranadeAsset = nullptr;
        return;
    }
    // Stepping past either end lands on the other: with 3 kinds, 2 + 1 = 3 gives 0 and 0 - 1 gives
    // 2. A larger jump also lands on an end, so 5 gives 0.
    if (value > last)
        value = 0;
    else if (value < 0)
        value = last;
    nowSelectIndexGrenades = value;
    nowSelectGranadeAsset = catalogue->AllGrenades()[static_cast<std::size_t>(value)].Get();
}

void GrenadeUpgradePanel::ChangeGrenadeButton(int changeValue) {
    SetNowSelectGrenadesIndex(nowSelectIndexGrenades + changeValue);
    UpdatePanel();
}

void GrenadeUpgradePanel::UpdatePanel() {
    const Assets::GrenadeAsset* asset = nowSelectGranadeAsset.Get();
    // No selection leaves the old texts and bars in place; turning the button off is the only
    // change.
    if (asset == nullptr) {
        if (Platform::Button* button = buyButton.Get())
            button->SetInteractable(false);
        return;
    }
    // Decides the icon, the name and whether buying is possible. The stat bars and the price are
    // filled in either case, so a closed kind still shows what it will cost.
    const bool open = asset->IsOpen();
    if (Platform::Image* icon = weaponIconImage.Get())
        icon->SetSprite(open ? asset->Icon() : asset->SilhouetteIcon());
    // The 0 for a closed kind is never printed, because its name line shows ComingSoonText
    // instead.
    const int count = open ? GameDataManager::GetPlayerData().NowUsedGrenadeData().Count : 0;
    if (UI::CellBar* bar = powerStatBar.Get())
        bar->Fill(asset->Power());
    // The asset's power and radius go to the bars as they are, with no upgrade step added.
    if (UI::CellBar* bar = explosionRadiusStatBar.Get())
        bar->Fill(asset->ExplosionRadius());
    if (Platform::Text* text = priceText.Get())
        text->SetText(std::to_string(asset->Price()));
    const Economy::CurrencyManager* currency = Economy::CurrencyManager::Instance();
    // Needs an open kind, a currency manager and enough coins for one grenade; checked again after
    // each purchase through UpdatePanel.
    if (Platform::Button* button = buyButton.Get())
        button->SetInteractable(open && currency != nullptr && currency->IsEnoughCoins(asset->Price()));
    // An open kind named "Frag" with 3 in stock reads "Frag (x3)"; with none left it reads "Frag
    // (x0)".
    if (Platform::Text* name = weaponNameText.Get())
        name->SetText(open ? asset->GrenadeName() + fmt::format(" (x{0})", count) : ComingSoonText);
}

void GrenadeUpgradePanel::BuyButtonCkick() {
    const Assets::GrenadeAsset* asset = nowSelectGranadeAsset.Get();
    Economy::CurrencyManager* currency = Economy::CurrencyManager::Instance();
    if (asset == nullptr || currency == nullptr)
        return;
    // The button of a kind that is not open is never interactable, but a bound call or a bot may
    // still come.
    if (!asset->IsOpen()) {
        Platform::Log::Warning("grenade '{}' is not open yet and cannot be bought", asset->Key());
        return;
    }
    // Held in a local so that the check, the deduction and the event use the same amount.
    const int price = asset->Price();
    if (!currency->IsEnoughCoins(price))
        return;
    // Must stay a reference: AddGrenade has to change the player's own stock, and a copy would
    // take the coins without delivering the grenade. It also makes stock.Count below the new
    // count, for example 4 after buying with 3.
    Weapons::GrenadeData& stock = GameDataManager::GetPlayerData().NowUsedGrenadeData();
    // The stock's own subscription in the player data stores it: inside the same transaction.
    GameDataManager::SaveTogether([&] {
        currency->RemoveCoins(price, true);
        stock.AddGrenade(1);
    });
    // Comes after the transaction so the name shows the new count and the button reflects the
    // reduced balance.
    UpdatePanel();
    if (Analytics::AnalyticsManager* analytics = Analytics::AnalyticsManager::Instance())
        analytics->BuyGrenadeEvent(asset->GrenadeName());
    // The count and balance are read after the sale, while price is the amount that was paid.
    OnGrenadePurchased.Raise({asset->Key(), price, stock.Count, currency->GetCoins()});
}

GA_REGISTER_COMPONENT(GrenadeUpgradePanel)

}  // namespace UI::Screens
