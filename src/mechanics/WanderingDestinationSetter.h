#pragma once
// The older stand-alone wanderer: drives the path-following agent on its own object straight from
// random points (chosen as the random-radius setter chooses them), with no move controller. A new
// point is taken whenever the agent is not waiting for a plan and has walked its path or has none.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace Platform {
class PathAgent;
}

class WanderingDestinationSetter : public Platform::Component {
    GA_COMPONENT(WanderingDestinationSetter, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<WanderingDestinationSetter>& t) {
        t.Field("radius", &WanderingDestinationSetter::radius);
    }

    /// Carried for designers; the point choice does not read it.
    float radius = 20;

    /// Declared for listeners; never raised.
    Platform::Event<WanderingDestinationSetter> OnFinishMoveTotarget{this};

protected:
    void Start() override;
    void Update() override;

private:
    Platform::Ref<Platform::PathAgent> agent;
    bool warned = false;  // one log line, not one a frame, when no point can be found
};
