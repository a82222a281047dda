/*
 * Turns the scene loader's progress reports into the value of a slider, through a subscription
 * held from Awake to OnDestroy.
 */
#include "ui/LoadingPanel.h"

#include "flow/LoadSceneData.h"
#include "flow/ScenesController.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/ui/Slider.h"

namespace UI {

void LoadingPanel::Describe(Platform::TypeBuilder<LoadingPanel>& t) {
    t.Field("slider", &LoadingPanel::slider);
}

void LoadingPanel::Awake() {
    scenesController = ScenesController::Instance();
    ScenesController* loader = scenesController.Get();
    if (loader == nullptr) {
        Platform::Log::Warning("LoadingPanel: no scene loader; the progress bar stays still");
        return;
    }
    // The callback captures this panel, so the id is kept for OnDestroy to end the subscription
    // before the panel goes.
    sceneLoadingSubscription =
        loader->OnSceneLoading.Subscribe([this](const LoadSceneData& data) { OnSceneLoading(data); });
}

void LoadingPanel::OnDestroy() {
    if (ScenesController* loader = scenesController.Get())
        loader->OnSceneLoading.Unsubscribe(sceneLoadingSubscription);
}

void LoadingPanel::OnSceneLoading(const LoadSceneData& data) {
    if (data.AsyncOperation == nullptr)
        return;
    // Dividing stretches 0..0.9 over the whole bar: a progress of 0.45 gives 0.5, and 0.9 gives 1.
    if (Platform::Slider* bar = slider.Get())
        bar->SetValue(data.AsyncOperation->progress / kLoadedProgress);
}

GA_REGISTER_COMPONENT(LoadingPanel)

}  // namespace UI
