/*
 * Draws a Dear ImGui layer over the game: a panel of frame figures that Toggle shows and hides,
 * and three small cards (failing saves, a playing ad, a timed notice) that appear whether or not
 * the panel is up. ImGui is started by EnsureStarted the first time something has to be shown, so
 * a run that shows nothing never creates its context. Draw decides each frame what is due and
 * builds it all in one ImGui frame. Input reaches ImGui through HandleEvent only while the panel
 * is visible; the cards take none.
 */
#include "platform/render/DevOverlay.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <numeric>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Window.h"
#include "platform/services/AdNetwork.h"
#include "platform/storage/SaveStore.h"

namespace Platform {

namespace {
// Frames in the graph, about two seconds at 60 frames per second.
constexpr std::size_t historyLength = 120;
}

DevOverlay::DevOverlay(Window& window, Engine& engine) : window(window), engine(engine) {}

// The backends go before the context they are attached to. The OpenGL one frees GL objects, so the
// window's GL context must still exist here.
DevOverlay::~DevOverlay() {
    if (!started)
        return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void DevOverlay::Toggle() {
    visible = !visible;
    // The panel never stays switched on without a running ImGui, which HandleEvent and Draw need.
    if (visible && !EnsureStarted())
        visible = false;
}

void DevOverlay::AddInfo(std::string label, std::function<std::string()> value) {
    infos.emplace_back(std::move(label), std::move(value));
}

bool DevOverlay::EnsureStarted() {
    if (started)
        return true;
    // One failed attempt is final: Draw asks again on every frame that has something to show, and
    // would otherwise log the warning each time.
    if (failed)
        return false;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // the overlay keeps no files
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(window.Handle(), window.GlContext()) ||
        !ImGui_ImplOpenGL3_Init(window.IsGles() ? "#version 300 es" : "#version 330 core")) {
        Log::Warning("window: the developer overlay cannot start on this GL context; F1 does nothing");
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        failed = true;
        return false;
    }
    // Must be filled before the first DrawFigures, which takes a remainder by its size and reads
    // its largest element.
    history.assign(historyLength, 0.0f);
    started = true;
    return true;
}

bool DevOverlay::CapturesKeyboard() const {
    // `started` is tested first because GetIO needs an existing context.
    return started && visible && ImGui::GetIO().WantCaptureKeyboard;
}

bool DevOverlay::HandleEvent(const SDL_Event& event) {
    if (!started || !visible)
        return false;
    // ImGui sees every event, also those reported as not captured, so that it can follow buttons
    // and keys. The capture flags are worked out in NewFrame and so reflect the last frame drawn.
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

void DevOverlay::Draw(const FrameFigures& f) {
    // The player must know while progress is being lost, overlay or not: the notice stays up until a
    // save gets through again (the store tries again at every save).
    const SaveStore* store = engine.GetSaveStore();
    const bool savesFailing = store != nullptr && store->SavesFailing();
    // The stand-in ad network plays no video: a card covers the game while an ad "plays".
    const AdNetwork* ads = engine.FindSystem<AdNetwork>();
    const RewardedAd* playingAd = ads != nullptr ? ads->Playing() : nullptr;
    if (!notice.empty() && std::chrono::steady_clock::now() >= noticeUntil)
        notice.clear();
    if (!visible && !savesFailing && playingAd == nullptr && notice.empty())
        return;
    if (!EnsureStarted())
        return;

    // Both backends come before ImGui::NewFrame, which uses the display size, time and input they
    // supply.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    if (savesFailing)
        DrawSaveNotice(*store);
    if (playingAd != nullptr)
        DrawAdCard(*playingAd);
    if (!notice.empty())
        DrawNotice();
    if (visible)
        DrawFigures(f);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DevOverlay::DrawSaveNotice(const SaveStore& store) {
    const ImGuiIO& io = ImGui::GetIO();
    // The last argument is the pivot, the point of the card that lands on the position: here the
    // middle of its top edge. On a display 1280 wide the card is centred on x = 640, 10 below the
    // top, whatever its text's length.
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, 10), ImGuiCond_Always, ImVec2(0.5f, 0.0f));
    ImGui::SetNextWindowBgAlpha(0.85f);
    ImGui::Begin("##save notice", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
    ImGui::TextColored(ImVec4(1.0f, 0.35f, 0.3f, 1.0f), "Progress is not being saved");
    // Passed as an argument and not as the format, since a percent sign in the error text would be
    // read as a conversion.
    ImGui::TextDisabled("%s", store.LastWriteError().c_str());
    ImGui::TextDisabled("%d saves failed; trying again at every save", store.FailedWrites());
    ImGui::End();
}

// A new notice replaces the one on show and starts its own time. The steady clock keeps the
// deadline unaffected by changes to the system's date; the cast is needed because that clock
// counts in whole ticks, while `seconds` may be a fraction such as 2.5.
void DevOverlay::ShowNotice(std::string text, double seconds) {
    notice = std::move(text);
    noticeUntil =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(seconds));
}

void DevOverlay::DrawNotice() {
    const ImGuiIO& io = ImGui::GetIO();
    // The pivot is the middle of the bottom edge, so a longer text grows upwards: on a display 720
    // high the card always ends at 710.
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y - 10), ImGuiCond_Always,
                            ImVec2(0.5f, 1.0f));
    ImGui::SetNextWindowBgAlpha(0.85f);
    ImGui::Begin("##notice", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
    ImGui::TextUnformatted(notice.c_str());
    ImGui::End();
}

void DevOverlay::DrawAdCard(const RewardedAd& ad) {
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowBgAlpha(0.95f);
    ImGui::Begin("##ad card", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
    ImGui::Text("ad playing");
    ImGui::TextDisabled("%s", ad.UnitId().c_str());
    ImGui::End();
}

void DevOverlay::DrawFigures(const FrameFigures& f) {
    // A ring: the slot after index 119 is 0 again. Only frames drawn with the panel visible are
    // recorded.
    history[historyNext] = f.frameMs;
    historyNext = (historyNext + 1) % history.size();

    // Only a starting place, so the panel can be dragged, unlike the cards. With no ini file it
    // opens here again in the next run.
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.8f);
    // End must follow even when the panel is collapsed, so Begin's result is not used to return
    // early.
    ImGui::Begin("Gun Arena (F1)", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
    const float mean =
        std::accumulate(history.begin(), history.end(), 0.0f) / static_cast<float>(history.size());
    const float worst = *std::max_element(history.begin(), history.end());
    // The rate comes from the mean and not from this frame, which keeps it steady: a mean of 20 ms
    // shows as 50 fps.
    ImGui::Text("frame %.2f ms (mean %.2f, worst %.2f)  %.0f fps", f.frameMs, mean, worst,
                mean > 0 ? 1000.0f / mean : 0.0f);
    // After the step above `historyNext` is the oldest sample; as the plot's offset it makes the
    // graph run from oldest to newest. The fixed scale of 0 to 33 ms keeps its height comparable
    // from frame to frame.
    ImGui::PlotLines("##frames", history.data(), static_cast<int>(history.size()),
                     static_cast<int>(historyNext), nullptr, 0.0f, 33.0f, ImVec2(260, 40));
    ImGui::Text("game %.2f ms  render %.2f ms", f.stepMs, f.renderMs);
    ImGui::Separator();
    const Time& t = engine.time();
    ImGui::Text("objects %zu  renderers %d  particles %d", engine.ObjectCount(), f.renderers, f.particles);
    ImGui::Text("draw calls %d  ui triangles %d  voices %d", f.drawCalls, f.uiTriangles, f.voices);
    ImGui::Text("time scale %.2f  frame %lld  game time %.1f s", t.timeScale, t.frameCount, t.time);
    ImGui::Text("scene %s", engine.ActiveScene().Name().c_str());
    // Each callback runs on every frame the panel is drawn, so it should be cheap. The string it
    // returns lives until Text has formatted it; an empty callback shows only its label.
    for (const auto& [label, value] : infos)
        ImGui::Text("%s: %s", label.c_str(), value ? value().c_str() : "");
    ImGui::TextDisabled("%s", window.Description().c_str());

    // While this section is closed the store's keys are not read at all.
    if (ImGui::CollapsingHeader("save store")) {
        if (SaveStore* save = engine.GetSaveStore()) {
            // Reading keys queries the database: once a second is plenty for a person watching.
            if (saveKeysRead < 0 || t.unscaledTime - saveKeysRead > 1.0) {
                saveKeys = save->Keys();
                // A list read at 10.0 s is shown unchanged until the time passes 11.0 s.
                saveKeysRead = t.unscaledTime;
            }
            ImGui::Text("%zu keys", saveKeys.size());
            for (const auto& key : saveKeys)
                ImGui::BulletText("%s", key.c_str());
        } else {
            ImGui::TextDisabled("no save store");
        }
    }
    ImGui::End();
}

}  // namespace Platform
