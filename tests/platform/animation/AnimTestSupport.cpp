/*
 * Gives animator tests a scene, controllers built from JSON text and two records to check. Probes
 * and state logs are registered as components, so controller JSON can name them, and the shared
 * timeline is emptied at set-up and by each Take. Log lines go to whichever capture is currently
 * installed.
 */
#include "AnimTestSupport.h"

namespace AnimTest {

GA_REGISTER_COMPONENT(EventProbe)
GA_REGISTER_STATE_BEHAVIOUR(StateLog)

std::vector<std::string>& Timeline() {
    // Built on first use and kept for the whole process, so entries outlive a test unless cleared.
    static std::vector<std::string> lines;
    return lines;
}

namespace {
LogCapture* capturing = nullptr;
}

LogCapture::LogCapture() {
    // There is one slot: a second live capture takes over the lines, and destroying either one
    // stops capturing.
    capturing = this;
    Platform::Log::SetCaptureSink(
        [](Platform::Log::Level, std::string_view text, void*) {
            if (capturing != nullptr)
                capturing->lines.emplace_back(text);
        },
        nullptr);
}

LogCapture::~LogCapture() {
    Platform::Log::SetCaptureSink(nullptr, nullptr);
    capturing = nullptr;
}

int LogCapture::Count(const std::string& text) const {
    int n = 0;
    for (const auto& l : lines)
        n += l.find(text) != std::string::npos ? 1 : 0;
    return n;
}

std::string State(const std::string& name, float length, bool loop, const std::string& events,
                  const std::string& extra) {
    // Doubled braces print as single ones. The name also serves as the log label, and a non-empty
    // extra brings its own comma.
    return fmt::format(R"({{"name": "{}", "clip": {{"length": {}, "loop": {}, "events": [{}]}}, )"
                       R"("behaviours": [{{"type": "StateLog", "fields": {{"label": "{}"}}}}]{}}})",
                       name, length, loop ? "true" : "false", events, name,
                       extra.empty() ? "" : ", " + extra);
}

void AnimatorFixture::SetUp() {
    Timeline().clear();
    engine.NewScene("test");
}

Platform::AnimatorController* AnimatorFixture::Controller(const std::string& name,
                                                          const std::string& fieldsJson) {
    engine.Content().AddFile("assets/" + name + ".json",
                             R"({"type": "AnimatorController", "fields": )" + fieldsJson + "}");
    return engine.Content().GetAsset<Platform::AnimatorController>(name);
}

Platform::Animator& AnimatorFixture::Animated(Platform::AnimatorController* controller,
                                              const std::string& name) {
    Platform::GameObject& go = engine.CreateObject(name);
    go.AddComponent<EventProbe>();
    auto& animator = go.AddComponent<Platform::Animator>();
    animator.SetController(controller);
    return animator;
}

std::vector<std::string> AnimatorFixture::Take() {
    std::vector<std::string> out;
    // Swapping empties the timeline, so the next call returns only newer entries.
    out.swap(Timeline());
    return out;
}

}  // namespace AnimTest
