// The UI base classes: buttons turn the UI button's clicks into their own events (with the payload
// the subclass picks), and panels open, close and take a size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "ui/base/Button_Base.h"
#include "ui/base/Panel_Base.h"
#include "ui/base/TabButton_Base.h"

namespace {

struct Card {
    std::string name;
};

}  // namespace

// These sit at global scope between Card, which they name, and CardTab, which derives from the
// template instance for Card.
GA_DECLARE_BUTTON_BASE(Card)
GA_DECLARE_TAB_BUTTON_BASE(Card)

namespace {

// A tab that offers its card when tapped and shows whether it is selected.
class CardTab : public UI::TabButton_Base<Card> {
    GA_COMPONENT(CardTab, UI::TabButton_Base<Card>)
public:
    void SetState(bool selected) override { isSelected = selected; }
    Card card{"sword"};

protected:
    // Passes the member itself, so a listener sees the card as it is at the moment of the click.
    void ClickButton() override { OnClick.Raise(card); }
};

// The form without a payload: it overrides no ClickButton, so the click event comes from the base
// class alone.
class PlainTab : public UI::TabButton_Base<> {
    GA_COMPONENT(PlainTab, UI::TabButton_Base<>)
public:
    void SetState(bool selected) override { isSelected = selected; }
};

}  // namespace

GA_REGISTER_BUTTON_BASE(Card, "Button_Base<Card>")
GA_REGISTER_TAB_BUTTON_BASE(Card, "TabButton_Base<Card>")
GA_REGISTER_COMPONENT(CardTab)
GA_REGISTER_COMPONENT(PlainTab)

namespace {

using namespace Platform;

class BaseClassesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.NewScene("t");
        canvas = &engine.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    // A 200x100 widget at the screen's centre with its own image, so a tap there reaches it.
    GameObject& Widget(const std::string& name) {
        // Parented to the canvas, so SetUp must have created it first.
        GameObject& go = engine.CreateObject(name, canvas);
        go.AddComponent<Image>().rectTransform().SetSizeDelta({200.0f, 100.0f});
        return go;
    }
    void TapCentre() {
        UiSystem& ui = engine.GetSystem<UiSystem>();
        // Half the screen size is the middle of the screen, which is where Widget places its
        // objects.
        ui.Tap(ui.ScreenSize() * 0.5f);
    }

    Engine engine;
    GameObject* canvas = nullptr;
};

TEST_F(BaseClassesTest, ATapRaisesTheButtonsEventWithThePayloadItsSubclassChose) {
    GameObject& go = Widget("tab");
    CardTab& tab = go.AddComponent<CardTab>();
    ASSERT_NE(tab.Button(), nullptr) << "a UI button is added beside the component";
    // Exactly one, so adding the tab did not leave a duplicate that would report each click twice.
    EXPECT_EQ(go.GetComponents<Button>().size(), 1u);

    std::vector<std::string> seen;
    const SubscriptionId id = tab.SubscribeOnClick([&](UI::Button_Base<Card>& sender, Card& card) {
        EXPECT_EQ(&sender, &tab);
        seen.push_back(card.name);
    });
    TapCentre();
    // Changed between two clicks without subscribing again: the second click must deliver the new
    // name. Press then drives the button directly, without the pointer path.
    tab.card.name = "shield";
    tab.Button()->Press();
    EXPECT_EQ(seen, (std::vector<std::string>{"sword", "shield"}));

    tab.UnsubscribeOnClick(id);
    TapCentre();
    // Still the two names from before, so the tap after unsubscribing reached no listener.
    EXPECT_EQ(seen.size(), 2u);

    tab.SetState(true);
    EXPECT_TRUE(tab.IsSelected());
    // The registered type chain must match the C++ inheritance.
    EXPECT_EQ(CardTab::StaticType().Base(), &UI::TabButton_Base<Card>::StaticType());
}

TEST_F(BaseClassesTest, APlainButtonUsesTheUiButtonAlreadyOnItsObjectAndStopsHearingItOnceDestroyed) {
    GameObject& go = Widget("plain");
    // Added before the tab, so the tab has to adopt this button instead of creating its own.
    Button& existing = go.AddComponent<Button>();
    PlainTab& tab = go.AddComponent<PlainTab>();
    EXPECT_EQ(tab.Button(), &existing);
    int clicks = 0;
    tab.SubscribeOnClick([&](UI::Button_Base<>&) { ++clicks; });
    TapCentre();
    EXPECT_EQ(clicks, 1);

    engine.Destroy(tab);
    // The step lets the destruction take effect. Only the tab goes; the button stays on its object
    // and can still be pressed, so a count that stays at 1 shows that the tab's hook on it is
    // gone.
    engine.Step();
    existing.Press();
    EXPECT_EQ(clicks, 1);
}

TEST_F(BaseClassesTest, APanelOpensClosesAndTakesASize) {
    GameObject& go = Widget("panel");
    UI::Panel_Base& panel = go.AddComponent<UI::Panel_Base>();
    // Closing clears the object's own active flag, and opening sets it again.
    panel.Close();
    EXPECT_FALSE(go.ActiveSelf());
    panel.Open();
    EXPECT_TRUE(go.ActiveSelf());
    panel.SetSize({640.0f, 480.0f});
    EXPECT_EQ(panel.GetRectTransform().Size(), glm::vec2(640.0f, 480.0f));
}

}  // namespace
