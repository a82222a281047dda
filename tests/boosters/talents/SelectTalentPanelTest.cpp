// The talent offer and the owned-talents viewer on layouts built in code: the frozen game, the one
// re-deal, the choice and its animation on unscaled time, and the viewer's pages.
#include "boosters/talents/SelectTalentPanel.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "analytics/AnalyticsManager.h"
#include "analytics/BaseAnalyticsManager.h"
#include "boosters/talents/TalentCardViewerUI.h"
#include "boosters/talents/TalentSmallCardViewerUI.h"
#include "boosters/talents/TalentsScene.h"
#include "boosters/talents/ViewerUsedTalents.h"
#include "flow/TimeManager.h"
#include "game_data/LevelsDataController.h"
#include "platform/content/ContentLibrary.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace TalentsTest {
namespace {

using Boosters::Talents::UI::SelectTalentPanel;
using Boosters::Talents::UI::TalentCardViewerUI;
using Boosters::Talents::UI::TalentSmallCardViewerUI;
using Boosters::Talents::UI::ViewerUsedTalents;

// Null outside a test. The fixture points it at its own timeline, because the provider below is
// built by the content library from JSON and cannot be handed the vector directly.
std::vector<std::string>* analyticsLog = nullptr;

// Writes the two talent events to `analyticsLog`.
class TalentEventsProvider : public Analytics::BaseAnalyticsManager {
    GA_COMPONENT(TalentEventsProvider, Analytics::BaseAnalyticsManager)
public:
    void Init() override {}
    void SelectTalentEvent(int level, const std::string& name) override {
        // The number is the level and the name is the talent's display name, not its key, so a
        // pick of "A" on level 4 reads "talent_chosen 4 A name".
        Log("talent_chosen " + std::to_string(level) + " " + name);
    }
    void ChangeTalaentsListForAdEvent(int level) override {
        Log("change_talents_list " + std::to_string(level));
    }
    void RateItEvent(int) override {}
    void ChangeMusicSettingsEvent(bool) override {}
    void ChangeSoundSettingsEvent(bool) override {}
    void ChangeVibroSettingsEvent(bool) override {}
    void ClickingPlayButtonEvent() override {}
    void UpgradeWeaponEvent(const Assets::FirearmAsset&) override {}
    void BuyGrenadeEvent(const std::string&) override {}
    void StartLevelEvent(int) override {}
    void CompleteLevelEvent(const GameData::LevelSessionData&) override {}
    void FaildLevelEvent(const GameData::LevelSessionData&) override {}
    void ClickGetDoubleCoinsRewardEvent(int) override {}
    void KeptMidLevelReward(int) override {}
    void HandGrenadeBought(int, const std::string&) override {}

private:
    static void Log(std::string line) {
        // An event raised while no fixture is set up is dropped instead of being written through a
        // null pointer.
        if (analyticsLog != nullptr)
            analyticsLog->push_back(std::move(line));
    }
};
// SetUp asks for this component by its type name in JSON, so the class has to be registered under
// that name for BuildObject to create it.
GA_REGISTER_COMPONENT(TalentEventsProvider)

// A panel of three cards with both buttons, its texts, a middle point and a layout group, hidden as the
// first scene holds it; five talents, level 4 stored as the current level, analytics recorded.
class SelectTalentPanelTest : public TalentsScene {
protected:
    void SetUp() override {
        // Set before anything that could raise an event. Analytics lines and time scale lines
        // share this one vector, so a test can compare their order as well as their text.
        analyticsLog = &timeline;
        // The 4 comes back in the "Level 4" caption, in both event lines and in the level record
        // that is marked as taken.
        save->SetInt("levelNo", 4);
        // Five talents for three cards leave two undealt, so a given talent may or may not be in
        // an offer. Tests read the dealt keys instead of assuming them.
        for (const char* key : {"A", "B", "C", "D", "E"})
            MakeTalent(key, BuffType::AddToGetMoney, NumberType::Parcent, 10);
        std::string error;
        // The manager's list refers to the provider by object id and component type, and here both
        // components sit on the same object, so "Analytics" points back at itself.
        auto analytics = engine->Content().BuildObject(
            nlohmann::json::parse(R"({"name": "Analytics", "id": "Analytics", "components": [
                {"type": "AnalyticsManager", "fields": {"analyticsManagers": [
                    {"object": "Analytics", "component": "TalentEventsProvider"}]}},
                {"type": "TalentEventsProvider"}]})"),
            "test", error);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its recorder.
        ASSERT_TRUE(analytics) << error;
        engine->AddLiveTree(std::move(analytics), &engine->ActiveScene(), nullptr);
        // The event is static and outlives the fixture, while the handler captures `this`. The
        // returned id is kept so that TearDown can detach it.
        timeScales = TimeManager::OnChangeTimeScale.Subscribe([this](float scale) {
            // The cast cuts off fractions: 0 and 1 are told apart, but 0.5 would be logged as 0.
            timeline.push_back("time scale " + std::to_string(static_cast<int>(scale)));
        });

        Platform::GameObject& root = engine->CreateObject("SelectTalentPanel");
        // Switched off before the panel component is added, so the references below are filled in
        // while the object is inactive, and Show is what first turns it on.
        root.SetActive(false);
        panel = &root.AddComponent<SelectTalentPanel>();
        Platform::GameObject& row = engine->CreateObject("Cards", &root);
        panel->layoutGroupTalentCards = &row.AddComponent<Platform::HorizontalLayoutGroup>();
        for (int i = 0; i < 3; ++i) {
            Platform::GameObject& go = engine->CreateObject("Card" + std::to_string(i), &row);
            go.transform().SetPosition({100.0f * static_cast<float>(i), 0, 0});
            auto& card = go.AddComponent<TalentCardViewerUI>();
            card.titleTxt = &engine->CreateObject("Title", &go).AddComponent<Platform::Text>();
            card.iconImg = &engine->CreateObject("Icon", &go).AddComponent<Platform::Image>();
            card.descriptionText = &engine->CreateObject("Text", &go).AddComponent<Platform::Text>();
            card.levelText = &engine->CreateObject("Level", &go).AddComponent<Platform::Text>();
            card.button = &go.AddComponent<Platform::Button>();
            card.selectEffect = &go.AddComponent<Platform::ParticleEffect>();
            // The panel's list and `cards` are filled in the same order, so cards[i] is the
            // panel's card i in the tests.
            panel->allTalentViewerUI.emplace_back(&card);
            cards.push_back(&card);
        }
        panel->changeButton = &engine->CreateObject("Change", &root).AddComponent<Platform::Button>();
        panel->changeButtonDisableBgImage = &engine->CreateObject("ChangeDisabled", &root);
        panel->upgradeButton = &engine->CreateObject("Upgrade", &root).AddComponent<Platform::Button>();
        panel->nowLevelText = &engine->CreateObject("LevelText", &root).AddComponent<Platform::Text>();
        panel->priceChangeTalent = 50;
        panel->priceChangeTalentText = &engine->CreateObject("Price", &root).AddComponent<Platform::Text>();
        // The animation test's timings depend on this value: a 0.5 s move and a 1.5 s pause put
        // the closing at 2.0 s. Changing it means changing the steps there too.
        panel->durationSelectAnimation = 0.5f;
        Platform::GameObject& middle = engine->CreateObject("Middle", &root);
        // Well away from the row, where the cards were placed at x 0, 100 and 200, so a card found
        // here must have been moved.
        middle.transform().SetPosition({500, 300, 0});
        panel->midleTargetMovePos = &middle;
        engine->RunFrames(1);
    }
    void TearDown() override {
        // Without this, the next change of time scale would call into a destroyed fixture.
        TimeManager::OnChangeTimeScale.Unsubscribe(timeScales);
        analyticsLog = nullptr;
    }

    // A card without a talent gives "-", so the result has one entry per card. Three empty cards
    // collapse to a single entry in a set and fail a check for three different talents.
    std::vector<std::string> Dealt() const {
        std::vector<std::string> keys;
        for (const TalentCardViewerUI* card : cards)
            keys.push_back(card->GetTalent() != nullptr ? card->GetTalent()->Key() : "-");
        return keys;
    }
    /// Steps frames of `seconds` of real time each.
    void RealSeconds(float seconds, float frame = 1.0f / 60) {
        // Whole frames are stepped until the sum reaches `seconds`, so the time passed can exceed
        // the request by up to about a frame. The frame length is set again before each step
        // because it applies to the next frame only.
        for (float t = 0; t < seconds; t += frame) {
            engine->SetNextFrameSeconds(frame);
            engine->Step();
        }
    }

    SelectTalentPanel* panel = nullptr;
    std::vector<TalentCardViewerUI*> cards;
    std::vector<std::string> timeline;
    Platform::SubscriptionId timeScales = 0;
};

TEST_F(SelectTalentPanelTest, ShowingFreezesTheGameWithoutANotificationAndDealsThreeDifferentTalents) {
    // The first call creates the manager, which has to exist before the panel can ask it for an
    // offer.
    Manager();
    panel->Show();
    EXPECT_TRUE(panel->gameObject().ActiveSelf());
    EXPECT_EQ(engine->time().timeScale, 0.0f);
    // The fixture's subscriber would have logged "time scale 0" had the freeze gone through
    // TimeManager, so an empty timeline shows that no change was announced.
    EXPECT_TRUE(timeline.empty()) << "set directly, not through the time utility";
    const auto dealt = Dealt();
    // The set drops repeats, so a size of 3 means three different keys.
    EXPECT_EQ(std::set<std::string>(dealt.begin(), dealt.end()).size(), 3u);
    EXPECT_EQ(panel->nowLevelText->GetText(), "Level 4");
    EXPECT_EQ(panel->priceChangeTalentText->GetText(), "50");
    EXPECT_EQ(cards[0]->titleTxt->GetText(), dealt[0] + " name");
    EXPECT_EQ(cards[0]->iconImg->Sprite(), "icon_" + dealt[0]);
    EXPECT_EQ(cards[0]->descriptionText->GetText(), dealt[0] + " short");
    // The card shows the level a pick would give, which is 1 for a talent not yet owned.
    EXPECT_EQ(cards[0]->levelText->GetText(), "Lvl 1");
    EXPECT_TRUE(panel->changeButton->Interactable());
    EXPECT_FALSE(panel->changeButtonDisableBgImage->ActiveSelf());

    // Something else resumes the game while the panel is open. The scale goes back to 0, and this
    // time the change is announced, so the timeline holds the 1 followed by the 0.
    TimeManager::SetTimeScale(1);
    EXPECT_EQ(engine->time().timeScale, 0.0f);
    EXPECT_EQ(timeline, (std::vector<std::string>{"time scale 1", "time scale 0"}));
}

TEST_F(SelectTalentPanelTest, TheChangeButtonDealsAgainOnceForFree) {
    Manager();
    panel->Show();
    // Read before the press, so the check compares against whatever the save holds and does not
    // depend on a starting balance.
    const int coins = save->GetInt("coinsAvailable", 0);
    panel->ChangeButton();
    EXPECT_EQ(Dealt().size(), 3u);
    EXPECT_FALSE(panel->changeButton->Interactable());
    EXPECT_TRUE(panel->changeButtonDisableBgImage->ActiveSelf());
    EXPECT_EQ(save->GetInt("coinsAvailable", 0), coins) << "nothing is charged";
    // The whole timeline is compared, so this also shows that dealing again announces no time
    // scale change.
    EXPECT_EQ(timeline, (std::vector<std::string>{"change_talents_list 4"}));
    EXPECT_EQ(engine->time().timeScale, 0.0f);
}

TEST_F(SelectTalentPanelTest, ATappedCardIsTakenAndFliesToTheMiddleOnUnscaledTimeBeforeThePanelCloses) {
    TalentsManager& talents = Manager();
    panel->Show();
    // The deal is random, so the test takes whatever landed on the middle card and remembers its
    // key for the checks below.
    const std::string chosen = Dealt()[1];
    cards[1]->SelectTalentButton();

    EXPECT_EQ(GameDataManager::GetLevelsDataController().GetLevelData("Level 4")->IsTakedTalent, true);
    ASSERT_TRUE(talents.GetTalentData(chosen).has_value());
    EXPECT_EQ(talents.GetTalentData(chosen)->Level, 1);
    EXPECT_EQ(timeline, (std::vector<std::string>{"talent_chosen 4 " + chosen + " name"}));
    // From here to the end of the loop: one tap blocks the change button, the upgrade button and
    // the three cards, so a second tap during the animation cannot take another talent or deal
    // again.
    EXPECT_FALSE(panel->changeButton->Interactable());
    EXPECT_FALSE(panel->upgradeButton->Interactable());
    for (const TalentCardViewerUI* card : cards)
        EXPECT_FALSE(card->button->Interactable());
    EXPECT_FALSE(cards[0]->gameObject().ActiveSelf());
    EXPECT_FALSE(cards[2]->gameObject().ActiveSelf());
    EXPECT_TRUE(cards[1]->selectEffect->IsPlaying());
    // An active layout group would keep placing its children in the row and work against the
    // card's flight, so it has to be off while the card moves.
    EXPECT_FALSE(panel->layoutGroupTalentCards->Enabled());

    // Just past the 0.5 s move. The time scale is still 0, so an animation on scaled time would
    // not have advanced at all.
    RealSeconds(0.6f);
    EXPECT_EQ(engine->time().timeScale, 0.0f) << "still frozen while the card shows";
    EXPECT_NEAR(cards[1]->transform().LocalScale().x, 1.1f, 1e-4);
    EXPECT_NEAR(glm::distance(cards[1]->transform().Position(), glm::vec3(500, 300, 0)), 0.0f, 1e-3);
    // About 1.9 s in total, just short of the closing at 0.5 + 1.5 = 2.0 s. Even with a frame of
    // overshoot in each call the sum stays below 2.0.
    RealSeconds(1.3f);
    EXPECT_TRUE(panel->gameObject().ActiveSelf()) << "the pause lasts the move's time and a second more";
    // About 2.1 s in total, past the closing time, so the panel must be hidden and the game
    // running again.
    RealSeconds(0.2f);
    EXPECT_FALSE(panel->gameObject().ActiveSelf()) << "closed after the move and a pause of 1.5 s";
    EXPECT_EQ(engine->time().timeScale, 1.0f);

    // The next offer starts from a clean row, and the owned talent offers its next level.
    engine->random().Seed(1);
    // Shows the panel until it holds an offer, with 20 as a bound so that a failure cannot loop
    // forever. The Show after the loop runs in either case, and its deal is the one checked.
    for (int i = 0; i < 20 && panel->NowTalents().empty(); ++i)
        panel->Show();
    panel->Show();
    EXPECT_TRUE(panel->layoutGroupTalentCards->Enabled());
    for (const TalentCardViewerUI* card : cards) {
        EXPECT_TRUE(card->gameObject().ActiveSelf());
        EXPECT_TRUE(card->button->Interactable());
        // The chosen card ended its flight at scale 1.1, so a leftover from the last choice would
        // show here.
        EXPECT_FLOAT_EQ(card->transform().LocalScale().x, 1.0f);
        // Three of five talents are dealt, so the owned one may be absent. When it is there, its
        // owned level 1 makes the card offer level 2.
        if (card->GetTalent()->Key() == chosen) {
            EXPECT_EQ(card->levelText->GetText(), "Lvl 2");
        }
    }
}

TEST_F(SelectTalentPanelTest, WithNothingToOfferThePanelStaysClosedAndTheGameRuns) {
    // This is the fixture's list of talents, not a manager. It is emptied before Manager() so that
    // the manager starts with nothing to offer.
    talents.clear();
    Manager();
    // Capturing starts after the manager is created, so the warning found below comes from Show.
    StorageTest::LogCapture log;
    panel->Show();
    EXPECT_FALSE(panel->gameObject().ActiveSelf());
    EXPECT_EQ(engine->time().timeScale, 1.0f);
    EXPECT_TRUE(log.Has(Platform::Log::Level::Warning, {"no talent to offer", "stays owed"}));
}

TEST_F(SelectTalentPanelTest, APanelWithoutCardsOnlyShowsAndHidesItself) {
    Manager();
    // With no card to choose from, freezing would leave the player stuck, so Show must leave the
    // time scale at 1 here.
    panel->allTalentViewerUI.clear();
    panel->Show();
    EXPECT_TRUE(panel->gameObject().ActiveSelf());
    EXPECT_EQ(engine->time().timeScale, 1.0f);
    engine->time().timeScale = 0.0f;  // frozen by something else meanwhile
    // Close restores the time scale only if this panel was the one that froze it, so the 0 set
    // above has to survive.
    panel->Close();
    EXPECT_FALSE(panel->gameObject().ActiveSelf());
    EXPECT_EQ(engine->time().timeScale, 0.0f) << "a panel that froze nothing unfreezes nothing";
}

// A page dot as the pause panel's layout will have one: a plain button.
class PageDotButton : public ::UI::Button_Base<> {
    GA_COMPONENT(PageDotButton, ::UI::Button_Base<>)
};
GA_REGISTER_COMPONENT(PageDotButton)

// A viewer with a small-card template, a dot template and their containers; `owned` records stored.
class ViewerUsedTalentsTest : public TalentsScene {
protected:
    // Creates the manager first, so talents and stored records must be prepared before this is
    // called. The returned viewer is complete and active, but its pages are built only when the
    // test calls Init.
    ViewerUsedTalents& Viewer() {
        Manager();
        Platform::GameObject& root = engine->CreateObject("Viewer");
        root.SetActive(false);
        auto& viewer = root.AddComponent<ViewerUsedTalents>();
        viewer.parentTalentsViewerTransform = &engine->CreateObject("Cards", &root);
        viewer.parentPagesDotsTransform = &engine->CreateObject("Dots", &root);
        // The templates are created outside the active scene and handed to the content library
        // below. Moving the unique_ptr does not move the object, so the raw pointers the viewer
        // keeps stay valid.
        auto card = std::make_unique<Platform::GameObject>(*engine, "SmallCard");
        auto& small = card->AddComponent<TalentSmallCardViewerUI>();
        small.iconImg = &card->AddComponent<Platform::Image>();
        small.levelText = &card->AddComponent<Platform::Text>();
        small.neutralIcon = "talent_unknown";
        viewer.smallCardTemplate = &small;
        auto dot = std::make_unique<Platform::GameObject>(*engine, "Dot");
        dot->AddComponent<Platform::Image>();
        viewer.dotTemplate = &dot->AddComponent<PageDotButton>();
        engine->Content().AddTemplate(std::move(card));
        engine->Content().AddTemplate(std::move(dot));
        // Switched on only after the containers and templates are set, so the viewer never wakes
        // with missing references.
        root.SetActive(true);
        return viewer;
    }
    // Record i has key "T" + i and level i + 1. The record at `firstUnknown` gets the key "Gone"
    // instead, and -1 matches no index. Records(2, 1) gives T0 at level 1 and Gone at level 2.
    static std::string Records(int count, int firstUnknown = -1) {
        std::string text = "[";
        for (int i = 0; i < count; ++i)
            text += std::string(i > 0 ? "," : "") + R"({"Key":")" +
                    (i == firstUnknown ? "Gone" : "T" + std::to_string(i)) +
                    R"(","BuffValues":[{"BuffType":3,"Value":1.0}],"Level":)" + std::to_string(i + 1) + "}";
        return text + "]";
    }
    // Hidden children are skipped, because cards left over from a fuller page stay in the
    // container for reuse.
    std::vector<TalentSmallCardViewerUI*> ShownCards(const ViewerUsedTalents& viewer) const {
        std::vector<TalentSmallCardViewerUI*> shown;
        for (const auto& child : viewer.parentTalentsViewerTransform->Children())
            if (child->ActiveSelf())
                shown.push_back(child->GetComponent<TalentSmallCardViewerUI>());
        return shown;
    }
    int ShownDots(const ViewerUsedTalents& viewer) const {
        int shown = 0;
        for (const auto& child : viewer.parentPagesDotsTransform->Children())
            shown += child->ActiveSelf() ? 1 : 0;
        return shown;
    }
};

TEST_F(ViewerUsedTalentsTest, ElevenTalentsMakeTwoPagesOfEightAndThree) {
    for (int i = 0; i < 11; ++i)
        MakeTalent("T" + std::to_string(i), BuffType::AddToGetMoney, NumberType::Parcent, 10);
    // Stored before Viewer() creates the manager. The keys T0 to T10 match the talents made above,
    // so each record finds its talent.
    Store(Records(11));
    ViewerUsedTalents& viewer = Viewer();
    viewer.Init();
    // Fatal on a mismatch, since the lines below use the dots of pages 0 and 1.
    ASSERT_EQ(viewer.CountPages(), 2);
    EXPECT_EQ(ShownDots(viewer), 2);
    auto alpha = [](const ::UI::Button_Base<>* dot) {
        return dot->GetComponent<Platform::Image>()->Color().a;
    };
    // The current page's dot is opaque and the other one half transparent. The values swap when
    // the page changes.
    EXPECT_FLOAT_EQ(alpha(viewer.PageDot(0)), 1.0f);
    EXPECT_FLOAT_EQ(alpha(viewer.PageDot(1)), 0.5f);
    auto shown = ShownCards(viewer);
    ASSERT_EQ(shown.size(), 8u);
    EXPECT_EQ(shown[0]->GetTalent()->Key(), "T0");
    EXPECT_EQ(shown[0]->iconImg->Sprite(), "icon_T0");
    EXPECT_EQ(shown[7]->levelText->GetText(), "Lvl 8");

    // Pressing the button itself also tests that the viewer has connected the dot to its page.
    viewer.PageDot(1)->Button()->Press();
    shown = ShownCards(viewer);
    ASSERT_EQ(shown.size(), 3u);
    // The second page starts at record 8, so its third card is record 10.
    EXPECT_EQ(shown[2]->GetTalent()->Key(), "T10");
    EXPECT_FLOAT_EQ(alpha(viewer.PageDot(0)), 0.5f);
    EXPECT_FLOAT_EQ(alpha(viewer.PageDot(1)), 1.0f);

    // Counts hidden cards too. The page of three needs fewer cards than the eight already made,
    // and Init then goes back to the first page, so the count must not grow.
    const std::size_t pooled = viewer.parentTalentsViewerTransform->Children().size();
    viewer.Init();
    EXPECT_EQ(ShownCards(viewer).size(), 8u);
    EXPECT_EQ(ShownDots(viewer), 2);
    EXPECT_EQ(viewer.parentTalentsViewerTransform->Children().size(), pooled) << "cards are reused";
}

TEST_F(ViewerUsedTalentsTest, NoOwnedTalentShowsNoCardAndNoDot) {
    ViewerUsedTalents& viewer = Viewer();
    viewer.Init();
    EXPECT_EQ(viewer.CountPages(), 0);
    EXPECT_TRUE(ShownCards(viewer).empty());
    EXPECT_EQ(ShownDots(viewer), 0);
}

TEST_F(ViewerUsedTalentsTest, ARecordWithoutItsTalentShowsANeutralIconAndItsOwnLevel) {
    MakeTalent("T0", BuffType::AddToGetMoney, NumberType::Parcent, 10);
    // Only T0 is in the catalogue. The second record's key, "Gone", matches no talent, so its
    // level text can come only from the record.
    Store(Records(2, 1));
    ViewerUsedTalents& viewer = Viewer();
    viewer.Init();
    const auto shown = ShownCards(viewer);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1]->GetTalent(), nullptr);
    EXPECT_EQ(shown[1]->iconImg->Sprite(), "talent_unknown");
    EXPECT_EQ(shown[1]->levelText->GetText(), "Lvl 2");
}

}  // namespace
}  // namespace TalentsTest
