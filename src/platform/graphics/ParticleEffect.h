#pragma once
// A particle effect stand-in: bursts, sparks, smoke puffs, flashes and rings. Playing records when
// it started and the window draws the particles as a pure function of the time since then, so an
// effect costs nothing headless and never feeds back into the game. Effects follow scaled time and
// freeze with the game.
//
// Each of `count` particles starts at the object's position and moves for `duration` seconds:
//   Burst   outward in all directions, slowing down and shrinking
//   Sparks  fast and small, in a cone around the object's forward axis (muzzle flashes, hits)
//   Smoke   slowly upward, growing and fading
//   Flash   one bright ball at the object that swells and fades (count is ignored)
//   Ring    outward along the ground in a circle
// A looping effect keeps emitting: each particle restarts every `duration`, staggered.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace Platform {

class ParticleEffect : public Component {
    GA_COMPONENT(ParticleEffect, Component)
public:
    enum class Kind { Burst = 0, Sparks = 1, Smoke = 2, Flash = 3, Ring = 4 };

    /// One particle as it is at the current time.
    struct Particle {
        glm::vec3 position{0.0f};  ///< world space
        float size = 0;            ///< diameter, world units
        glm::vec4 color{1.0f};     ///< alpha fades toward the end of its life
    };

    static void Describe(TypeBuilder<ParticleEffect>& t);

    /// Starts (or restarts) the effect from its beginning, at the object's position.
    void Play();
    /// The same from a world point and forward axis (a non-zero vector) instead of the object's: one
    /// object can then carry a pool of effects played wherever they are needed.
    void PlayAt(const glm::vec3& origin, const glm::vec3& forward);
    /// Stops at once; particles in flight vanish.
    void Stop();
    /// Playing and, unless it loops, not yet past its duration.
    bool IsPlaying() const;
    /// How many times Play was called.
    int PlayCount() const { return playCount; }
    /// Scaled seconds since the last Play; negative when it never played.
    double Age() const;

    Kind GetKind() const { return kind; }
    void SetKind(Kind value) { kind = value; }
    const glm::vec4& Color() const { return color; }
    void SetColor(const glm::vec4& value) { color = value; }
    /// Seconds each particle lives; at least a frame.
    float Duration() const;
    void SetDuration(float seconds) { duration = seconds; }
    bool Loop() const { return loop; }
    void SetLoop(bool value) { loop = value; }
    /// Particles drawn per play (Flash: always 1), 0..256.
    int ParticleCount() const;
    /// Sets the particles per play; clamped to 0..256 when drawn.
    void SetParticleCount(int value) { count = value; }
    /// World units per second the particles travel (the kinds scale it their own way).
    float Speed() const { return speed; }
    void SetSpeed(float value) { speed = value; }
    /// Diameter of a particle at birth, world units.
    float Size() const { return size; }
    void SetSize(float value) { size = value; }

    /// Particle `index` (0..ParticleCount()-1) now; false when it is not alive.
    bool Sample(int index, Particle& out) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Kind kind = Kind::Burst;
    glm::vec4 color{1.0f, 0.85f, 0.3f, 1.0f};
    float duration = 0.5f;
    int count = 16;
    float speed = 3;
    float size = 0.15f;
    bool loop = false;
    bool playOnAwake = false;

    bool playing = false;
    bool placed = false;  // played by PlayAt: the particles start at `placedOrigin`
    glm::vec3 placedOrigin{0.0f};
    glm::vec3 placedForward{0.0f, 0.0f, 1.0f};
    double startTime = 0;
    int playCount = 0;
};

/// How long an effect object plays: the longest duration among the non-looping particle effects on
/// it and its children (inactive ones included), or `fallback` when every one loops or there is none.
float EffectDuration(const GameObject& effect, float fallback);

}  // namespace Platform

GA_ENUM_NAMES(Platform::ParticleEffect::Kind, {"Burst", Platform::ParticleEffect::Kind::Burst},
              {"Sparks", Platform::ParticleEffect::Kind::Sparks},
              {"Smoke", Platform::ParticleEffect::Kind::Smoke},
              {"Flash", Platform::ParticleEffect::Kind::Flash},
              {"Ring", Platform::ParticleEffect::Kind::Ring})
