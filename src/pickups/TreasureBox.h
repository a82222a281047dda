#pragma once
// A treasure box placed by the coin-box generator. When the hero walks into its trigger it tells the
// generator where it stood (the generator credits the reward and bursts coins, or places a weapon
// box there) and removes itself. It opens once, however many of the hero's colliders touch it.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

class CoinBoxGenerator;

class TreasureBox : public Platform::Component {
    GA_COMPONENT(TreasureBox, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<TreasureBox>& t);

    /// The generator that placed it and is told when it opens.
    void SetCoinPoolManager(CoinBoxGenerator* generator);
    /// The generator it reports to; nullptr when none was given.
    CoinBoxGenerator* Generator() const;
    /// True once the hero has opened it.
    bool Opened() const { return opened; }

    /// Raised once, with the box's position, when the hero opens it.
    Platform::Event<TreasureBox, glm::vec3> OnOpened{this};

    Platform::Ref<CoinBoxGenerator> coinBoxGenerator;

protected:
    void OnTriggerEnter(Platform::Collider& other) override;

private:
    bool opened = false;
};
