// What the trace costs a frame. A HUD-sized screen (panels of texts, images, buttons and sliders, 150
// widgets in all) with ten enemy bars on world-space canvases and ten edge arrows, where each frame
// the progress slider and the bars' fills move and the health and coin texts change now and then, is
// stepped by the headless engine: with no recorder attached (the engine checks an empty hook), with
// one whose lines are dropped (the cost of reading the tree and writing the lines), and with one
// writing to /dev/null (plus the write and flush of each frame).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/trace/TraceRecorder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

using namespace Platform;

constexpr int Panels = 10;  // each: the panel, 4 texts, 4 images, 4 buttons (with labels), 1 slider
constexpr int Bars = 10;
constexpr int Arrows = 10;

struct Hud {
    Hud() {
        Log::SetLevel(Log::Level::Error);
        engine.NewScene("level");
        GameObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        for (int p = 0; p < Panels; ++p) {
            GameObject& panel = engine.CreateObject("Panel", &canvas);
            RectTransform::Require(panel);
            for (int i = 0; i < 4; ++i) {
                texts.push_back(&engine.CreateObject("Text", &panel).AddComponent<Text>());
                texts.back()->SetText("0");
                engine.CreateObject("Icon", &panel).AddComponent<Image>();
                GameObject& button = engine.CreateObject("Button", &panel);
                button.AddComponent<Image>();
                button.AddComponent<Button>();
                engine.CreateObject("Label", &button).AddComponent<Text>().SetText("Play");
            }
            sliders.push_back(&engine.CreateObject("Slider", &panel).AddComponent<Slider>());
        }
        GameObject& pointers = engine.CreateObject("PointerManager", &canvas);
        RectTransform::Require(pointers);
        for (int i = 0; i < Arrows; ++i)
            engine.CreateObject("Pointer", &pointers).AddComponent<Image>();
        for (int i = 0; i < Bars; ++i) {
            GameObject& bar = engine.CreateObject("HealthBar");
            bar.AddComponent<Canvas>().SetRenderMode(Canvas::RenderMode::WorldSpace);
            engine.CreateObject("Back", &bar).AddComponent<Image>();
            Image& front = engine.CreateObject("Front", &bar).AddComponent<Image>();
            front.SetImageType(Image::ImageType::Filled);
            fills.push_back(&front);
        }
        engine.Step();
    }

    void Frame() {
        ++frame;
        const float t = static_cast<float>(frame % 600) / 600.0f;
        sliders.front()->SetValue(t);
        for (Image* fill : fills)
            fill->SetFillAmount(1.0f - t);
        if (frame % 30 == 0)
            texts.front()->SetText(std::to_string(frame / 30));
        if (frame % 90 == 0)
            texts.back()->SetText(std::to_string(frame));
        engine.Step();
    }

    Engine engine;
    std::vector<Text*> texts;
    std::vector<Slider*> sliders;
    std::vector<Image*> fills;
    long long frame = 0;
};

enum Mode { Off = 0, Dropped = 1, DevNull = 2 };

void BM_HudFrameAndTrace(benchmark::State& state) {
    Hud hud;
    std::unique_ptr<TraceRecorder> recorder;
    std::size_t bytes = 0;
    switch (state.range(0)) {
        case Dropped:
            recorder = std::make_unique<TraceRecorder>(hud.engine, [&bytes](std::string_view lines) {
                bytes += lines.size();
                return true;
            });
            break;
        case DevNull: {
            std::string error;
            recorder = TraceRecorder::Open(hud.engine, "/dev/null", error);
            if (!recorder) {
                state.SkipWithError(error.c_str());
                return;
            }
            break;
        }
        default:
            break;
    }
    if (recorder)
        recorder->Capture();
    for (auto _ : state)
        hud.Frame();
    state.counters["bytes_per_frame"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HudFrameAndTrace)->ArgName("trace_off0_dropped1_file2")->Arg(Off)->Arg(Dropped)->Arg(DevNull);

}  // namespace

BENCHMARK_MAIN();
