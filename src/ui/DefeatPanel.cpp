/*
 * Fills the defeat screen when it is enabled, taking its figures from the level's session
 * statistics. OnEnable closes the HUD, copies the coin figure, resets the HUD and writes both
 * texts. Open later repeats the coin text from that copy, so it relies on OnEnable having run.
 */
#include "ui/DefeatPanel.h"

#include <string>

#include "economy/CurrencyManager.h"
#include "flow/GamePlayManager.h"
#include "game_data/GameDataManager.h"
#include "game_data/GameSessionData.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"
#include "ui/RuntimePanel.h"

namespace {

// Tolerates an unset text reference, so a layout without one of the labels still shows the other.
void Show(Platform::Text* text, int value) {
    if (text != nullptr)
        text->SetText(std::to_string(value));
}

}  // namespace

void DefeatPanel::Describe(Platform::TypeBuilder<DefeatPanel>& t) {
    t.Field("runtimePanel", &DefeatPanel::runtimePanel);
    t.Field("gamePlayManager", &DefeatPanel::gamePlayManager);
    t.Field("coinCountText", &DefeatPanel::coinCountText);
    t.Field("countMonsterDestroyedText", &DefeatPanel::countMonsterDestroyedText);
    t.Field("coinSound", &DefeatPanel::coinSound);
    t.Field("winSoundDelay", &DefeatPanel::winSoundDelay);
    t.Operation("Open", &DefeatPanel::Open);
}

void DefeatPanel::OnEnable() {
    RuntimePanel* hud = runtimePanel.Get();
    if (hud != nullptr)
        hud->Close();
    const GameData::LevelSessionData& level = GameDataManager::GetGameSessionData().LevelSessionData();
    // Copied before the HUD is reset and kept in the member, which is what Open shows later.
    collectedCoins = level.CountGetCoins();
    if (hud != nullptr)
        hud->ResetRuntimePanel();
    const Economy::CurrencyManager* currency = Economy::CurrencyManager::Instance();
    totalAvailableCoins = currency != nullptr ? currency->GetCoins() : 0;
    Show(coinCountText.Get(), collectedCoins);
    Show(countMonsterDestroyedText.Get(), level.CountMonsterDestroyed());
}

void DefeatPanel::Open() {
    // Does not go back to the statistics; before the first enable the copy is still 0.
    Show(coinCountText.Get(), collectedCoins);
}

GA_REGISTER_COMPONENT(DefeatPanel)
