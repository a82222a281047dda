/*
 * Keeps the grenade button in step with the player's current grenade record and runs its
 * cool-down. Changes to the record arrive through an event and lead to UpdateState, which turns
 * the button off, starts an owed cool-down or leaves a ready button alone. A click marks a
 * cool-down as owed and takes a grenade, and the resulting event starts the tween. Two flags carry
 * the state: isPlayReload says a cool-down is owed or running, isReadyToClick says a click counts.
 */
#include "ui/GrenadeButton.h"

#include <algorithm>

#include "analytics/AnalyticsManager.h"
#include "flow/GamePlayManager.h"
#include "game_data/GameDataManager.h"
#include "game_data/PlayerData.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tweens.h"
#include "weapons/Grenade.h"

namespace UI {

namespace {
constexpr float MaxReloadSeconds = 60.0f;
}

void GrenadeButton::Describe(Platform::TypeBuilder<GrenadeButton>& t) {
    t.Field("backgroundGranadeIcon", &GrenadeButton::backgroundGranadeIcon);
    t.Field("fillGrenadeIcon", &GrenadeButton::fillGrenadeIcon);
    t.Field("fillMask", &GrenadeButton::fillMask);
    t.Field("countText", &GrenadeButton::countText);
    t.Field("reloadButtonTime", &GrenadeButton::reloadButtonTime);
    t.Operation("UpdateState", &GrenadeButton::UpdateState);
}

void GrenadeButton::Start() {
    // A layout value of 90 becomes 60 and a negative one becomes 0.
    reloadButtonTime = std::clamp(reloadButtonTime, 0.0f, MaxReloadSeconds);
    SetReady(false);
    // Must be set before UpdateState below, which starts the first cool-down only when one is
    // owed.
    isPlayReload = true;
    nowUsedGrenadeData = &GameDataManager::GetPlayerData().NowUsedGrenadeData();
    updateSubscription =
        nowUsedGrenadeData->OnUpdateGrenateData.Subscribe([this](Weapons::GrenadeData&) { UpdateState(); });
    UpdateState();
}

void GrenadeButton::OnDestroy() {
    // The tween's callbacks capture this object, so it has to stop before the object goes.
    reloadButtonTween.Kill();
    // The player data outlives the HUD, unless the run's data has already been dropped.
    if (PlayerData* playerData = GameDataManager::PlayerDataIfMade();
        playerData != nullptr && nowUsedGrenadeData == &playerData->NowUsedGrenadeData())
        nowUsedGrenadeData->OnUpdateGrenateData.Unsubscribe(updateSubscription);
    nowUsedGrenadeData = nullptr;
    Button_Base<Weapons::GrenadeData>::OnDestroy();
}

bool GrenadeButton::HasTemplate() {
    if (nowUsedGrenadeData->GetGrenade() != nullptr) {
        // Forgetting the reported key lets the same kind be reported again if its template goes
        // missing later.
        warnedKey.clear();
        return true;
    }
    // UpdateState runs on each change of the record; remembering the key keeps a missing template
    // from being logged every time.
    if (warnedKey != nowUsedGrenadeData->Key || warnedKey.empty()) {
        warnedKey = nowUsedGrenadeData->Key;
        Platform::Log::Warning(
            "GrenadeButton: no grenade template has the key '{}'; the button stays "
            "off until GameAssets lists one",
            nowUsedGrenadeData->Key);
    }
    return false;
}

void GrenadeButton::UpdateState() {
    if (nowUsedGrenadeData == nullptr)
        return;  // not started yet
    const int count = nowUsedGrenadeData->Count;
    if (!HasTemplate()) {
        // Nothing could be thrown: no cool-down may end in a ready button.
        reloadButtonTween.Kill();
        SetReady(false);
    } else if (count <= 0) {
        // isPlayReload is not cleared here, so after the last grenade is thrown the cool-down
        // stays owed and starts when the count rises again.
        reloadButtonTween.Kill();
        SetReady(false);
    } else if (isPlayReload) {
        StartReload();
    }
    if (Platform::Text* text = countText.Get())
        text->SetText("x" + std::to_string(count));
}

void GrenadeButton::StartReload() {
    // An active tween is left to finish, so a count that changes during the cool-down does not
    // restart it.
    if (nowUsedGrenadeData == nullptr || nowUsedGrenadeData->Count <= 0 || reloadButtonTween.IsActive())
        return;
    // Also empties the mask, which is the value the tween's getter reports first.
    SetReady(false);
    reloadProgress = 0;
    reloadButtonTween = Platform::Tweens::To(
                            this,
                            [this] {
                                const Platform::Image* mask = fillMask.Get();
                                return mask != nullptr ? mask->FillAmount() : reloadProgress;
                            },
                            [this](float v) {
                                // Linear over reloadButtonTime: with 3 seconds the mask is half
                                // full after 1.5.
                                reloadProgress = v;
                                if (Platform::Image* mask = fillMask.Get())
                                    mask->SetFillAmount(v);
                            },
                            1.0f, reloadButtonTime)
                            .SetEase(Platform::Ease::Linear)
                            .OnComplete([this] {
                                SetReady(true);
                                isPlayReload = false;
                                reloadButtonTween = {};
                            });
}

void GrenadeButton::SetReady(bool ready) {
    isReadyToClick = ready;
    if (Platform::Image* mask = fillMask.Get())
        mask->SetFillAmount(ready ? 1.0f : 0.0f);
    if (Platform::Button* b = Button())
        b->SetInteractable(ready);
}

void GrenadeButton::ClickButton() {
    // A click can reach a button that is not ready (a bound call, a press in the same frame as the
    // change): it must cost nothing.
    if (!isReadyToClick || nowUsedGrenadeData == nullptr || nowUsedGrenadeData->Count <= 0)
        return;
    Weapons::GrenadeData& record = *nowUsedGrenadeData;
    // Set before the grenade is removed, because the removal calls UpdateState at once and that
    // looks at this flag.
    isPlayReload = true;
    record.RemoveGrenade(1);  // raises OnUpdateGrenateData: a new cool-down, or the empty state
    OnClick.Raise(record);
    if (Analytics::AnalyticsManager* analytics = Analytics::AnalyticsManager::Instance()) {
        const GamePlayManager* game = GamePlayManager::Instance();
        // Level 0 is reported when there is no session controller.
        analytics->HandGrenadeBought(game != nullptr ? game->GetCurrLevel() : 0, record.Key);
    }
}

GA_REGISTER_COMPONENT(GrenadeButton)

}  // namespace UI

GA_REGISTER_BUTTON_BASE(Weapons::GrenadeData, "Button_Base<GrenadeData>")
