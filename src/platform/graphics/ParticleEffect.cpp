/*
 * Turns a play's start time into the position, size and colour of its particles without storing
 * per-particle state. Play and PlayAt record the start, and Sample works out one particle from the
 * current age, the settings and a hash of its index, so any index can be asked for in any order.
 * While a component is enabled it is registered with RenderWorld. Setters write raw values, so
 * Duration and ParticleCount apply the limits on each read and the rest of the code goes through
 * them.
 */
#include "platform/graphics/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/graphics/RenderWorld.h"
#include "platform/log/Log.h"

namespace Platform {

GA_REGISTER_COMPONENT(ParticleEffect)

float EffectDuration(const GameObject& effect, float fallback) {
    // Duration() is at least one frame, so zero here means that no non-looping effect was found.
    float seconds = 0;
    for (const auto* particles : effect.GetComponentsInChildren<ParticleEffect>(true))
        seconds = std::max(seconds, particles->Loop() ? 0.0f : particles->Duration());
    return seconds > 0 ? seconds : fallback;
}

namespace {
constexpr int maxParticles = 256;
constexpr float minDuration = 1.0f / 60.0f;
constexpr float twoPi = 6.28318530718f;

// A particle's random traits come from a hash of who it is, not from the game's random source, so
// drawing never changes what the game rolls next.
float Hash01(std::uint32_t a, std::uint32_t b) {
    // Unsigned arithmetic wraps by definition, which this mixing relies on. Only 24 bits are kept
    // because a float holds them exactly, so the result stays below 1.
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000u);
}

// Picking y evenly over -1..1 spreads the directions evenly over the sphere; picking the latitude
// evenly would crowd the poles. For u = 0.5, v = 0 the result is (1, 0, 0).
glm::vec3 DirectionOnSphere(float u, float v) {
    const float y = u * 2.0f - 1.0f;
    const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
    const float a = v * twoPi;
    return {r * std::cos(a), y, r * std::sin(a)};
}
}  // namespace

void ParticleEffect::Describe(TypeBuilder<ParticleEffect>& t) {
    t.Field("kind", &ParticleEffect::kind);
    t.Field("color", &ParticleEffect::color);
    t.Field("duration", &ParticleEffect::duration);
    t.Field("count", &ParticleEffect::count);
    t.Field("speed", &ParticleEffect::speed);
    t.Field("size", &ParticleEffect::size);
    t.Field("loop", &ParticleEffect::loop);
    t.Field("playOnAwake", &ParticleEffect::playOnAwake);
    t.Operation("Play", &ParticleEffect::Play);
    t.Operation("Stop", &ParticleEffect::Stop);
}

void ParticleEffect::Awake() {
    if (count < 0 || count > maxParticles) {
        Log::Warning("particle effect on '{}': count {} is outside 0..{}; using {}", gameObject().Name(),
                     count, maxParticles, std::clamp(count, 0, maxParticles));
        count = std::clamp(count, 0, maxParticles);
    }
    // The negated comparison also catches NaN, which `duration < minDuration` would let through.
    if (!(duration >= minDuration)) {
        Log::Warning("particle effect on '{}': duration {} is too short; using one frame",
                     gameObject().Name(), duration);
        duration = minDuration;
    }
    if (playOnAwake)
        Play();
}

void ParticleEffect::OnEnable() {
    RenderWorld::Add(*this);
}
// The play state is left alone, so an effect enabled again continues at the age the clock has
// reached, not where it was hidden.
void ParticleEffect::OnDisable() {
    RenderWorld::Remove(*this);
}

void ParticleEffect::Play() {
    playing = true;
    placed = false;
    startTime = engine().time().time;
    ++playCount;
}

void ParticleEffect::PlayAt(const glm::vec3& origin, const glm::vec3& forward) {
    // Play comes first because it clears `placed`; setting the origin before it would lose the
    // placement.
    Play();
    placed = true;
    placedOrigin = origin;
    const float length = glm::length(forward);
    placedForward = length > 1e-6f ? forward / length : glm::vec3(0.0f, 0.0f, 1.0f);
}

void ParticleEffect::Stop() {
    playing = false;
}

double ParticleEffect::Age() const {
    return playCount == 0 ? -1.0 : engine().time().time - startTime;
}

float ParticleEffect::Duration() const {
    return std::max(duration, minDuration);
}

int ParticleEffect::ParticleCount() const {
    return kind == Kind::Flash ? 1 : std::clamp(count, 0, maxParticles);
}

bool ParticleEffect::IsPlaying() const {
    // `playing` stays set when a one-shot runs out; only the age ends it. Raising the duration
    // afterwards can therefore make it visible again.
    return playing && (loop || Age() <= Duration());
}

// `out` is written only when the result is true.
bool ParticleEffect::Sample(int index, Particle& out) const {
    if (!IsPlaying() || index < 0 || index >= ParticleCount())
        return false;
    const float life = Duration();
    const auto age = static_cast<float>(Age());
    float t = age;  // this particle's own age, 0..life
    std::uint32_t round = 0;
    if (loop) {
        const float phase = kind == Kind::Flash
                                ? 0.0f
                                : life * static_cast<float>(index) / static_cast<float>(ParticleCount());
        // Start times are staggered over one life. With life 0.5 and 16 particles, index 4 starts
        // at 0.125; at age 0.7 it has finished one round and is 0.075 into the next.
        if (age < phase)
            return false;  // not emitted yet
        const float rounds = std::floor((age - phase) / life);
        t = age - phase - rounds * life;
        // Looping particles are told apart by which round they are in, so each round scatters anew.
        round = static_cast<std::uint32_t>(rounds);
    }
    const float f = glm::clamp(t / life, 0.0f, 1.0f);  // 0 at birth, 1 at death
    // The play count gives each replay a different scatter, while the seed stays fixed within a
    // round so that a particle keeps its path from frame to frame.
    const auto seed = static_cast<std::uint32_t>(playCount * 7919) + round * 104729;
    const float u = Hash01(static_cast<std::uint32_t>(index), seed);
    const float v = Hash01(static_cast<std::uint32_t>(index), seed + 1);
    const float w = 0.6f + 0.4f * Hash01(static_cast<std::uint32_t>(index), seed + 2);

    // Without a placement the origin is read on every call, so particles in flight move along with
    // the object; a placed effect stays where it was played.
    const glm::vec3 origin = placed ? placedOrigin : transform().Position();
    glm::vec3 offset{0.0f};
    float scale = 1;
    float alpha = 1.0f - f;
    switch (kind) {
        case Kind::Burst: {
            // Eases out: most of the travel happens early, as debris slowed by air.
            offset = DirectionOnSphere(u, v) * speed * w * life * (1.0f - (1.0f - f) * (1.0f - f));
            scale = 1.0f - 0.7f * f;
            break;
        }
        case Kind::Sparks: {
            const glm::vec3 forward = placed ? placedForward : transform().Forward();
            // Shorter than a unit forward axis, so the sum cannot cancel to zero before
            // normalizing, and the cone stays within about 20 degrees.
            const glm::vec3 spread = DirectionOnSphere(u, v) * 0.35f;
            offset = glm::normalize(forward + spread) * speed * 2.0f * w * t;
            scale = 0.6f * (1.0f - f);
            break;
        }
        case Kind::Smoke: {
            offset = glm::vec3((u - 0.5f) * 0.6f, 1.0f, (v - 0.5f) * 0.6f) * speed * 0.3f * w * t;
            scale = 1.0f + 2.0f * f;
            alpha = 0.6f * (1.0f - f);
            break;
        }
        case Kind::Flash: {
            scale = 1.0f + 1.5f * f;
            alpha = (1.0f - f) * (1.0f - f);
            break;
        }
        case Kind::Ring: {
            const float a =
                twoPi * static_cast<float>(index) / static_cast<float>(std::max(ParticleCount(), 1));
            offset = glm::vec3(std::cos(a), 0.0f, std::sin(a)) * speed * w * t;
            scale = 1.0f - 0.5f * f;
            break;
        }
    }
    out.position = origin + offset;
    out.size = size * scale;
    out.color = glm::vec4(glm::vec3(color), color.a * glm::clamp(alpha, 0.0f, 1.0f));
    return true;
}

}  // namespace Platform
