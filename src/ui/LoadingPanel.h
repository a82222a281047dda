#pragma once
// The loading panel's progress bar: for every report of the scene loader that carries a running load
// it shows the load's progress ÷ 0.9 (the engine's load reports 0.9 once only the activation of the
// scene is left, so the bar is full then).
//
// Lifecycle:
//   Awake      listens to the scene loader's reports (the panel first wakes when a load opens it)
//   OnDestroy  stops listening
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

struct LoadSceneData;
class ScenesController;
namespace Platform {
class Slider;
}

namespace UI {

class LoadingPanel : public Platform::Component {
    GA_COMPONENT(LoadingPanel, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<LoadingPanel>& t);

    /// The load progress at which only the scene's activation remains.
    static constexpr float kLoadedProgress = 0.9f;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnSceneLoading(const LoadSceneData& data);

    // designer-set
    Platform::Ref<Platform::Slider> slider;

    Platform::Ref<ScenesController> scenesController;
    Platform::SubscriptionId sceneLoadingSubscription = 0;
};

}  // namespace UI
