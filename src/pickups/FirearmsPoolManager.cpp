/*
 * Answers a collected arms box with a glow at the spot and, after a delay, a randomly chosen box.
 * ArmsBoxCollected does the immediate part and hands the rest to the PlaceArmsBox routine, which
 * needs this component to be active to start.
 */
#include "pickups/FirearmsPoolManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace {
constexpr float ArmsBoxDelay = 2.0f;     // seconds the glow shows before the box
constexpr float ArmsBoxHeight = 0.525f;  // on the floor, whatever height the treasure box stood at
}  // namespace

void FirearmsPoolManager::Describe(Platform::TypeBuilder<FirearmsPoolManager>& t) {
    t.Field("armsBoxes", &FirearmsPoolManager::armsBoxes);
    t.Field("locationGlow", &FirearmsPoolManager::locationGlow);
    t.Field("audioSource", &FirearmsPoolManager::audioSource);
    t.Field("explosionForce", &FirearmsPoolManager::explosionForce);
    t.Field("radius", &FirearmsPoolManager::radius);
    t.Field("upwardModifier", &FirearmsPoolManager::upwardModifier);
}

void FirearmsPoolManager::ArmsBoxCollected(const glm::vec3& pos) {
    // The glow is only a marker: without its template a warning is logged and the box still comes.
    if (const Platform::GameObject* glow = locationGlow.Get())
        engine().Instantiate(*glow, pos, glow->transform().Rotation());
    else
        Platform::Log::Warning("firearms pool '{}' has no location glow; the box comes unmarked",
                               gameObject().Name());
    if (!StartRoutine(PlaceArmsBox(pos)))
        Platform::Log::Error("firearms pool '{}' is inactive; no weapon box is placed", gameObject().Name());
}

// The position is taken by value because the routine outlives the call that started it; a
// reference could dangle after the wait.
Platform::Routine FirearmsPoolManager::PlaceArmsBox(glm::vec3 pos) {
    co_await Platform::WaitSeconds{ArmsBoxDelay};
    // Chosen when it appears: templates unset in the designer are skipped, not placed as nothing.
    std::vector<const Platform::GameObject*> boxes;
    for (const auto& box : armsBoxes)
        if (const Platform::GameObject* original = box.Get())
            boxes.push_back(original);
    if (boxes.empty()) {
        Platform::Log::Error("firearms pool '{}' has no weapon-box templates; no box is placed",
                             gameObject().Name());
        co_return;
    }
    // Range leaves out its upper bound, so three usable templates give index 0, 1 or 2. The empty
    // case has already returned above.
    const Platform::GameObject& chosen =
        *boxes[static_cast<std::size_t>(engine().random().Range(0, static_cast<int>(boxes.size())))];
    // Only x and z come from the spot. The identity rotation replaces the template's own, unlike
    // the glow's.
    engine().Instantiate(chosen, {pos.x, ArmsBoxHeight, pos.z}, glm::quat(1, 0, 0, 0));
}

GA_REGISTER_COMPONENT(FirearmsPoolManager)
