/*
 * Makes the feedback records readable by name and repairs their numbers after loading. The nested
 * Describe functions name the fields of one record, and the outer one places those records under
 * their own names. OnLoaded then compares the loaded numbers with default-built records and puts
 * the default back where a value is out of range. The effects can therefore divide by a loaded
 * lifetime without meeting zero.
 */
#include "ui/FeedbackSettings.h"

#include "platform/log/Log.h"

namespace UI {

void FeedbackSettings::DamageNumbers::Describe(Platform::TypeBuilder<DamageNumbers>& t) {
    t.Field("enabled", &DamageNumbers::enabled);
    t.Field("seconds", &DamageNumbers::seconds);
    t.Field("rise", &DamageNumbers::rise);
    t.Field("fontSize", &DamageNumbers::fontSize);
    t.Field("enemyHitColor", &DamageNumbers::enemyHitColor);
    t.Field("heroHitColor", &DamageNumbers::heroHitColor);
}

void FeedbackSettings::CameraShake::Describe(Platform::TypeBuilder<CameraShake>& t) {
    t.Field("enabled", &CameraShake::enabled);
    t.Field("seconds", &CameraShake::seconds);
    t.Field("amplitude", &CameraShake::amplitude);
    t.Field("frequency", &CameraShake::frequency);
}

void FeedbackSettings::Vignette::Describe(Platform::TypeBuilder<Vignette>& t) {
    t.Field("enabled", &Vignette::enabled);
    t.Field("seconds", &Vignette::seconds);
    t.Field("alpha", &Vignette::alpha);
    t.Field("color", &Vignette::color);
}

void FeedbackSettings::MuzzleFlash::Describe(Platform::TypeBuilder<MuzzleFlash>& t) {
    t.Field("enabled", &MuzzleFlash::enabled);
    t.Field("enemyColor", &MuzzleFlash::enemyColor);
}

void FeedbackSettings::HitSparks::Describe(Platform::TypeBuilder<HitSparks>& t) {
    t.Field("enabled", &HitSparks::enabled);
}

void FeedbackSettings::CoinSparkle::Describe(Platform::TypeBuilder<CoinSparkle>& t) {
    t.Field("enabled", &CoinSparkle::enabled);
}

void FeedbackSettings::PickupPop::Describe(Platform::TypeBuilder<PickupPop>& t) {
    t.Field("enabled", &PickupPop::enabled);
    t.Field("coinColor", &PickupPop::coinColor);
    t.Field("heartColor", &PickupPop::heartColor);
    t.Field("powerUpColor", &PickupPop::powerUpColor);
}

void FeedbackSettings::ExitGlow::Describe(Platform::TypeBuilder<ExitGlow>& t) {
    t.Field("enabled", &ExitGlow::enabled);
    t.Field("color", &ExitGlow::color);
}

// The record names here and the field names above form the dotted paths used in the warnings of
// OnLoaded, such as damageNumbers.seconds; a rename has to be made in both.
void FeedbackSettings::Describe(Platform::TypeBuilder<FeedbackSettings>& t) {
    t.Field("damageNumbers", &FeedbackSettings::damageNumbers);
    t.Field("cameraShake", &FeedbackSettings::cameraShake);
    t.Field("vignette", &FeedbackSettings::vignette);
    t.Field("muzzleFlash", &FeedbackSettings::muzzleFlash);
    t.Field("hitSparks", &FeedbackSettings::hitSparks);
    t.Field("coinSparkle", &FeedbackSettings::coinSparkle);
    t.Field("pickupPop", &FeedbackSettings::pickupPop);
    t.Field("exitGlow", &FeedbackSettings::exitGlow);
}

namespace {
// A lifetime must be positive and a size not negative; anything else falls back to the default.
void KeepPositive(const FeedbackSettings& asset, const char* field, float& value, float fallback) {
    // Written as a test for the good case so that NaN, which fails every ordering comparison, also
    // takes the fallback.
    if (value > 0)
        return;
    Platform::Log::Warning("feedback settings '{}': {} is {}, which must be above 0; using {}",
                           asset.AssetName(), field, value, fallback);
    value = fallback;
}
void KeepNotNegative(const FeedbackSettings& asset, const char* field, float& value, float fallback) {
    // Zero passes: a rise of 0 keeps a number at its height and an amplitude of 0 gives no jolt.
    // NaN fails the test and is replaced.
    if (value >= 0)
        return;
    Platform::Log::Warning("feedback settings '{}': {} is {}, which must not be negative; using {}",
                           asset.AssetName(), field, value, fallback);
    value = fallback;
}
}  // namespace

void FeedbackSettings::OnLoaded() {
    // Default-built records supply the fallbacks, so the defaults live only in the member
    // initialisers. A loaded damageNumbers.seconds of -1 becomes 0.8, for example.
    const DamageNumbers numbers;
    const CameraShake shake;
    const Vignette edge;
    KeepPositive(*this, "damageNumbers.seconds", damageNumbers.seconds, numbers.seconds);
    KeepNotNegative(*this, "damageNumbers.rise", damageNumbers.rise, numbers.rise);
    // Checked by hand because the size is an int and the helpers take a float reference.
    if (damageNumbers.fontSize <= 0) {
        Platform::Log::Warning(
            "feedback settings '{}': damageNumbers.fontSize is {}, which must be above 0; using {}",
            AssetName(), damageNumbers.fontSize, numbers.fontSize);
        damageNumbers.fontSize = numbers.fontSize;
    }
    KeepPositive(*this, "cameraShake.seconds", cameraShake.seconds, shake.seconds);
    KeepNotNegative(*this, "cameraShake.amplitude", cameraShake.amplitude, shake.amplitude);
    KeepNotNegative(*this, "cameraShake.frequency", cameraShake.frequency, shake.frequency);
    KeepPositive(*this, "vignette.seconds", vignette.seconds, edge.seconds);
    // There is no upper limit here: an alpha above 1 stays in the asset and is clamped where
    // HitFeedback computes the opacity. The remaining records hold just switches and colours, so
    // they have nothing to check.
    KeepNotNegative(*this, "vignette.alpha", vignette.alpha, edge.alpha);
}

GA_REGISTER_ASSET(FeedbackSettings)

}  // namespace UI
