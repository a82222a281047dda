#pragma once
// Places the weapon box that an opened treasure box may hold instead of coins: a glow marks the spot
// at once, and two seconds later one of the weapon boxes, picked at random, stands on the floor
// there. What the box then does is up to its template.
#include <glm/glm.hpp>

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace Platform {
class AudioSource;
}

class FirearmsPoolManager : public Platform::Component {
    GA_COMPONENT(FirearmsPoolManager, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<FirearmsPoolManager>& t);

    /// Glows at `pos` now and places a random weapon box there, on the floor, two seconds later.
    void ArmsBoxCollected(const glm::vec3& pos);

    // ---- designer-set fields ----
    /// Weapon-box templates; one is chosen uniformly for each box.
    std::vector<Platform::Ref<Platform::GameObject>> armsBoxes;
    /// Template of the glow that marks where the box will stand; keeps its own rotation.
    Platform::Ref<Platform::GameObject> locationGlow;
    Platform::Ref<Platform::AudioSource> audioSource;
    /// Carried for the designer; nothing reads them.
    float explosionForce = 4.75f;
    float radius = 5;
    float upwardModifier = 0.25f;

private:
    Platform::Routine PlaceArmsBox(glm::vec3 pos);
};
