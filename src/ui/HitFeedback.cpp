/*
 * Turns hits, shots, pickups and the opened exit into on-screen effects that read the game's state
 * without changing it. The static entry points find the single instance, check the effect's switch
 * and then either record a start time or play a particle effect from a small pool. LateUpdate
 * works out numbers, shake and vignette afresh from those start times, so no per-frame progress is
 * stored. Labels and particle copies come into being in Build, on the first late update in which a
 * window draws; until then their references are empty and the code using them skips them.
 */
#include "ui/HitFeedback.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/graphics/RenderWorld.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace UI {

namespace {
// Converts the shake's oscillations per second into radians for the cosines.
constexpr float TwoPi = 6.28318530718f;
// A volley (a fan of bullets from one muzzle) is one flash: later bullets of the same frame within
// this distance of the last flash share it.
constexpr float VolleyRadius = 0.5f;
// Numbers are drawn in a box this size (canvas units), centred on their point.
constexpr glm::vec2 LabelSize{320.0f, 120.0f};
// The glow sits at the door's middle rather than at its foot.
constexpr glm::vec3 GlowLift{0.0f, 1.0f, 0.0f};

// How far an effect begun at `from` is through its `seconds`, 0..1; 1 when it never began (or has no
// length, as settings made in code may say).
float Fraction(double now, double from, float seconds) {
    if (from < 0 || !(seconds > 0))
        return 1.0f;
    // The subtraction is done in double, so short effects stay smooth late in a long session.
    // Begun at 10.0 with a length of 0.8, an effect is at 0.25 when the time is 10.2.
    return static_cast<float>(std::clamp((now - from) / static_cast<double>(seconds), 0.0, 1.0));
}
}  // namespace

void HitFeedback::Describe(Platform::TypeBuilder<HitFeedback>& t) {
    t.Field("settings", &HitFeedback::settings);
    t.Field("muzzleFlash", &HitFeedback::muzzleFlash);
    t.Field("pickupFlash", &HitFeedback::pickupFlash);
    t.Field("pickupBurst", &HitFeedback::pickupBurst);
    t.Field("exitGlow", &HitFeedback::exitGlow);
    t.Field("vignette", &HitFeedback::vignette);
    t.Field("numberHeight", &HitFeedback::numberHeight);
}

HitFeedback* HitFeedback::Instance() {
    return Platform::SingleInstance<HitFeedback>::Instance();
}

void HitFeedback::Awake() {
    // Under the HUD canvas, which is kept across loads already.
    Platform::SingleInstance<HitFeedback>::Claim(*this, Platform::SingleInstancePin::None);
}

void HitFeedback::Start() {
    // An object that is not the current instance sets nothing up, and LateUpdate applies the same
    // test.
    if (Instance() != this)
        return;
    if (!settings)
        Platform::Log::Warning(
            "hit feedback on '{}' has no settings asset; every effect runs with its defaults",
            gameObject().Name());
    if (Platform::Image* image = vignette.Get()) {
        // The frame covers the screen edges and must not take clicks meant for the controls
        // beneath it.
        image->SetRaycastTarget(false);
        // Hidden until a hit on the hero makes ShowVignette enable it.
        image->SetEnabled(false);
    }
}

void HitFeedback::Build() {
    built = true;
    Platform::Engine& world = engine();
    for (int i = 0; i < MaxNumbers; ++i) {
        Platform::GameObject& go = world.CreateObject("DamageNumber", &gameObject());
        Platform::RectTransform::Require(go).SetSizeDelta(LabelSize);
        auto& label = go.AddComponent<Platform::Text>();
        label.SetAlignment(Platform::TextAnchor::MiddleCenter);
        label.SetRaycastTarget(false);
        go.SetActive(false);
        // Label i belongs to numbers[i] for good; AddNumber and ShowNumbers both depend on the
        // shared index.
        labels[static_cast<std::size_t>(i)] = &label;
    }
    // The pooled effects are components of this widget's own object, played at world points: no
    // world object is added, so the world a replay checks is the same with or without a window.
    auto fill = [&](const Platform::Ref<Platform::ParticleEffect>& original,
                    std::array<Platform::Ref<Platform::ParticleEffect>, EffectPool>& pool) {
        // With no original set in the layout the slots stay empty, and PlayFrom then plays
        // nothing.
        if (const Platform::ParticleEffect* source = original.Get())
            for (auto& slot : pool)
                slot = &CopyOf(*source);
    };
    fill(muzzleFlash, flashes);
    fill(pickupFlash, popFlashes);
    fill(pickupBurst, popBursts);
    if (const Platform::ParticleEffect* source = exitGlow.Get())
        glow = &CopyOf(*source);
}

// Carries over the properties listed here and no others, so a further property that the originals
// come to rely on needs a line here too.
Platform::ParticleEffect& HitFeedback::CopyOf(const Platform::ParticleEffect& source) {
    auto& copy = gameObject().AddComponent<Platform::ParticleEffect>();
    copy.SetKind(source.GetKind());
    copy.SetColor(source.Color());
    copy.SetDuration(source.Duration());
    copy.SetParticleCount(source.ParticleCount());
    copy.SetSpeed(source.Speed());
    copy.SetSize(source.Size());
    copy.SetLoop(source.Loop());
    return copy;
}

void HitFeedback::OnDestroy() {
    Platform::SingleInstance<HitFeedback>::Release(*this);
    // Without this, a widget destroyed in the middle of a shake would leave the camera displaced,
    // as no later ShowShake brings the offset back to zero.
    if (Platform::Camera* camera = Platform::Camera::Main())
        camera->SetViewOffset(glm::vec3(0.0f));
}

// Looked up at each use, so a new asset from SetSettings also reaches numbers, shakes and
// vignettes already running. The font size is the exception: it is applied when a number is added.
const FeedbackSettings& HitFeedback::Settings() const {
    const FeedbackSettings* asset = settings.Get();
    return asset != nullptr ? *asset : defaults;
}

void HitFeedback::SetSettings(FeedbackSettings* value) {
    settings = value;
}

double HitFeedback::Now() const {
    return engine().time().time;
}

void HitFeedback::EnemyHit(const glm::vec3& at, int damage) {
    HitFeedback* self = Instance();
    if (self == nullptr || damage <= 0 || !self->Settings().damageNumbers.enabled)
        return;
    self->AddNumber(at, damage, false);
}

void HitFeedback::HeroHit(const glm::vec3& at, int damage) {
    HitFeedback* self = Instance();
    if (self == nullptr || damage <= 0)
        return;
    const FeedbackSettings& s = self->Settings();
    if (s.damageNumbers.enabled)
        self->AddNumber(at, damage, true);
    // A new hit during a shake moves the start time, so the shake and the vignette begin again at
    // full strength instead of adding up; the numbers do appear side by side.
    if (s.cameraShake.enabled)
        self->shakeFrom = self->Now();
    if (s.vignette.enabled)
        self->vignetteFrom = self->Now();
}

void HitFeedback::AddNumber(const glm::vec3& at, int damage, bool heroHurt) {
    // The oldest slot goes first: slots are handed out in turn, so the next one is the oldest.
    DamageNumber& n = numbers[static_cast<std::size_t>(nextNumber)];
    // liveNumbers equals the number of slots marked live. Reusing a slot that is still live
    // replaces its number, so the count must not grow.
    if (!n.live)
        ++liveNumbers;
    n.live = true;
    n.heroHurt = heroHurt;
    n.value = damage;
    n.origin = at;
    n.bornAt = Now();
    // Text and size stay fixed for the number's life; position and colour are set each frame by
    // ShowNumbers.
    if (Platform::Text* label = labels[static_cast<std::size_t>(nextNumber)].Get()) {
        label->SetText(std::to_string(damage));
        label->SetFontSize(Settings().damageNumbers.fontSize);
    }
    nextNumber = (nextNumber + 1) % MaxNumbers;
}

void HitFeedback::EnemyShot(const Platform::Transform& muzzle) {
    HitFeedback* self = Instance();
    if (self == nullptr || !self->Settings().muzzleFlash.enabled)
        return;
    const glm::vec3 at = muzzle.Position();
    const double now = self->Now();
    // Exact equality works because the time does not advance within a frame. Two enemies firing in
    // the same frame 3 units apart still get a flash each. Bullets that share a flash leave the
    // remembered position where it was.
    if (now == self->lastFlashAt && glm::distance(at, self->lastFlashPosition) < VolleyRadius)
        return;
    self->lastFlashAt = now;
    self->lastFlashPosition = at;
    self->PlayFrom(self->flashes, self->nextFlash, at, muzzle.Forward(),
                   self->Settings().muzzleFlash.enemyColor);
}

void HitFeedback::PickedUp(const glm::vec3& at, Pickup kind) {
    HitFeedback* self = Instance();
    if (self == nullptr)
        return;
    const FeedbackSettings::PickupPop& pop = self->Settings().pickupPop;
    if (!pop.enabled)
        return;
    // Any kind other than a coin or a heart takes the power-up colour.
    const glm::vec4& color = kind == Pickup::Coin    ? pop.coinColor
                             : kind == Pickup::Heart ? pop.heartColor
                                                     : pop.powerUpColor;
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    self->PlayFrom(self->popFlashes, self->nextPopFlash, at, up, color);
    self->PlayFrom(self->popBursts, self->nextPopBurst, at, up, color);
}

void HitFeedback::ExitDoorOpened(Platform::GameObject& door) {
    HitFeedback* self = Instance();
    if (self == nullptr || !self->Settings().exitGlow.enabled)
        return;
    Platform::ParticleEffect* effect = self->glow.Get();
    // Before Build, or without an original in the layout, there is no glow to play and the door is
    // not remembered.
    if (effect == nullptr)
        return;
    // Remembered so that ShowExitGlow can stop the effect once this door is gone or inactive.
    self->glowingDoor = &door;
    effect->SetColor(self->Settings().exitGlow.color);
    // The copy has the original's loop setting; looping is forced because the glow has to last
    // until ShowExitGlow stops it.
    effect->SetLoop(true);
    effect->PlayAt(door.transform().Position() + GlowLift, door.transform().Forward());
}

bool HitFeedback::MuzzleFlashOn() {
    const HitFeedback* self = Instance();
    // Without a widget the answer is true, the same as the switch's default, so shots keep their
    // flash in a scene that has no feedback object. The two queries below follow the same rule.
    return self == nullptr || self->Settings().muzzleFlash.enabled;
}

bool HitFeedback::HitSparksOn() {
    const HitFeedback* self = Instance();
    return self == nullptr || self->Settings().hitSparks.enabled;
}

bool HitFeedback::CoinSparkleOn() {
    const HitFeedback* self = Instance();
    return self == nullptr || self->Settings().coinSparkle.enabled;
}

void HitFeedback::PlayFrom(std::array<Platform::Ref<Platform::ParticleEffect>, EffectPool>& pool, int& next,
                           const glm::vec3& at, const glm::vec3& forward, const glm::vec4& color) {
    Platform::ParticleEffect* effect = pool[static_cast<std::size_t>(next)].Get();
    // Slots are used in rotation, whether or not the one taken is still playing. The cursor moves
    // on past an empty slot too.
    next = (next + 1) % EffectPool;
    if (effect == nullptr)
        return;
    effect->SetColor(color);
    effect->PlayAt(at, forward);
}

int HitFeedback::LiveNumberCount() const {
    return liveNumbers;
}

glm::vec4 HitFeedback::NumberColor(const DamageNumber& number) const {
    const FeedbackSettings::DamageNumbers& s = Settings().damageNumbers;
    glm::vec4 color = number.heroHurt ? s.heroHitColor : s.enemyHitColor;
    // Full strength for the first half of its life, then fading out.
    const float f = Fraction(Now(), number.bornAt, s.seconds);
    // With a life of 0.8 seconds the factor is still 1 at 0.4, 0.5 at 0.6 and 0 at 0.8. It scales
    // the colour's own alpha, so a translucent setting stays translucent.
    color.a *= std::clamp(2.0f - 2.0f * f, 0.0f, 1.0f);
    return color;
}

glm::vec3 HitFeedback::NumberPosition(const DamageNumber& number) const {
    const FeedbackSettings::DamageNumbers& s = Settings().damageNumbers;
    const float f = Fraction(Now(), number.bornAt, s.seconds);
    // Quick at first, slowing as it fades.
    const float rise = s.rise * (1.0f - (1.0f - f) * (1.0f - f));
    // numberHeight is a constant lift and the rise comes on top: with a rise of 1.2, half the life
    // already gives 0.75 of it, or 0.9.
    return number.origin + glm::vec3(0.0f, numberHeight + rise, 0.0f);
}

glm::vec3 HitFeedback::ShakeOffset() const {
    const FeedbackSettings::CameraShake& s = Settings().cameraShake;
    if (!s.enabled || shakeFrom < 0)
        return glm::vec3(0.0f);
    const float f = Fraction(Now(), shakeFrom, s.seconds);
    // An exact zero is the signal on which ShowShake ends the shake.
    if (f >= 1.0f)
        return glm::vec3(0.0f);
    // A fixed pattern, not a random one: two sines at unrelated rates read as a rattle. It starts at
    // its largest so the first frame after the hit already jolts.
    const auto t = static_cast<float>(Now() - shakeFrom);
    // With the defaults, 0.18 over 0.25 seconds, the strength is down to 0.09 after 0.125 seconds.
    const float fade = s.amplitude * (1.0f - f);
    glm::vec3 right(1.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
    // The camera's own axes keep the jolt in the plane of the picture whichever way it faces; the
    // world axes serve when there is no camera.
    if (const Platform::Camera* camera = Platform::Camera::Main()) {
        right = camera->transform().Right();
        up = camera->transform().Up();
    }
    // At t = 0 the first cosine is 1, so the sideways part has the full amplitude; the vertical
    // part starts at 0.6 times cos(1), about 0.32 of it.
    return (right * std::cos(TwoPi * s.frequency * t) +
            up * 0.6f * std::cos(TwoPi * s.frequency * 1.37f * t + 1.0f)) *
           fade;
}

float HitFeedback::VignetteAlpha() const {
    const FeedbackSettings::Vignette& s = Settings().vignette;
    if (!s.enabled || vignetteFrom < 0)
        return 0.0f;
    const float f = Fraction(Now(), vignetteFrom, s.seconds);
    // The squared fade drops fast and then eases out: an alpha of 0.6 is down to 0.15 at half
    // time. The clamp handles settings above 1, which loading lets through.
    return std::clamp(s.alpha, 0.0f, 1.0f) * (1.0f - f) * (1.0f - f);
}

bool HitFeedback::ExitGlowPlaying() const {
    const Platform::ParticleEffect* effect = glow.Get();
    return effect != nullptr && effect->IsPlaying();
}

// Late, once the frame's movement is done, so numbers sit where the bodies are drawn.
void HitFeedback::LateUpdate() {
    if (Instance() != this)
        return;
    if (!built && Platform::RenderWorld::WindowDraws())
        Build();
    // Skipping at zero leaves no label behind, because the pass that lowers the count also hides
    // the label of the expired number.
    if (liveNumbers > 0)
        ShowNumbers();
    ShowShake();
    ShowVignette();
    ShowExitGlow();
}

void HitFeedback::ShowNumbers() {
    const double now = Now();
    const float seconds = Settings().damageNumbers.seconds;
    const Platform::Camera* camera = Platform::Camera::Main();
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        DamageNumber& n = numbers[i];
        Platform::Text* label = labels[i].Get();
        // Expiry comes before the label test, so numbers also run out and are counted down where
        // no labels were ever built.
        if (n.live && now - n.bornAt >= static_cast<double>(seconds)) {
            n.live = false;
            --liveNumbers;
        }
        if (label == nullptr)
            continue;
        bool shown = n.live && camera != nullptr;
        if (shown) {
            // The HUD canvas's world space is screen pixels.
            const glm::vec3 screen = camera->WorldToScreenPoint(NumberPosition(n));
            // A point behind the camera would project to a misleading place on the screen, so its
            // label is hidden while the number lives on.
            shown = screen.z > 0;
            if (shown) {
                label->transform().SetPosition(glm::vec3(screen.x, screen.y, 0.0f));
                label->SetColor(NumberColor(n));
            }
        }
        // Touches the object only when its visibility changes, not on each frame.
        if (label->gameObject().ActiveSelf() != shown)
            label->gameObject().SetActive(shown);
    }
}

void HitFeedback::ShowShake() {
    if (shakeFrom < 0)
        return;
    const glm::vec3 offset = ShakeOffset();
    // The offset is written before the start time is cleared below, so the last pass puts the view
    // back to zero. Turning the switch off during a shake ends it the same way, since ShakeOffset
    // then returns zero.
    if (Platform::Camera* camera = Platform::Camera::Main())
        camera->SetViewOffset(offset);
    if (offset == glm::vec3(0.0f))
        shakeFrom = -1;
}

void HitFeedback::ShowVignette() {
    Platform::Image* image = vignette.Get();
    if (image == nullptr || vignetteFrom < 0)
        return;
    const float alpha = VignetteAlpha();
    glm::vec4 color = Settings().vignette.color;
    color.a *= alpha;
    image->SetColor(color);
    // The pass that reaches zero still runs this line, so the image is disabled before the start
    // time is cleared and later frames return early.
    image->SetEnabled(alpha > 0.0f);
    if (alpha <= 0.0f)
        vignetteFrom = -1;
}

void HitFeedback::ShowExitGlow() {
    Platform::ParticleEffect* effect = glow.Get();
    if (effect == nullptr || !effect->IsPlaying())
        return;
    const Platform::GameObject* door = glowingDoor.Get();
    // The effect loops, so this is what ends it: the door destroyed, the door inactive, or the
    // switch turned off while it glows.
    if (door == nullptr || !door->ActiveInHierarchy() || !Settings().exitGlow.enabled)
        effect->Stop();
}

GA_REGISTER_COMPONENT(HitFeedback)

}  // namespace UI
