// The cost of the UI per frame: a HUD-sized tree of 500 widgets (panels, rows laid out by horizontal
// layout groups, images, texts, buttons) with 50 tweens running, stepped by the headless engine; and
// the cost of one tap (layout, hit test through the tree, click dispatch).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TweenManager.h"
#include "platform/ui/Tweens.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace Platform;

constexpr int Panels = 25;       // each: the panel, one row, 18 items
constexpr int ItemsPerRow = 18;  // 25 x 20 = 500 widgets
constexpr int TweenCount = 50;

RectTransform& Place(GameObject& go, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 size,
                     glm::vec2 pos) {
    RectTransform& rt = RectTransform::Require(go);
    rt.SetAnchorMin(anchorMin);
    rt.SetAnchorMax(anchorMax);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    return rt;
}

// Builds the tree; returns the number of widgets made.
int BuildHud(Engine& engine, int& clicks) {
    GameObject& root = engine.CreateObject("HUD");
    root.AddComponent<Canvas>();
    int widgets = 0;
    int tweened = 0;
    for (int p = 0; p < Panels; ++p) {
        GameObject& panel = engine.CreateObject("panel" + std::to_string(p), &root);
        panel.AddComponent<Image>();
        Place(panel, {0, 1}, {1, 1}, {-40, 70}, {0, -40.0f - 75.0f * static_cast<float>(p)});
        GameObject& row = engine.CreateObject("row", &panel);
        row.AddComponent<Image>().SetRaycastTarget(false);
        Place(row, {0, 0}, {1, 1}, {-10, -10}, {0, 0});
        auto& group = row.AddComponent<HorizontalLayoutGroup>();
        group.SetSpacing(4);
        group.SetChildAlignment(TextAnchor::MiddleCenter);
        widgets += 2;
        for (int i = 0; i < ItemsPerRow; ++i, ++widgets) {
            GameObject& item = engine.CreateObject("item", &row);
            Place(item, {0, 0}, {0, 0}, {50, 50}, {0, 0});
            switch (i % 3) {
                case 0:
                    item.AddComponent<Image>().SetFillAmount(0.5f);
                    break;
                case 1:
                    item.AddComponent<Text>().SetText(std::to_string(i));
                    break;
                default:
                    item.AddComponent<Image>();
                    item.AddComponent<Button>().OnClick.Subscribe([&clicks] { ++clicks; });
                    break;
            }
            if (tweened < TweenCount && i % 9 == 4) {
                // Endless yoyos, so the tween count stays at 50 for the whole run.
                auto& rt = *item.GetComponent<RectTransform>();
                if (tweened % 2 == 0)
                    Tweens::DOScale(rt.transform(), 1.2f, 0.5f).SetLoops(-1, LoopType::Yoyo);
                else
                    Tweens::DOSizeDelta(rt, {60, 60}, 0.7f).SetLoops(-1, LoopType::Yoyo).SetUpdate(true);
                ++tweened;
            }
        }
    }
    return widgets;
}

void BM_UiFrameWith500WidgetsAnd50Tweens(benchmark::State& state) {
    Engine engine;
    engine.NewScene("bench");
    int clicks = 0;
    const int widgets = BuildHud(engine, clicks);
    engine.RunFrames(2);
    for (auto _ : state)
        engine.Step();
    state.counters["widgets"] = widgets;
    state.counters["tweens"] = static_cast<double>(engine.GetSystem<UiSystem>().Tweening().ActiveCount());
}
BENCHMARK(BM_UiFrameWith500WidgetsAnd50Tweens)->Unit(benchmark::kMicrosecond);

// The same frame with the UI left out, to read the UI's own share.
void BM_EmptyFrame(benchmark::State& state) {
    Engine engine;
    engine.NewScene("bench");
    engine.RunFrames(2);
    for (auto _ : state)
        engine.Step();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_TapOnAButtonDeepInThe500WidgetTree(benchmark::State& state) {
    Engine engine;
    engine.NewScene("bench");
    int clicks = 0;
    BuildHud(engine, clicks);
    engine.RunFrames(2);
    UiSystem& ui = engine.GetSystem<UiSystem>();
    // The last panel's row, a button item near its middle.
    Button* target = nullptr;
    for (auto* b : engine.FindObjectsOfType<Button>())
        target = b;
    const auto corners = target->GetComponent<RectTransform>()->WorldCorners();
    const glm::vec2 point = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    for (auto _ : state)
        ui.Tap(point);
    if (clicks == 0)
        state.SkipWithError("the tap did not reach the button");
}
BENCHMARK(BM_TapOnAButtonDeepInThe500WidgetTree)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
