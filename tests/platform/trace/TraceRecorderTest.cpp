// The trace of what a person sees, hears and feels: the exact lines for a small screen that changes
// over a few frames, the names it gives objects, and the kinds it counts as the game's.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/services/Device.h"
#include "platform/trace/TraceRecorder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace {

// A component of the game's own, as the HUD's are.
class TraceMarker : public Platform::Component {
    // The trace puts this name in Panel's "components" list, while the engine's own kinds, such as
    // Label's Text, do not show up there.
    GA_COMPONENT(TraceMarker, Platform::Component)
};
GA_REGISTER_COMPONENT(TraceMarker)

using Platform::GameObject;

// Builds one small screen, a mixer and two sound sources in a new engine for each test. Nothing is
// traced until a test makes a recorder, so a test can still change the scene before frame 0.
class TraceRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.NewScene("t");
        canvas = &engine.CreateObject("Canvas");
        canvas->AddComponent<Platform::Canvas>();
        panel = &engine.CreateObject("Panel", canvas);
        // Panel gets no widget, just a RectTransform and the marker. The trace gives such an
        // object the kind "panel", as it does the canvas.
        Platform::RectTransform::Require(*panel);
        panel->AddComponent<TraceMarker>();
        label = &engine.CreateObject("Label", panel).AddComponent<Platform::Text>();
        label->SetText("Lvl ");
        GameObject& play = engine.CreateObject("Play", panel);
        // Play carries an Image and a Button. The trace reports it once, as a "button", but still
        // writes the image's alpha on the same line.
        play.AddComponent<Platform::Image>();
        button = &play.AddComponent<Platform::Button>();
        slider = &engine.CreateObject("Progress", canvas).AddComponent<Platform::Slider>();
        fill = &engine.CreateObject("Cooldown", canvas).AddComponent<Platform::Image>();
        // The Filled type is what gives Cooldown a "fill" value in the trace. The arrows in the
        // path test keep the default type, and their lines hold an alpha alone.
        fill->SetImageType(Platform::Image::ImageType::Filled);
        fill->SetFillAmount(1);
        // Sounds are sent to a group by its "name" ("Music"), while volumes are set through the
        // "exposedAs" name ("SoundVolume"). The first test uses both, so renaming either here
        // breaks it.
        engine.Content().AddFile("assets/Mixer.json", R"({"type": "AudioMixer", "fields": {"groups": [
            {"name": "Master"},
            {"name": "Music", "parent": "Master", "exposedAs": "MusicVolume"},
            {"name": "Sound", "parent": "Master", "exposedAs": "SoundVolume"}]}})");
        mixer = engine.Content().GetAsset<Platform::AudioMixer>("Mixer");
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // mixer or with the two sources below still unset.
        ASSERT_NE(mixer, nullptr);
        // Both sources sit outside the canvas, so they add no "ui" lines to frame 0.
        speaker = &engine.CreateObject("Speaker").AddComponent<Platform::AudioSource>();
        gun = &engine.CreateObject("Gun").AddComponent<Platform::AudioSource>();
    }
    // The sink appends to `trace` and returns true to say it took the text; a false return is what
    // the refusal test tries. The lambda holds `this`, so the recorder must not outlive the
    // fixture. Tests keep it in a local variable.
    std::unique_ptr<Platform::TraceRecorder> Record() {
        return std::make_unique<Platform::TraceRecorder>(engine, [this](std::string_view lines) {
            trace += lines;
            return true;
        });
    }

    Platform::Engine engine;
    std::string trace;
    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
    Platform::Text* label = nullptr;
    Platform::Button* button = nullptr;
    Platform::Slider* slider = nullptr;
    Platform::Image* fill = nullptr;
    Platform::AudioMixer* mixer = nullptr;
    Platform::AudioSource* speaker = nullptr;
    Platform::AudioSource* gun = nullptr;
};

TEST_F(TraceRecorderTest, WritesWhatChangedFrameByFrameInTheExactFormat) {
    auto recorder = Record();
    // Called directly, so the starting state is written as frame 0 at time 0 without a step. From
    // here on engine.Step() is enough to have a frame recorded.
    recorder->Capture();  // frame 0: every object with every property

    // Frame 1: the label, the slider and the cool-down move on; a copy of the button appears.
    label->SetText("Lvl 7");
    slider->SetValue(0.25f);
    // Numbers are written with three decimals, so a third is expected as 0.333.
    fill->SetFillAmount(1.0f / 3.0f);
    // The copy has the same parent and name as its source. The source keeps the plain path, and
    // the copy is written as Canvas/Panel/Play#2, with its full set of properties because it is
    // new.
    engine.Instantiate(button->gameObject(), panel);
    engine.Step();

    // Between frames 1 and 2: a click, the music, a sound, the mixer and a buzz.
    button->Press();
    speaker->SetClip("Theme");
    // Theme is expected on the music channel through this output group. The next two sounds are
    // given no output here: "Music/Boss Theme" is still expected as music, and "Hit" as sound.
    speaker->SetOutput(mixer, "Music");
    speaker->Play();
    Platform::AudioSource::PlayClipAtPoint("Music/Boss Theme", {0, 0, 0});
    gun->PlayOneShot("Hit");
    mixer->SetFloat("SoundVolume", -20);
    engine.GetSystem<Platform::Device>().Vibrate();
    engine.GetSystem<Platform::Device>().OpenURL("https://example.org/privacy");

    // Frame 2 shows nothing new. After it the music stops; frame 3 sees the panel close (its children
    // go inactive with it), the slider turn not interactable, the image fade and the first button go.
    engine.Step();
    // Frame 2 is the latest frame at this point, so the stop line bears its number and time,
    // 0.033.
    speaker->Stop();
    panel->SetActive(false);
    slider->SetInteractable(false);
    fill->SetAlpha(0.5f);
    // The destroyed button gets one "destroyed" line and no "active":false, although its panel
    // closes in the same frame. Its line comes before the frame's other changes, and the copy
    // stays Play#2 instead of moving up to the free path.
    engine.Destroy(button->gameObject());
    engine.Step();

    // Frame 4: nothing visible changes; a change below a thousandth is not one.
    slider->SetValue(0.2501f);
    engine.Step();
    recorder.reset();

    // The text is compared character by character, so the order of lines and of fields counts too.
    // Frames last a sixtieth of a second: frame 1 is at 0.017, frame 2 at 0.033 and frame 3 at
    // 0.050.
    EXPECT_EQ(trace,
              R"({"frame":0,"t":0.000,"ui":"Canvas","kind":"panel","components":[],"active":true}
{"frame":0,"t":0.000,"ui":"Canvas/Panel","kind":"panel","components":["TraceMarker"],"active":true}
{"frame":0,"t":0.000,"ui":"Canvas/Panel/Label","kind":"text","components":[],"active":true,"text":"Lvl "}
{"frame":0,"t":0.000,"ui":"Canvas/Panel/Play","kind":"button","components":[],"active":true,"interactable":true,"alpha":1.000}
{"frame":0,"t":0.000,"ui":"Canvas/Progress","kind":"slider","components":[],"active":true,"interactable":true,"value":0.000}
{"frame":0,"t":0.000,"ui":"Canvas/Cooldown","kind":"image","components":[],"active":true,"fill":1.000,"alpha":1.000}
{"frame":1,"t":0.017,"ui":"Canvas/Panel/Label","text":"Lvl 7"}
{"frame":1,"t":0.017,"ui":"Canvas/Panel/Play#2","kind":"button","components":[],"active":true,"interactable":true,"alpha":1.000}
{"frame":1,"t":0.017,"ui":"Canvas/Progress","value":0.250}
{"frame":1,"t":0.017,"ui":"Canvas/Cooldown","fill":0.333}
{"frame":1,"t":0.017,"ui":"Canvas/Panel/Play","click":true}
{"frame":1,"t":0.017,"audio":"play","clip":"Theme","channel":"music"}
{"frame":1,"t":0.017,"audio":"play","clip":"Music/Boss Theme","channel":"music"}
{"frame":1,"t":0.017,"audio":"play","clip":"Hit","channel":"sound"}
{"frame":1,"t":0.017,"audio":"mixer","param":"SoundVolume","db":-20.000}
{"frame":1,"t":0.017,"device":"vibrate"}
{"frame":1,"t":0.017,"device":"open_url","url":"https://example.org/privacy"}
{"frame":2,"t":0.033,"audio":"stop","clip":"Theme","channel":"music"}
{"frame":3,"t":0.050,"ui":"Canvas/Panel/Play","destroyed":true}
{"frame":3,"t":0.050,"ui":"Canvas/Panel","active":false}
{"frame":3,"t":0.050,"ui":"Canvas/Panel/Label","active":false}
{"frame":3,"t":0.050,"ui":"Canvas/Panel/Play#2","active":false}
{"frame":3,"t":0.050,"ui":"Canvas/Progress","interactable":false}
{"frame":3,"t":0.050,"ui":"Canvas/Cooldown","alpha":0.500}
)");
}

// Only the lines about UI objects, without their frame and time.
std::vector<std::string> UiLines(const std::string& trace) {
    std::vector<std::string> out;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        // The match starts at the comma before "ui", so the cut begins one character later and the
        // opening brace is put back: {"frame":1,"t":0.017,"ui":"Bar"} becomes {"ui":"Bar"}. Audio
        // and device lines have no such field and are left out.
        const auto at = line.find(",\"ui\":");
        if (at != std::string::npos)
            out.push_back("{" + line.substr(at + 1));
    }
    return out;
}

TEST_F(TraceRecorderTest, APathNamesOneObjectWhileItLivesAndPassesOnOnlyAfterIt) {
    // Two arrows of one name on the HUD, and two world-space bars of one name (each its own root).
    for (int i = 0; i < 2; ++i)
        engine.CreateObject("Arrow", canvas).AddComponent<Platform::Image>().SetRaycastTarget(false);
    GameObject* bars[2];
    for (auto*& bar : bars) {
        // Made without a parent, so the two roots share the path "Bar" and the second is traced as
        // "Bar#2", its child as "Bar#2/Fill".
        bar = &engine.CreateObject("Bar");
        bar->AddComponent<Platform::Canvas>().SetRenderMode(Platform::Canvas::RenderMode::WorldSpace);
        engine.CreateObject("Fill", bar).AddComponent<Platform::Text>().SetText("say \"hi\"\n");
    }
    // Hidden before the first capture, so frame 0 already records these objects as inactive. That
    // is why showing the panel later gives lines with just "active":true and not full
    // descriptions.
    panel->SetActive(false);
    slider->gameObject().SetActive(false);
    fill->gameObject().SetActive(false);
    auto recorder = Record();
    recorder->Capture();
    // Counts the frame 0 lines, so that the comparison at the end can start right after them.
    const auto frame0 = static_cast<std::ptrdiff_t>(UiLines(trace).size());

    // SetUp gave the canvas three children, Panel, Progress and Cooldown, at indexes 0 to 2, so
    // the arrows are at 3 and 4. Another canvas child in SetUp would shift these.
    GameObject* first = canvas->Children()[3].get();
    GameObject* second = canvas->Children()[4].get();
    // The surviving arrow keeps Canvas/Arrow#2 although the plain path falls free. The new copy
    // takes that path within the same frame, so the "destroyed" line must come first, or a reader
    // would merge two objects into one.
    engine.Destroy(*first);
    engine.Instantiate(*second, canvas);  // takes the name the destroyed arrow leaves
    engine.Step();
    // A rename is traced as the end of the old path and a full new entry under Canvas/Pointer,
    // though the object itself lives on.
    second->SetName("Pointer");
    engine.Step();
    bars[1]->SetActive(false);
    engine.Step();
    engine.Destroy(*bars[0]);
    engine.Step();
    // A tap through the pointer path clicks like Press; a button that is not interactable takes none.
    panel->SetActive(true);
    // This step writes the panel and its children as active, ahead of the click that follows.
    engine.Step();
    // The arrows were made with their raycast target off, so they do not catch this tap and it
    // reaches Play.
    engine.GetSystem<Platform::UiSystem>().Tap({540, 960});
    // No step follows, so this change itself leaves no line. The list must end with the one click
    // from the tap.
    button->SetInteractable(false);
    button->Press();
    recorder.reset();

    const std::vector<std::string> lines = UiLines(trace);
    // Stops the test if lines are missing, since begin() + frame0 would otherwise point past the
    // end of the vector.
    ASSERT_GE(static_cast<std::ptrdiff_t>(lines.size()), frame0);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + frame0, lines.end()),
              (std::vector<std::string>{
                  R"({"ui":"Canvas/Arrow","destroyed":true})",
                  R"({"ui":"Canvas/Arrow","kind":"image","components":[],"active":true,"alpha":1.000})",
                  R"({"ui":"Canvas/Arrow#2","destroyed":true})",
                  R"({"ui":"Canvas/Pointer","kind":"image","components":[],"active":true,"alpha":1.000})",
                  R"({"ui":"Bar#2","active":false})",
                  R"({"ui":"Bar#2/Fill","active":false})",
                  R"({"ui":"Bar","destroyed":true})",
                  R"({"ui":"Bar/Fill","destroyed":true})",
                  R"({"ui":"Canvas/Panel","active":true})",
                  R"({"ui":"Canvas/Panel/Label","active":true})",
                  R"({"ui":"Canvas/Panel/Play","active":true})",
                  R"({"ui":"Canvas/Panel/Play","click":true})",
              }));
    // The comparison above skips frame 0, so the escaping is checked here: quotes and the line
    // break inside a label must be written as escapes, keeping the object on one line.
    EXPECT_NE(
        trace.find(
            R"({"frame":0,"t":0.000,"ui":"Bar#2/Fill","kind":"text","components":[],"active":true,"text":"say \"hi\"\n"})"),
        std::string::npos)
        << trace;
}

TEST_F(TraceRecorderTest, AFileThatCannotBeWrittenStopsTheTraceAndSaysWhy) {
    std::string error;
    // The parent folder does not exist, so the file cannot be created. Open must return null and
    // put a reason in `error`.
    const auto missing = std::filesystem::temp_directory_path() / "no-such-folder-for-traces" / "t.jsonl";
    EXPECT_EQ(Platform::TraceRecorder::Open(engine, missing.string(), error), nullptr);
    EXPECT_FALSE(error.empty());

    int writes = 0;
    Platform::TraceRecorder refused(engine, [&](std::string_view) {
        ++writes;
        return false;
    });
    refused.Capture();
    EXPECT_TRUE(refused.Failed());
    // A click would normally produce a line. After the refusal neither it nor the following frames
    // may reach the sink, so the count stays at the one call made during Capture.
    button->Press();
    engine.RunFrames(3);
    EXPECT_EQ(writes, 1) << "nothing more is handed over once the sink has refused";
}

TEST(EngineKindTest, KindsDeclaredInThePlatformAreTheEnginesAndTheRestTheGames) {
    const struct {
        const char* name;
        bool engine;
    } cases[] = {{"RectTransform", true}, {"Canvas", true},           {"Image", true},
                 {"Text", true},          {"Button", true},           {"Slider", true},
                 {"AudioSource", true},   {"FloatingJoystick", true}, {"Selectable", true},
                 {"AudioMixer", true},    {"TraceMarker", false}};
    for (const auto& c : cases) {
        const Platform::TypeInfo* type = Platform::TypeRegistry::Get().Find(c.name);
        // Ends the test on an unknown name, because the next line reads through the pointer.
        ASSERT_NE(type, nullptr) << c.name;
        EXPECT_EQ(type->IsEngineKind(), c.engine) << c.name;
    }
}

}  // namespace
