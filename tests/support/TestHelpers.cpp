#include "support/TestHelpers.h"

#include "mechanics/AttackData.h"

namespace TestSupport {

void RecordingHeroBody::TakeDamage(const Mechanics::Attack::AttackData& attackData) {
    damages.push_back(attackData.Damage());
    times.push_back(engine().time().time);
}

GA_REGISTER_COMPONENT(RecordingHeroBody)

void RunSeconds(Platform::Engine& engine, double seconds, const std::function<void()>& eachFrame) {
    // A step is 1/60 s, so a mark missed by far less than that has been reached: the sum of the steps
    // carries rounding error and must not buy an extra frame.
    const double until = engine.time().time + seconds - 1e-6;
    while (engine.time().time < until) {
        engine.Step();
        if (eachFrame)
            eachFrame();
    }
}

}  // namespace TestSupport
