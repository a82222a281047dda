/*
 * Collects a star count and ends the prompt in one of two ways. Open resets the count through
 * SelectStart, taps change it, and RateItButton reports the last value. Both exits close the panel
 * and show the HUD when one is set, but only rating stores the rated flag.
 */
#include "ui/RateItPanel.h"

#include <cstddef>

#include "analytics/AnalyticsManager.h"
#include "game_data/GameDataManager.h"
#include "platform/services/FirebaseAnalytics.h"
#include "platform/ui/Image.h"
#include "ui/RuntimePanel.h"
#include "ui/StoreLinks.h"

namespace UI {

void RateItPanel::Describe(Platform::TypeBuilder<RateItPanel>& t) {
    t.Field("runtimePanel", &RateItPanel::runtimePanel);
    t.Field("startsImages", &RateItPanel::startsImages);
    t.Field("selectStartColor", &RateItPanel::selectStartColor);
    t.Field("unSelectStartColor", &RateItPanel::unSelectStartColor);
    t.Operation("SelectStart", &RateItPanel::SelectStart);
    t.Operation("RateItButton", &RateItPanel::RateItButton);
    t.Operation("NotNowButton", &RateItPanel::NotNowButton);
}

void RateItPanel::Open() {
    Panel_Base::Open();
    SelectStart(0);
}

void RateItPanel::SelectStart(int index) {
    // The count starts at -1, so the first Open passes this test and colours each star as
    // unselected.
    if (index == countSelectStars)
        return;
    for (std::size_t i = 0; i < startsImages.size(); ++i) {
        // An index of 3 colours the stars at positions 0, 1 and 2. The cast keeps the comparison
        // signed, so a negative index selects none.
        if (Platform::Image* star = startsImages[i].Get())
            star->SetColor(static_cast<int>(i) < index ? selectStartColor : unSelectStartColor);
    }
    countSelectStars = index;
}

void RateItPanel::RateItButton() {
    StoreLinks::Open(engine(), StoreLinks::StorePage(engine(), "RateItPanel.RateItButton"));
    Platform::FirebaseAnalytics::Of(engine()).LogEvent("share_button");
    Close();
    if (RuntimePanel* hud = runtimePanel.Get())
        hud->Show();
    GameDataManager::SetPlayerRatedIt(true);
    // Closing does not reset the count, so it is still valid here; it is 0 when the player rated
    // without tapping a star.
    if (Analytics::AnalyticsManager* analytics = Analytics::AnalyticsManager::Instance())
        analytics->RateItEvent(countSelectStars);
}

void RateItPanel::NotNowButton() {
    Close();
    if (RuntimePanel* hud = runtimePanel.Get())
        hud->Show();
}

GA_REGISTER_COMPONENT(RateItPanel)

}  // namespace UI
