/*
 * Moves a coin through burst, flight to the target and return to its pool. Explode makes the body
 * solid and schedules FollowTarget, which lets Update steer it; Update and OnTriggerEnter both end
 * in Collect. Since coins are reused, Explode and Collect each reset the timer, the follow flag
 * and the physics state.
 */
#include "pickups/Coin.h"

#include <glm/glm.hpp>

#include "audio/AudioManager.h"
#include "pickups/CoinPoolManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "player/Player.h"
#include "ui/HitFeedback.h"

namespace {
constexpr float CollectDistance = 0.2f;
}

void Coin::Describe(Platform::TypeBuilder<Coin>& t) {
    t.Field("explosionForce", &Coin::explosionForce);
    t.Field("radius", &Coin::radius);
    t.Field("upwardModifier", &Coin::upwardModifier);
    t.Field("waitAfterExplosionTime", &Coin::waitAfterExplosionTime);
    t.Field("coinSpeed", &Coin::coinSpeed);
    t.Field("coinSound", &Coin::coinSound);
    t.Field("target", &Coin::target);
    t.Operation("FollowTarget", &Coin::FollowTarget);
}

// The two settings change together: free means solid and moved by physics, not free means a
// kinematic trigger moved by Update.
void Coin::SetFree(bool free) {
    if (auto* box = GetComponent<Platform::BoxCollider>())
        box->SetIsTrigger(!free);
    if (auto* body = GetComponent<Platform::Rigidbody>())
        body->SetIsKinematic(!free);
}

void Coin::Explode(const glm::vec3& pos) {
    // A call still pending from an earlier use would otherwise cut the new burst short.
    CancelInvoke("FollowTarget");
    followEnabled = false;
    SetFree(true);
    if (auto* body = GetComponent<Platform::Rigidbody>()) {
        // Leftover speed is cleared so that the blast alone decides the flight.
        body->SetVelocity(glm::vec3(0.0f));
        body->AddExplosionForce(explosionForce, pos, radius, upwardModifier, Platform::ForceMode::Impulse);
    }
    Invoke("FollowTarget", waitAfterExplosionTime);
    if (auto* sparkle = GetComponent<Platform::ParticleEffect>();
        sparkle != nullptr && UI::HitFeedback::CoinSparkleOn())
        sparkle->Play();
}

void Coin::FollowTarget() {
    SetFree(false);
    followEnabled = true;
}

void Coin::Update() {
    if (!followEnabled)
        return;
    // Without a target the coin stays put, but the hero can still collect it by touch.
    const Platform::GameObject* followed = target.Get();
    if (followed == nullptr)
        return;
    const glm::vec3 goal = followed->transform().Position();
    // At the default speed of 12 and a frame of 1/60 s the step is 0.2: a coin 0.35 away ends 0.15
    // from its goal and is collected in the same frame.
    const glm::vec3 at =
        Platform::Math::MoveTowards(transform().Position(), goal, coinSpeed * engine().time().deltaTime);
    transform().SetPosition(at);
    if (glm::distance(at, goal) < CollectDistance)
        Collect();
}

void Coin::OnTriggerEnter(Platform::Collider& other) {
    if (other.gameObject().GetComponent<Player>() != nullptr)
        Collect();
}

void Coin::Collect() {
    // The hero may touch the coin with several colliders in one step, and reach it in the same frame:
    // the first of these returns it, the rest find it back in the pool.
    if (!gameObject().ActiveSelf())
        return;
    // A coin touched 0.2 s into the default 0.5 s wait still has FollowTarget pending, which must
    // not reach it once it is back in the pool.
    CancelInvoke("FollowTarget");
    followEnabled = false;
    SetFree(true);
    if (auto* sparkle = GetComponent<Platform::ParticleEffect>())
        sparkle->Stop();
    UI::HitFeedback::PickedUp(transform().Position(), UI::HitFeedback::Pickup::Coin);
    if (!coinSound.empty() && Audio::AudioManager::GetSoundState())
        Platform::AudioSource::PlayClipAtPoint(coinSound, transform().Position());
    const Platform::GameObject* parent = gameObject().Parent();
    CoinPoolManager* pool = parent != nullptr ? parent->GetComponentInParent<CoinPoolManager>() : nullptr;
    if (pool == nullptr) {
        Platform::Log::Error("coin '{}' has no CoinPoolManager above it and cannot go back to a pool",
                             gameObject().Name());
        // Being inactive also makes later Collect calls return early, so the error is logged once.
        gameObject().SetActive(false);
        return;
    }
    pool->CollectCoin(gameObject());
}

GA_REGISTER_COMPONENT(Coin)
