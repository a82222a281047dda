#pragma once
// Everything that can be damaged: the hero and every enemy. Attacks reach a body only through this.
#include <memory>
#include <stdexcept>

#include "mechanics/HitBodyData.h"

namespace Mechanics::Attack {
class AttackData;
}
namespace Mechanics::Health {
class HealthSystem;
}

class IHitBody {
public:
    virtual ~IHitBody() = default;
    /// Delivers one hit.
    virtual void TakeDamage(const Mechanics::Attack::AttackData& attackData) = 0;
    /// Restores health.
    virtual void Heal(int healValue) = 0;
    /// A fresh record naming this body.
    virtual HitBodyData GetHitBodyData() = 0;
    /// The body's health (a free-standing copy for bodies that keep their own counter).
    virtual std::unique_ptr<Mechanics::Health::HealthSystem> GetHealthSystem() = 0;
};

namespace Platform {
class Component;
class GameObject;
}  // namespace Platform

/// The first component of `go` that implements IHitBody and is not being destroyed, or nullptr.
Platform::Component* FindHitBodyComponent(const Platform::GameObject& go);
/// The same component as the body it implements.
IHitBody* FindHitBody(const Platform::GameObject& go);

/// Thrown by the operations a body does not support; no path of the game calls them.
class NotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};
