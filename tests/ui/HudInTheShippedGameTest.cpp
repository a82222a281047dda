// The HUD as the shipped layout builds it: the first scene boots on the real content with a fresh save,
// play starts from the main scene, and the HUD's pieces are read back through the scene: the grenade
// button's stock and first cool-down, a throw reaching the hero, the weapon card following a timed
// firearm until it runs dry, and a layout that leaves the joystick every tap but its own buttons'.
#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

#include "game_data/GameDataManager.h"
#include "game_data/PlayerData.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "player/Player.h"
#include "support/ShippedGame.h"
#include "support/TestHelpers.h"
#include "ui/GrenadeButton.h"
#include "ui/RuntimePanel.h"
#include "ui/UI_UsedWeaponInfo.h"
#include "weapons/Bullet.h"
#include "weapons/Firearm.h"
#include "weapons/FirearmAsset.h"
#include "weapons/Grenade.h"
#include "weapons/GrenadeData.h"

namespace {

// Starts play through the start panel and keeps the HUD's panel, grenade button and weapon card
// for the tests. Everything is looked up in the running scene, so a renamed or missing piece in
// the layout fails in SetUp.
class HudInTheShippedGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shipped.Boot());
        hero = Player::Instance();
        ASSERT_NE(hero, nullptr);
        // Play starts as a person starts it: the start panel's play button.
        Platform::GameObject* play = engine->Find("PlayButton");
        ASSERT_NE(play, nullptr) << "the start panel has no play button";
        play->GetComponent<Platform::Button>()->Press();
        // The HUD pieces are looked up only after these frames, since pressing play is what brings
        // them up.
        engine->RunFrames(2);
        panel = engine->FindObjectOfType<RuntimePanel>();
        ASSERT_NE(panel, nullptr) << "starting play shows the HUD";
        grenades = engine->FindObjectOfType<UI::GrenadeButton>();
        ASSERT_NE(grenades, nullptr);
        card = engine->FindObjectOfType<UI::UI_UsedWeaponInfo>();
        ASSERT_NE(card, nullptr);
    }

    Weapons::Firearm* FirearmOfKey(const std::string& key) const {
        // True includes inactive objects, so firearms the hero carries but does not hold are found
        // as well. Those without an asset have no key and are passed over.
        for (Weapons::Firearm* f : hero->gameObject().GetComponentsInChildren<Weapons::Firearm>(true))
            if (f->FirearmAsset() != nullptr && f->FirearmAsset()->Key() == key)
                return f;
        return nullptr;
    }
    const Platform::Text& TextAt(const Platform::Component& owner, const char* path) const {
        Platform::Transform* t = owner.transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return *t->gameObject().GetComponent<Platform::Text>();
    }
    // Counts armed grenades only, so one that merely exists in the scene is not taken for a throw.
    std::size_t LiveGrenades() {
        std::size_t n = 0;
        for (const Weapons::Grenade* g : engine->FindObjectsOfType<Weapons::Grenade>())
            n += g->IsArmed() ? 1u : 0u;
        return n;
    }

    ShippedGame shipped;
    // Refers to the unique_ptr itself and not to the engine in it, so it stays right if Boot puts
    // an engine there later. It has to be declared after `shipped`.
    std::unique_ptr<Platform::Engine>& engine = shipped.engine;
    Player* hero = nullptr;
    RuntimePanel* panel = nullptr;
    UI::GrenadeButton* grenades = nullptr;
    UI::UI_UsedWeaponInfo* card = nullptr;
};

TEST_F(HudInTheShippedGameTest, AFreshSaveHasThreeGrenadesReadyAfterTheFirstCoolDownAndATapThrowsOne) {
    EXPECT_TRUE(hero->IsPlayerEnabled());
    EXPECT_EQ(TextAt(*grenades, "countText").GetText(), "x3");
    EXPECT_EQ(TextAt(*panel, "coinsText").GetText(), "0");
    // Three grenades are in stock, yet the button starts out locked: the first cool-down applies
    // before the first throw too.
    EXPECT_FALSE(grenades->Button()->Interactable());
    // Allows up to 600 frames, ten seconds at 60 frames a second.
    ASSERT_TRUE(engine->RunUntil([&] { return grenades->Button()->Interactable(); }, 60 * 10));

    auto& ui = engine->GetSystem<Platform::UiSystem>();
    const auto corners = grenades->GetComponent<Platform::RectTransform>()->WorldCorners();
    // Corners 0 and 2 are opposite, so their average is the button's centre. Unlike Press, a tap
    // at a point has to find the button on screen, so a graphic covering it would fail the test.
    ui.Tap(glm::vec2((corners[0] + corners[2]) * 0.5f));
    engine->RunFrames(1);
    EXPECT_EQ(TextAt(*grenades, "countText").GetText(), "x2");
    // The label and the saved data are checked separately, as either could be lowered without the
    // other.
    EXPECT_EQ(GameDataManager::GetPlayerData().NowUsedGrenadeData().Count, 2);
    EXPECT_EQ(LiveGrenades(), 1u) << "the hero threw the grenade the button handed him";
}

TEST_F(HudInTheShippedGameTest, TheMagazineSliderFollowsShotsAndAnEmptyTimedFirearmSendsTheHeroBackToHisOwn) {
    Weapons::Firearm* pistol = hero->GetNowFirearm();
    Weapons::Firearm* launcher = FirearmOfKey("GrenadeLauncher");
    ASSERT_NE(pistol, nullptr);
    ASSERT_NE(launcher, nullptr);
    // A firearm that cannot reload is what makes an empty magazine send the hero back to his own.
    ASSERT_FALSE(launcher->IsHasReloading());
    auto& slider = *card->transform()
                        .Find("parentSliderTransform/bulletsSlider")
                        ->gameObject()
                        .GetComponent<Platform::Slider>();
    auto& picture = *card->transform()
                         .Find("parentSliderTransform/weaponImg")
                         ->gameObject()
                         .GetComponent<Platform::Image>();
    EXPECT_EQ(picture.Sprite(), pistol->Sprite());

    TestSupport::RunSeconds(*engine, 1.0);  // the card has slid in with the HUD
    // It slides out to its hide point and back in around the change.
    const float shownX = card->Card()->transform().Position().x;
    const float hiddenX = card->transform().Find("hideMovePoint")->Position().x;
    // Ensures the two places lie well apart; otherwise the check for 80 percent of the way out
    // would mean little.
    ASSERT_GT(hiddenX - shownX, 100.0f);
    // The launcher is asked for through its bullet's object, and the hero finds the firearm that
    // goes with it.
    hero->ChangeBullet(&launcher->Bullet()->gameObject(), 0);
    TestSupport::RunSeconds(*engine, 0.4);
    // With the card shown at 900 and hidden at 1100, for example, it has to be beyond 1060 by now.
    EXPECT_GT(card->Card()->transform().Position().x, shownX + 0.8f * (hiddenX - shownX));
    ASSERT_TRUE(engine->RunUntil([&] { return hero->GetNowFirearm() == launcher; }, 120));
    TestSupport::RunSeconds(*engine, 1.0);
    EXPECT_NEAR(card->Card()->transform().Position().x, shownX, 0.5f) << "the card is back in";
    EXPECT_EQ(picture.Sprite(), "firearm_grenadelauncher");
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
    // One shot must leave something in the magazine, or the check that the hero keeps the launcher
    // could not hold.
    ASSERT_GT(launcher->NowCountBulletsInMagazine(), 1);

    launcher->Shot();
    // Gives the slider time to settle on the new share before it is compared.
    TestSupport::RunSeconds(*engine, 0.5);
    EXPECT_NEAR(slider.Value(), launcher->GetNormolizeNowCountBulletsInMagazine(), 1e-4f);
    EXPECT_GT(slider.Value(), 0.0f);
    EXPECT_EQ(hero->GetNowFirearm(), launcher) << "a magazine with shots left keeps the firearm";

    // No frame passes in this loop, so it ends only because each Shot lowers the count at once.
    while (launcher->NowCountBulletsInMagazine() > 0)
        launcher->Shot();
    ASSERT_TRUE(engine->RunUntil([&] { return hero->GetNowFirearm() == pistol; }, 120))
        << "an empty timed firearm goes back to the hero's own";
    TestSupport::RunSeconds(*engine, 1.0);
    EXPECT_EQ(picture.Sprite(), pistol->Sprite());
    // The pistol has not been fired, so its magazine shows full again.
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
}

TEST_F(HudInTheShippedGameTest, TheHudCatchesTapsOnlyOnItsButtonsAndItsNumbersAreLargeEnoughToRead) {
    auto& ui = engine->GetSystem<Platform::UiSystem>();
    const glm::vec2 screen = ui.ScreenSize();
    std::vector<std::string> caught;
    // Probes 39 by 19 points and leaves out the screen's edges. On a screen of 1080 by 1920 they
    // would lie 54 pixels apart across and 48 down.
    for (int y = 1; y < 40; ++y) {
        for (int x = 1; x < 20; ++x) {
            Platform::Graphic* hit =
                ui.Raycast({screen.x * static_cast<float>(x) / 20, screen.y * static_cast<float>(y) / 40});
            if (hit == nullptr)
                continue;
            // Under the HUD, a hit must be a button's.
            bool inHud = false, onButton = false;
            // Climbs from the hit graphic to the root, because the button may sit on a parent of
            // the picture or text that was hit.
            for (Platform::Transform* t = &hit->transform(); t != nullptr; t = t->Parent()) {
                inHud = inHud || &t->gameObject() == &panel->gameObject();
                onButton = onButton || t->gameObject().GetComponent<Platform::Button>() != nullptr;
            }
            // Hits outside the HUD panel are ignored. A decoration under several points is listed
            // once for each.
            if (inHud && !onButton)
                caught.push_back(hit->gameObject().Name());
        }
    }
    EXPECT_TRUE(caught.empty()) << "decorations catching taps: " << caught.front();

    // True brings in hidden texts too, so one that appears only later in play has to be large
    // enough as well.
    for (const Platform::Text* text : panel->gameObject().GetComponentsInChildren<Platform::Text>(true))
        EXPECT_GE(text->FontSize(), 64) << text->gameObject().Name();
}

}  // namespace
