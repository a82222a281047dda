/*
 * Lays the screens side by side on a strip and shows one by moving the strip. LayOut gives the
 * screens the canvas size and places them by index; ShowScreen finds a screen by key, opens and
 * refreshes it, then slides the strip to it. The screen being left stays active in pendingClose so
 * that it is seen sliding out, and ClosePending closes it when the slide ends, is cut short or is
 * skipped.
 */
#include "ui/screens/MainScreenScreensSlider.h"

#include <cstddef>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Tweens.h"
#include "ui/base/Panel_Base.h"

namespace UI::Screens {

void MainScreenScreensSlider::Describe(Platform::TypeBuilder<MainScreenScreensSlider>& t) {
    t.Field("canvasRect", &MainScreenScreensSlider::canvasRect);
    t.Field("screens", &MainScreenScreensSlider::screens);
    t.Field("contentRectTransform", &MainScreenScreensSlider::contentRectTransform);
}

void MainScreenScreensSlider::Start() {
    LayOut();
}

// Once, before the first slide: the tab bar may show its first screen before this component's own
// Start has run.
void MainScreenScreensSlider::LayOut() {
    if (laidOut)
        return;
    // Set before the canvas is checked, so a missing canvas is warned about once and not on each
    // ShowScreen.
    laidOut = true;
    const Platform::RectTransform* canvas = canvasRect.Get();
    if (canvas == nullptr) {
        Platform::Log::Warning(
            "MainScreenScreensSlider '{}': canvasRect is not set; the screens keep their size",
            gameObject().Name());
        return;
    }
    const glm::vec2 size = canvas->Size();
    for (std::size_t i = 0; i < screens.size(); ++i) {
        UI::Panel_Base* screen = screens[i].Get();
        if (screen == nullptr)
            continue;
        screen->SetSize(size);
        Platform::RectTransform& rect = screen->GetRectTransform();
        rect.SetAnchoredPosition({size.x * static_cast<float>(i), rect.AnchoredPosition().y});
    }
}

void MainScreenScreensSlider::ShowScreen(const std::string& keyScreen, bool isSkipAnimation) {
    int index = -1;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const UI::Panel_Base* screen = screens[i].Get();
        // The first match wins when two screens share a key.
        if (screen != nullptr && screen->Key() == keyScreen) {
            index = static_cast<int>(i);
            break;
        }
    }
    if (index < 0) {
        Platform::Log::Error("(findScreen == null: MainScreenScreensSlider '{}' has no screen '{}'",
                             gameObject().Name(), keyScreen);
        return;
    }
    // Has to come before the strip's target is worked out below, which reads the screen's width.
    LayOut();
    UI::Panel_Base& screen = *screens[static_cast<std::size_t>(index)].Get();

    // A slide cut short closes the screen it was leaving now, unless it comes back.
    tween.Kill();
    if (pendingClose.Get() == &screen)
        pendingClose.Reset();
    ClosePending();
    // Going from screen 0 to 1 and, in mid-slide, to 2: screen 0 has just been closed above and 1
    // now waits. Showing the current screen again leaves nothing waiting.
    if (shownIndex >= 0 && shownIndex != index)
        pendingClose = screens[static_cast<std::size_t>(shownIndex)];
    shownIndex = index;

    if (!screen.gameObject().ActiveSelf())
        screen.Open();
    screen.UpdatePanel();

    Platform::RectTransform* strip = contentRectTransform.Get();
    if (strip == nullptr) {
        Platform::Log::Warning(
            "MainScreenScreensSlider '{}': contentRectTransform is not set; nothing slides",
            gameObject().Name());
        ClosePending();
        return;
    }
    // The strip moves left by as much as the screen lies to the right: at a width of 1080, screen
    // 2 sits at 2160 and the strip goes to -2160.
    const float x = -(screen.GetRectTransform().Size().x * static_cast<float>(index));
    if (isSkipAnimation) {
        strip->SetAnchoredPosition({x, strip->AnchoredPosition().y});
        ClosePending();
        return;
    }
    // The slider may be destroyed before the slide ends, so the callback looks it up through a
    // Ref.
    Platform::Ref<MainScreenScreensSlider> self = this;
    tween = Platform::Tweens::DOAnchorPosX(*strip, x, SlideSeconds).SetUpdate(true).OnComplete([self] {
        if (MainScreenScreensSlider* slider = self.Get())
            slider->ClosePending();
    });
}

void MainScreenScreensSlider::ClosePending() {
    UI::Panel_Base* leaving = pendingClose.Get();
    // Emptied before Close runs, so a call that leads back here finds nothing left to close.
    pendingClose.Reset();
    // A screen that closed itself (its own close control) is not closed twice.
    if (leaving != nullptr && leaving->gameObject().ActiveSelf())
        leaving->Close();
}

GA_REGISTER_COMPONENT(MainScreenScreensSlider)

}  // namespace UI::Screens
