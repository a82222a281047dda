// Rect transforms on a canvas: anchors, scaling to the screen, moves from outside, and row layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace Platform;

// Builds widgets on a fresh canvas with chosen anchors, pivot and size, runs the layout, and
// compares the resulting boxes with numbers worked out by hand. The fixture holds one engine and
// one canvas per test. Its widget helper applies a Placement to a new Image, and the box helper
// reads the result back as pixels. The expected numbers rest on a 1080x1920 screen at scale 1 as
// the starting state. Boxes are read after a layout pass or a full engine step, while a position
// written through a transform must show in the anchored position at once.
struct Placement {
    // sizeDelta is added to the span between the anchors, so it is the whole size only where the
    // anchors coincide. With anchors 0 to 1 across a width of 1080, a sizeDelta of -40 gives 1040.
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
};

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.NewScene("t");
        canvasObject = &engine.CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<Canvas>();
    }
    RectTransform& NewWidget(const std::string& name, GameObject* parent, const Placement& p) {
        RectTransform& rt = engine.CreateObject(name, parent).AddComponent<Image>().rectTransform();
        rt.SetAnchorMin(p.anchorMin);
        rt.SetAnchorMax(p.anchorMax);
        rt.SetPivot(p.pivot);
        rt.SetSizeDelta(p.sizeDelta);
        rt.SetAnchoredPosition(p.anchoredPosition);
        return rt;
    }
    UiSystem& Ui() { return engine.GetSystem<UiSystem>(); }

    Engine engine;
    // Plain pointers into the scene that the engine above holds. GoogleTest makes a new fixture
    // for each test, so they are set again in SetUp.
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

void ExpectNear(glm::vec3 a, glm::vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

// World corners of a screen canvas are screen pixels: bottom-left and top-right.
std::pair<glm::vec2, glm::vec2> ScreenBox(const RectTransform& rt) {
    // Corners 0 and 2 are diagonal opposites, so together they give the whole box of an unrotated
    // widget.
    const auto c = rt.WorldCorners();
    return {glm::vec2(c[0]), glm::vec2(c[2])};
}

TEST_F(LayoutTest, AnchorsPivotAndSizePlaceAWidgetOnTheScreen) {
    struct Case {
        const char* what;
        Placement p;
        glm::vec2 screenMin, screenMax;  // on 1080x1920 and, scaled by 0.5, on 540x960
    };
    // Top-right case: the anchor is (1080, 1920) and the pivot is the widget's own top-right
    // corner, so that corner lands at (1070, 1900) and the 200x100 size puts the other at (870,
    // 1800). Bottom bar: 1080 - 40 = 1040 wide around x = 540, hence 20 to 1060.
    const Case cases[] = {
        {"centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0}}, {490, 910}, {590, 1010}},
        {"top-right corner, inset",
         {{1, 1}, {1, 1}, {1, 1}, {200, 100}, {-10, -20}},
         {870, 1800},
         {1070, 1900}},
        {"bottom bar stretched across",
         {{0, 0}, {1, 0}, {0.5f, 0}, {-40, 150}, {0, 30}},
         {20, 30},
         {1060, 180}},
        {"bottom-left corner", {{0, 0}, {0, 0}, {0, 0}, {50, 60}, {5, 5}}, {5, 5}, {55, 65}},
        {"full screen", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {0, 0}, {1080, 1920}},
    };
    for (const auto& c : cases) {
        RectTransform& rt = NewWidget(c.what, canvasObject, c.p);
        Ui().UpdateLayout();
        auto [lo, hi] = ScreenBox(rt);
        EXPECT_NEAR(lo.x, c.screenMin.x, 1e-3f) << c.what;
        EXPECT_NEAR(lo.y, c.screenMin.y, 1e-3f) << c.what;
        EXPECT_NEAR(hi.x, c.screenMax.x, 1e-3f) << c.what;
        EXPECT_NEAR(hi.y, c.screenMax.y, 1e-3f) << c.what;

        // Half the screen in both directions halves the scale, so the pixel box halves while the
        // anchored position stays in canvas units.
        Ui().SetScreenSize({540, 960});
        Ui().UpdateLayout();
        std::tie(lo, hi) = ScreenBox(rt);
        EXPECT_NEAR(lo.x, c.screenMin.x * 0.5f, 1e-3f) << c.what << " on a half-size screen";
        EXPECT_NEAR(hi.y, c.screenMax.y * 0.5f, 1e-3f) << c.what << " on a half-size screen";
        EXPECT_EQ(rt.AnchoredPosition(), c.p.anchoredPosition) << "the screen changes, the layout does not";
        // The screen size outlives the widget, so it goes back to full size before the next case.
        Ui().SetScreenSize({1080, 1920});
        engine.DestroyImmediate(rt.gameObject());
    }
}

TEST_F(LayoutTest, ACanvasScalesWithTheScreenByWidthHeightOrABlend) {
    struct Case {
        glm::vec2 screen;
        float match, scale;
    };
    // The scale compares the screen with 1080x1920: match 0 uses the width ratio, match 1 the
    // height ratio. At 1920x1080 these are 1.7778 and 0.5625. The blend at 0.5 is their geometric
    // mean, sqrt(1.7778 * 0.5625) = 1; a plain average would give about 1.17.
    const Case cases[] = {
        {{1080, 1920}, 0, 1},       {{2160, 3840}, 0.5f, 2}, {{1920, 1080}, 0, 1920.0f / 1080.0f},
        {{1920, 1080}, 1, 0.5625f}, {{1920, 1080}, 0.5f, 1}, {{720, 1920}, 1, 1},
    };
    for (const auto& c : cases) {
        canvas->SetMatchWidthOrHeight(c.match);
        Ui().SetScreenSize(c.screen);
        Ui().UpdateLayout();
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
        // The canvas resizes itself so that its size times its scale still fills the screen. At
        // 1920x1080 with match 0 it is 1080 x 607.5 units, and 607.5 * 1.7778 = 1080 pixels.
        const glm::vec2 covered = canvas->rectTransform().Size() * canvas->ScaleFactor();
        EXPECT_NEAR(covered.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(covered.y, c.screen.y, 1e-2f);
    }
}

TEST_F(LayoutTest, AWidgetMovedThroughItsTransformKeepsItsPlaceRelativeToItsAnchors) {
    RectTransform& marker =
        NewWidget("marker", canvasObject, {{1, 1}, {1, 1}, {0.5f, 0.5f}, {40, 40}, {0, 0}});
    marker.transform().SetPosition({1000, 1800, 0});  // as code placing a marker at a screen point does
    // The anchor is at (1080, 1920), so the offset is 1000 - 1080 = -80 and 1800 - 1920 = -120. No
    // layout pass runs between the write and this read.
    ExpectNear(glm::vec3(marker.AnchoredPosition(), 0), {-80, -120, 0}, "read back from the transform");
    Ui().SetScreenSize({1080, 2400});  // a taller phone: the top-right corner moves up
    Ui().UpdateLayout();
    ExpectNear(glm::vec3(marker.AnchoredPosition(), 0), {-80, -120, 0}, "kept across the screen change");
    // 2400 - 120 = 2280. This needs the scale to stay 1, which it does because the width is
    // unchanged and the canvas is matched by width.
    EXPECT_NEAR(marker.transform().Position().y, 2280, 1e-3f);
}

TEST_F(LayoutTest, ARowPlacesItsActiveChildrenBySpacingPaddingAndAlignment) {
    struct Case {
        const char* what;
        TextAnchor alignment;
        bool controlWidth, expandWidth;
        std::vector<float> lefts;  // in the row's local space
        float bottom;
    };
    // The row spans -250 to 250 and the padding leaves -230 to 230, 460 wide. The cards take 100 +
    // 80 + 120 plus two gaps of 10, so 320, leaving 140 over. Centred, they start at -230 + 70 =
    // -160; aligned right, at 230 - 320 = -90. Spread over slots, each slot gains 140 / 3, so the
    // second starts at -230 + 146.667 + 10 = -73.333. Shared widths are (460 - 20) / 3 = 146.667
    // each.
    const Case cases[] = {
        {"own widths, centred", TextAnchor::MiddleCenter, false, false, {-160, -50, 40}, -25},
        {"own widths, spread over slots",
         TextAnchor::UpperLeft,
         false,
         true,
         {-230, -73.3333f, 63.3333f},
         -10},
        {"shared widths", TextAnchor::LowerRight, true, true, {-230, -73.3333f, 83.3333f}, -40},
        {"own widths, right", TextAnchor::LowerRight, false, false, {-90, 20, 110}, -40},
    };
    for (const auto& c : cases) {
        RectTransform& row =
            NewWidget("row", canvasObject, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {500, 100}, {}});
        auto& group = row.gameObject().AddComponent<HorizontalLayoutGroup>();
        group.SetPadding({20, 20, 10, 10});
        group.SetSpacing(10);
        group.SetChildAlignment(c.alignment);
        group.SetChildControl(c.controlWidth, false);
        group.SetChildForceExpand(c.expandWidth, false);
        std::vector<RectTransform*> cards;
        for (float width : {100.0f, 80.0f, 120.0f})
            cards.push_back(
                &NewWidget("card", &row.gameObject(), {{0, 0}, {0, 0}, {0.5f, 0.5f}, {width, 50}, {}}));
        // An inactive child must take neither width nor spacing. If it counted, the centred row
        // would be 80 wider and start at -200 instead of -160.
        NewWidget("hidden", &row.gameObject(), {{0, 0}, {0, 0}, {0.5f, 0.5f}, {70, 50}, {}})
            .gameObject()
            .SetActive(false);
        engine.Step();
        for (std::size_t i = 0; i < cards.size(); ++i) {
            // The local position is that of the card's pivot, and the rect is relative to that
            // pivot, so their sum is the card's bottom-left corner. The row's own pivot is its
            // centre, which makes that the origin.
            const glm::vec2 min = glm::vec2(cards[i]->transform().LocalPosition()) + cards[i]->GetRect().min;
            EXPECT_NEAR(min.x, c.lefts[i], 1e-3f) << c.what << ", card " << i;
            EXPECT_NEAR(min.y, c.bottom, 1e-3f) << c.what << ", card " << i;
        }
        // Removes the row together with its cards, so the pointers in cards must not be used past
        // this point.
        engine.DestroyImmediate(row.gameObject());
    }
}

TEST_F(LayoutTest, ADisabledRowLetsItsChildrenBeMovedFreely) {
    RectTransform& row =
        NewWidget("row", canvasObject, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {500, 100}, {}});
    auto& group = row.gameObject().AddComponent<HorizontalLayoutGroup>();
    RectTransform& card = NewWidget("card", &row.gameObject(), {{0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 50}, {}});
    engine.Step();
    const glm::vec3 arranged = card.transform().LocalPosition();
    // The row covers y 910 to 1010 on the screen, so 1500 is well outside it and a child put back
    // by the row cannot be mistaken for one left alone.
    card.transform().SetPosition({540, 1500, 0});
    engine.Step();
    ExpectNear(card.transform().LocalPosition(), arranged, "an enabled row puts a moved child back");
    // Disabling comes after the enabled half has shown that the row does override the move;
    // otherwise the last check could pass with a row that arranges nothing.
    group.SetEnabled(false);
    card.transform().SetPosition({540, 1500, 0});
    engine.Step();
    ExpectNear(card.transform().Position(), {540, 1500, 0}, "a disabled row leaves it where it was put");
}

}  // namespace
