/*
 * Opens the exit leaf by switching whichever parts its object has, then tells subscribers.
 */
#include "flow/ExitDoor.h"

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "ui/HitFeedback.h"

void ExitDoor::Describe(Platform::TypeBuilder<ExitDoor>& t) {
    t.Field("exitParticleEffect", &ExitDoor::exitParticleEffect);
    t.Field("cannotPlaySound", &ExitDoor::cannotPlaySound);
    t.Operation("OpenExitDoor", &ExitDoor::OpenExitDoor);
}

void ExitDoor::OpenExitDoor() {
    // Set before the event is raised, so IsOpen already reads true for OnOpenDoor subscribers.
    isOpen = true;
    if (auto* animator = GetComponent<Platform::Animator>())
        animator->SetEnabled(true);
    // As a trigger the box no longer blocks the hero but still detects him.
    if (auto* box = GetComponent<Platform::BoxCollider>())
        box->SetIsTrigger(true);
    else
        Platform::Log::Warning("exit door '{}' has no BoxCollider; the hero cannot walk into it",
                               gameObject().Name());
    if (Platform::ParticleEffect* effect = exitParticleEffect.Get())
        effect->Play();
    UI::HitFeedback::ExitDoorOpened(gameObject());
    // The flag mutes the sound alone; the effect and the hit feedback above run either way.
    if (!cannotPlaySound)
        if (auto* sound = GetComponent<Platform::AudioSource>())
            sound->Play();
    OnOpenDoor.Raise();
}

GA_REGISTER_COMPONENT(ExitDoor)
