#pragma once
// A fixed hazard: a trigger volume that hurts the hero once each time he enters it. Standing in it
// does not hurt again; only leaving and entering anew does. Anything else that enters is ignored.
#include <cstdint>

#include "platform/core/Component.h"

class Spike : public Platform::Component {
    GA_COMPONENT(Spike, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<Spike>& t);

    /// Health the hero loses per entry.
    std::int32_t damage = 15;

protected:
    void OnTriggerEnter(Platform::Collider& other) override;
};
