#pragma once
// What the player sees answer each blow: damage numbers rising from the hit, a jolt of the drawn view
// and a red vignette when the hero is hurt, muzzle flashes, coin sparkle, pick-up pops and the glow
// of the open exit door. It sits on the HUD canvas; the game reports hits, shots and pick-ups through
// the static hooks below, which do nothing while no feedback is live or the effect's switch
// (FeedbackSettings) is off.
//
// Nothing here feeds back into the game: no game random draws (the shake is a fixed pattern), the
// shake moves only the drawn view (Camera::ViewOffset), and the number labels and pooled effects are
// made once, on the first frame a window draws (never headless), and reused, so a hit costs no
// allocation. The queue of numbers, the shake and the vignette's fade run with or without a window.
#include <array>
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "ui/FeedbackSettings.h"

namespace Platform {
class GameObject;
class Image;
class ParticleEffect;
class Text;
class Transform;
}  // namespace Platform

namespace UI {

class HitFeedback : public Platform::Component {
    GA_COMPONENT(HitFeedback, Platform::Component)
public:
    /// Damage numbers shown at once; a further hit replaces the oldest.
    static constexpr int MaxNumbers = 24;
    /// Effects of each kind in flight at once; a further one restarts the oldest.
    static constexpr int EffectPool = 8;

    enum class Pickup { Coin, Heart, PowerUp };

    /// One damage number. Free slots have `live` false.
    struct DamageNumber {
        bool live = false;
        bool heroHurt = false;  ///< damage the hero took (red), else his hit on an enemy (white)
        int value = 0;
        glm::vec3 origin{0.0f};  ///< world position of the body that was hit
        double bornAt = 0;       ///< scaled seconds
    };

    static void Describe(Platform::TypeBuilder<HitFeedback>& t);

    /// The live feedback; nullptr when none.
    static HitFeedback* Instance();

    /// The hero hit an enemy standing at `at` for `damage` (hits of 0 show nothing).
    static void EnemyHit(const glm::vec3& at, int damage);
    /// The hero, standing at `at`, lost `damage` health (0 shows nothing).
    static void HeroHit(const glm::vec3& at, int damage);
    /// An enemy fired from `muzzle`; several bullets of one volley share one flash.
    static void EnemyShot(const Platform::Transform& muzzle);
    /// A coin, heart or power-up was taken at `at`.
    static void PickedUp(const glm::vec3& at, Pickup kind);
    /// The exit door opened: it glows until it is gone or the level is left.
    static void ExitDoorOpened(Platform::GameObject& door);
    /// The switches the game's own effects follow (the hero's muzzle flash, hit sparks, coins'
    /// sparkle); all on while no feedback is live, so content without one looks as it did.
    static bool MuzzleFlashOn();
    static bool HitSparksOn();
    static bool CoinSparkleOn();

    /// The settings in use (the asset's, or the defaults when content names none).
    const FeedbackSettings& Settings() const;
    /// Replaces the settings (tests, the developer overlay); kept by reference, may be nullptr.
    void SetSettings(FeedbackSettings* value);

    const std::array<DamageNumber, MaxNumbers>& Numbers() const { return numbers; }
    int LiveNumberCount() const;
    /// A live number's colour now (its alpha fades out over its life).
    glm::vec4 NumberColor(const DamageNumber& number) const;
    /// Where a live number is drawn now, in world space (it rises from above the body hit).
    glm::vec3 NumberPosition(const DamageNumber& number) const;
    /// The offset added to the drawn view now; zero when no shake runs.
    glm::vec3 ShakeOffset() const;
    /// The vignette's opacity now, 0..1.
    float VignetteAlpha() const;
    /// The glow over the open exit door is playing.
    bool ExitGlowPlaying() const;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Build();
    Platform::ParticleEffect& CopyOf(const Platform::ParticleEffect& source);
    void AddNumber(const glm::vec3& at, int damage, bool heroHurt);
    void PlayFrom(std::array<Platform::Ref<Platform::ParticleEffect>, EffectPool>& pool, int& next,
                  const glm::vec3& at, const glm::vec3& forward, const glm::vec4& color);
    void ShowNumbers();
    void ShowShake();
    void ShowVignette();
    void ShowExitGlow();
    double Now() const;

    // designer-set
    Platform::Ref<FeedbackSettings> settings;
    Platform::Ref<Platform::ParticleEffect>
        muzzleFlash;  // a template: its look is copied into a pool at Start
    Platform::Ref<Platform::ParticleEffect> pickupFlash;
    Platform::Ref<Platform::ParticleEffect> pickupBurst;
    Platform::Ref<Platform::ParticleEffect> exitGlow;
    Platform::Ref<Platform::Image> vignette;  // a full-screen image, hidden while no vignette shows
    float numberHeight = 1.8f;                // world units above the body's origin where numbers start

    FeedbackSettings defaults;
    std::array<DamageNumber, MaxNumbers> numbers;
    std::array<Platform::Ref<Platform::Text>, MaxNumbers> labels;
    int nextNumber = 0;
    int liveNumbers = 0;
    bool built = false;  // labels and pooled effects exist
    std::array<Platform::Ref<Platform::ParticleEffect>, EffectPool> flashes, popFlashes, popBursts;
    int nextFlash = 0, nextPopFlash = 0, nextPopBurst = 0;
    Platform::Ref<Platform::ParticleEffect> glow;
    Platform::Ref<Platform::GameObject> glowingDoor;
    double lastFlashAt = -1;
    glm::vec3 lastFlashPosition{0.0f};
    double shakeFrom = -1, vignetteFrom = -1;  // scaled seconds; negative: never
};

}  // namespace UI
