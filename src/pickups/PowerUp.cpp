/*
 * Exposes a power-up's kind, bullet template and healing as fields, and answers a cast with a
 * count and a log line.
 */
#include "pickups/PowerUp.h"

#include "platform/log/Log.h"

void PowerUp::Describe(Platform::TypeBuilder<PowerUp>& t) {
    t.Field("kind", &PowerUp::kind);
    t.Field("bulletGO", &PowerUp::bulletGO);
    t.Field("health", &PowerUp::health);
}

void PowerUp::Fire(Platform::Transform&) {
    ++fireCount;
    Platform::Log::Debug("power-up '{}' casts its spell", gameObject().Name());
}

GA_REGISTER_COMPONENT(PowerUp)
