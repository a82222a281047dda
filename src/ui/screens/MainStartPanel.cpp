/*
 * Fills the level label from the session controller and reports taps on play to analytics; both
 * managers are looked up on each call and may be absent.
 */
#include "ui/screens/MainStartPanel.h"

#include <string>

#include "analytics/AnalyticsManager.h"
#include "flow/GamePlayManager.h"
#include "platform/ui/Text.h"

namespace UI::Screens {

void MainStartPanel::Describe(Platform::TypeBuilder<MainStartPanel>& t) {
    t.Field("nowLevelText", &MainStartPanel::nowLevelText);
    t.Operation("PlayButton", &MainStartPanel::PlayButton);
}

void MainStartPanel::UpdatePanel() {
    const GamePlayManager* game = GamePlayManager::Instance();
    // Without a session controller the label reads "Level: 1" instead of keeping whatever text the
    // layout holds.
    const int level = game != nullptr ? game->GetCurrLevel() : 1;
    if (Platform::Text* text = nowLevelText.Get())
        text->SetText("Level: " + std::to_string(level));
}

void MainStartPanel::PlayButton() {
    if (Analytics::AnalyticsManager* analytics = Analytics::AnalyticsManager::Instance())
        analytics->ClickingPlayButtonEvent();
}

GA_REGISTER_COMPONENT(MainStartPanel)

}  // namespace UI::Screens
