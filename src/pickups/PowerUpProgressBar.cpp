/*
 * Drains a HUD bar as game time passes. SetTotalTime fills it, Update redraws and counts down, and
 * a remaining time below zero is the shared sign that the bar is finished, whether it ran out or
 * was cleared.
 */
#include "pickups/PowerUpProgressBar.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

void PowerUpProgressBar::Describe(Platform::TypeBuilder<PowerUpProgressBar>& t) {
    t.Field("animator", &PowerUpProgressBar::animator);
    t.Field("progressBarImage", &PowerUpProgressBar::progressBarImage);
    t.Operation("ClearPowerUpProgressBar", &PowerUpProgressBar::ClearPowerUpProgressBar);
    t.Operation("DisableProgressBar", &PowerUpProgressBar::DisableProgressBar);
}

void PowerUpProgressBar::SetTotalTime(float time) {
    totalTime = timeLapsed = time;
}

void PowerUpProgressBar::SetColor(const glm::vec4& color) {
    if (Platform::Image* image = progressBarImage.Get())
        image->SetColor(color);
}

void PowerUpProgressBar::SetClose() {
    if (Platform::Animator* anim = animator.Get())
        anim->SetTrigger(closeAnimationHash);
}

void PowerUpProgressBar::ClearPowerUpProgressBar() {
    // Just below zero, so that Update takes its closing branch if the object is shown again.
    timeLapsed = -engine().time().deltaTime;
    if (Platform::Image* image = progressBarImage.Get())
        image->SetFillAmount(0);
    // The trigger has to be set before the bar's object is hidden below.
    if (Platform::Animator* anim = animator.Get(); anim != nullptr && anim->gameObject().ActiveInHierarchy())
        SetClose();
    DisableProgressBar();
}

void PowerUpProgressBar::DisableProgressBar() {
    gameObject().SetActive(false);
}

void PowerUpProgressBar::Update() {
    if (timeLapsed < 0) {
        SetClose();
        return;
    }
    // Drawn before the subtraction, so a new bar starts at 1; with 4 of 10 seconds left it shows
    // 0.4. A total of 0 gives an empty bar instead of a division by zero.
    if (Platform::Image* image = progressBarImage.Get())
        image->SetFillAmount(totalTime > 0 ? timeLapsed / totalTime : 0);
    timeLapsed -= engine().time().deltaTime;
}

GA_REGISTER_COMPONENT(PowerUpProgressBar)
