#pragma once
// The designer's switches for the game's hit feedback (a data asset, content/assets/Settings/Feedback.json):
// one record per effect, each with `enabled` and the few numbers that shape it. Every effect is pure
// presentation: turning any of them off changes nothing the game decides.
//
// Times are scaled seconds (the effects freeze with the game); distances are world units.
#include <glm/glm.hpp>

#include "platform/core/DataAsset.h"

namespace UI {

class FeedbackSettings : public Platform::DataAsset {
    GA_ASSET(FeedbackSettings, Platform::DataAsset)
public:
    /// Numbers rising from a hit and fading out.
    struct DamageNumbers {
        bool enabled = true;
        float seconds = 0.8f;                             ///< lifetime, > 0
        float rise = 1.2f;                                ///< height gained over the lifetime
        int fontSize = 72;                                ///< canvas units
        glm::vec4 enemyHitColor{1.0f};                    ///< the hero's hits on enemies
        glm::vec4 heroHitColor{1.0f, 0.2f, 0.15f, 1.0f};  ///< damage the hero takes
        static void Describe(Platform::TypeBuilder<DamageNumbers>& t);
    };
    /// The drawn view jolts when the hero is hit (the camera object itself stays put).
    struct CameraShake {
        bool enabled = true;
        float seconds = 0.25f;
        float amplitude = 0.18f;  ///< largest offset at the start, fading linearly to 0
        float frequency = 28;     ///< oscillations per second
        static void Describe(Platform::TypeBuilder<CameraShake>& t);
    };
    /// A red frame over the screen edges when the hero is hit.
    struct Vignette {
        bool enabled = true;
        float seconds = 0.45f;
        float alpha = 0.6f;  ///< opacity right after the hit, fading to 0
        glm::vec4 color{0.9f, 0.05f, 0.05f, 1.0f};
        static void Describe(Platform::TypeBuilder<Vignette>& t);
    };
    /// A flash at the muzzle on every shot, in the shooter's colour.
    struct MuzzleFlash {
        bool enabled = true;
        glm::vec4 enemyColor{1.0f, 0.6f, 0.25f, 1.0f};
        static void Describe(Platform::TypeBuilder<MuzzleFlash>& t);
    };
    /// Sparks where a bullet hits (the bullet's own hit-spark effect).
    struct HitSparks {
        bool enabled = true;
        static void Describe(Platform::TypeBuilder<HitSparks>& t);
    };
    /// Coins lying in the arena twinkle.
    struct CoinSparkle {
        bool enabled = true;
        static void Describe(Platform::TypeBuilder<CoinSparkle>& t);
    };
    /// A flash and a burst where a coin, a heart or a power-up is taken.
    struct PickupPop {
        bool enabled = true;
        glm::vec4 coinColor{1.0f, 0.85f, 0.25f, 1.0f};
        glm::vec4 heartColor{1.0f, 0.3f, 0.35f, 1.0f};
        glm::vec4 powerUpColor{0.45f, 0.85f, 1.0f, 1.0f};
        static void Describe(Platform::TypeBuilder<PickupPop>& t);
    };
    /// The exit door glows while it stands open after a won level.
    struct ExitGlow {
        bool enabled = true;
        glm::vec4 color{0.35f, 0.95f, 0.7f, 1.0f};
        static void Describe(Platform::TypeBuilder<ExitGlow>& t);
    };

    static void Describe(Platform::TypeBuilder<FeedbackSettings>& t);

    /// Replaces values that cannot work (a lifetime of 0 or less, a negative size) by the defaults,
    /// with a log line naming the asset and the field.
    void OnLoaded() override;

    DamageNumbers damageNumbers;
    CameraShake cameraShake;
    Vignette vignette;
    MuzzleFlash muzzleFlash;
    HitSparks hitSparks;
    CoinSparkle coinSparkle;
    PickupPop pickupPop;
    ExitGlow exitGlow;
};

}  // namespace UI
